// The local data file reader on arbitrary bytes: never crashes, and whatever it accepts it can
// write back and read again unchanged.
#include <cstdint>
#include <cstdlib>

#include "engine/formats/nrbf.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::log::setEcho(false);
  std::string why;
  auto record = sky::readGameData({data, size}, &why);
  if (!record) return 0;
  const auto bytes = sky::writeGameData(*record);
  auto again = sky::readGameData(bytes, &why);
  if (!again || !(*again == *record)) std::abort();
  return 0;
}

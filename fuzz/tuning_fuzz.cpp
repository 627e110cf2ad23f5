// The tuning table's loader on arbitrary text: never crashes (deep nesting included), and the
// values it returns keep the game's own rules (a throw never ends before it can start).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/tuning.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::log::setEcho(false);
  const Tuning t = parseTuning(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (t.throwing.MaxThrowDuration < t.throwing.BaseThrowDuration) std::abort();
  if (t.camera.aim.PlayerWeight + t.camera.aim.CPWeight <= 0) std::abort();
  if (t.opponentTeamNames.size() != 30) std::abort();
  return 0;
}

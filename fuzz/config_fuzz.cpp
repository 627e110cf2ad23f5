// The configuration document loader on arbitrary text: never crashes, and a document it accepts
// writes back to one that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log/log.h"
#include "services/server_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::log::setEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const CommonData commonStart = services::referenceCommonData();
  static const BaseData baseStart = services::referenceBaseData();
  if (auto common = services::parseCommonData(text, commonStart)) {
    auto again = services::parseCommonData(services::toJson(*common), commonStart);
    if (!again || services::toJson(*again) != services::toJson(*common)) std::abort();
  }
  if (auto base = services::parseBaseData(text, baseStart)) {
    auto again = services::parseBaseData(services::toJson(*base), baseStart);
    if (!again || services::toJson(*again) != services::toJson(*base)) std::abort();
  }
  return 0;
}

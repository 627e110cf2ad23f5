// Base64 and the integer-array encoding on arbitrary text: strict decoding means whatever decodes
// encodes back to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/formats/base64.h"
#include "engine/formats/int_array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = sky::base64Decode(text)) {
    if (sky::base64Encode(*bytes) != text) std::abort();
  }
  if (auto values = sky::decodeIntArray(text)) {
    if (sky::encodeIntArray(*values) != text) std::abort();
  }
  return 0;
}

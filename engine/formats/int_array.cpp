/*
 * Packs integers into a kind byte plus four bytes each and hands the result to the Base64
 * functions; decoding runs the same steps backwards and stops at the first check that fails.
 */
#include "engine/formats/int_array.h"

#include "engine/formats/base64.h"

namespace sky {

std::string encodeIntArray(std::span<const int32_t> values) {
  std::vector<uint8_t> bytes;
  bytes.reserve(1 + 4 * values.size());
  // An array holding just 1 becomes the bytes 01 01 00 00 00, while an empty array is the kind
  // byte alone.
  bytes.push_back(kIntArrayKind);
  for (int32_t v : values) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
  }
  return base64Encode(bytes);
}

std::optional<std::vector<int32_t>> decodeIntArray(std::string_view text, IntArrayError* error) {
  auto fail = [&](IntArrayError e) -> std::optional<std::vector<int32_t>> {
    if (error) *error = e;
    return std::nullopt;
  };
  auto bytes = base64Decode(text);
  if (!bytes) return fail(IntArrayError::BadBase64);
  // Tested for empty first, as size() - 1 would wrap around on an empty vector.
  if (bytes->empty() || (bytes->size() - 1) % 4 != 0) return fail(IntArrayError::BadLength);
  if ((*bytes)[0] != kIntArrayKind) return fail(IntArrayError::BadKind);
  std::vector<int32_t> values((bytes->size() - 1) / 4);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const uint8_t* p = bytes->data() + 1 + 4 * k;
    uint32_t u = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    values[k] = static_cast<int32_t>(u);
  }
  if (error) *error = IntArrayError::None;
  return values;
}

}  // namespace sky

// The integer-array encoding of PrefsIntArray: the Base64 text of a kind byte 1
// followed by each element as a 32-bit two's-complement integer, least significant byte first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

inline constexpr uint8_t kIntArrayKind = 1;

enum class IntArrayError {
  None,
  BadBase64,  // not strict standard Base64 (see base64Decode)
  BadLength,  // the decoded bytes are not 1 + 4n long (an empty value included)
  BadKind,    // the first byte is not kIntArrayKind
};

std::string encodeIntArray(std::span<const int32_t> values);

// Checks in the order PrefsIntArray reads a value: Base64, then length, then kind. When error is
// given it receives the reason (None on success).
std::optional<std::vector<int32_t>> decodeIntArray(std::string_view text, IntArrayError* error = nullptr);

}  // namespace sky

// formats/ — the byte-level encodings the game stores: Base64 (this file), the integer-array
// encoding of the preference store (int_array.h) and the MS-NRBF stream of the local data
// file (nrbf.h). Every decoder here is strict and bounded: it refuses what it does not expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The longest text base64Decode accepts (1 MiB); longer input is refused unread.
inline constexpr std::size_t kBase64MaxText = std::size_t{1} << 20;

// RFC 4648 standard alphabet with "=" padding, no line breaks.
std::string base64Encode(std::span<const uint8_t> bytes);

// Strict: the length must be a multiple of 4, only the standard alphabet, "=" only as one or
// two final pad characters, the unused bits before the padding zero (so every accepted text is
// exactly what base64Encode writes), no whitespace, at most kBase64MaxText characters.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace sky

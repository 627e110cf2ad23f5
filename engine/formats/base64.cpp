/*
 * Converts bytes to Base64 text and back, three bytes to four letters at a time through a 24-bit
 * value. One alphabet serves both directions: the encoder indexes it and the decoder uses a
 * reverse table built from it at compile time.
 */
#include "engine/formats/base64.h"

#include <array>

namespace sky {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeReverse() {
  std::array<int8_t, 256> r{};
  // -1 marks a character outside the alphabet, '=' included, which is how the decoder spots it.
  for (auto& v : r) v = -1;
  for (int i = 0; i < 64; ++i) r[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return r;
}
constexpr std::array<int8_t, 256> kReverse = makeReverse();

}  // namespace

std::string base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // A single byte fills the top 8 of 24 bits and needs two letters: 01 gives indices 0 and 16,
    // so AQ==.
    uint32_t v = uint32_t{bytes[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
  if (text.size() > kBase64MaxText || text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  // Looks at the last two characters only, so a '=' further forward is looked up as a letter and
  // refused.
  if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::size_t letters = last ? 4 - pad : 4;
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      uint8_t c = static_cast<uint8_t>(text[i + k]);
      if (k < letters) {
        int8_t d = kReverse[c];
        if (d < 0) return std::nullopt;  // bad character, or "=" before the end
        v = (v << 6) | static_cast<uint32_t>(d);
      } else {
        v <<= 6;  // a pad position; it holds "=" by construction of pad
      }
    }
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (letters >= 3) out.push_back(static_cast<uint8_t>(v >> 8));
    if (letters == 4) out.push_back(static_cast<uint8_t>(v));
    // The bits of the last letter that fall into no byte must be zero (canonical text only).
    if (letters == 2 && (v & 0xFFFF) != 0) return std::nullopt;
    // AAE= gives v = 0x100 and passes; AAF= gives 0x140, whose low byte 0x40 would be lost, so it
    // is refused.
    if (letters == 3 && (v & 0xFF) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace sky

/*
 * Finds a picture's size from its header bytes alone, without decoding the image. fromBytes tries
 * PNG, then JPEG, and hands the bytes on with the size only when both sides lie in 1 to 16384.
 */
#include "services/picture.h"

#include <algorithm>

namespace {

uint32_t be32(const std::vector<uint8_t>& b, std::size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
uint32_t be16(const std::vector<uint8_t>& b, std::size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }

constexpr uint32_t kMaxSide = 16384;

// PNG: the first chunk is IHDR with width and height.
bool pngSize(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
  static const uint8_t sig[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes cover the signature (8), the chunk's length and type (4 + 4) and the two sides (4 +
  // 4).
  if (b.size() < 24 || !std::equal(std::begin(sig), std::end(sig), b.begin())) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  w = be32(b, 16);
  h = be32(b, 20);
  return true;
}

// JPEG: walk the segments to the first start-of-frame marker.
bool jpegSize(const std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    std::size_t length = be16(b, at + 2);
    if (length < 2) return false;
    // C4, C8 and CC lie in the same range but are not frame headers.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (at + 9 > b.size()) return false;
      h = be16(b, at + 5);
      w = be16(b, at + 7);
      return true;
    }
    // length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts the
    // next at 20.
    at += 2 + length;
  }
  return false;
}

}  // namespace

std::optional<Picture> Picture::fromBytes(std::vector<uint8_t> bytes) {
  uint32_t w = 0, h = 0;
  if (!pngSize(bytes, w, h) && !jpegSize(bytes, w, h)) return std::nullopt;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return Picture{std::move(bytes), static_cast<int>(w), static_cast<int>(h)};
}

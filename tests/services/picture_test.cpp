/*
 * Feeds hand-built PNG and JPEG headers, with no pixel data behind them, to Picture::fromBytes and
 * checks the size it reads or that it refuses the bytes. A picture read this way is then turned
 * into a sprite.
 */
#include "services/picture.h"

#include <gtest/gtest.h>

#include "services/plugin_manager.h"

namespace {

std::vector<uint8_t> png(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width then height, high byte first: 640 becomes 00 00 02 80.
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  return b;
}

// A JPEG start, an application segment to skip, then a baseline frame header.
std::vector<uint8_t> jpeg(uint16_t w, uint16_t h) {
  // The segment length 4 counts its own two bytes, leaving two to skip. The frame header stores
  // height before width.
  return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08,
          uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w), 0x03};
}

TEST(Picture, SizeComesFromTheHeader) {
  auto p = Picture::fromBytes(png(640, 480));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 640);
  EXPECT_EQ(p->height, 480);
  auto j = Picture::fromBytes(jpeg(300, 250));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 300);
  EXPECT_EQ(j->height, 250);

  auto truncated = jpeg(300, 250);
  // Cuts the data after the first of the two height bytes.
  truncated.resize(14);
  auto badSegment = jpeg(300, 250);
  badSegment[5] = 0x01;  // a segment length below its own two bytes
  for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(64, 0x42), png(0, 10), png(20000, 10),
                            truncated, badSegment}) {
    EXPECT_FALSE(Picture::fromBytes(bytes));
  }
}

TEST(Picture, SpriteCoversThePictureFromItsLowerLeftCorner) {
  auto p = Picture::fromBytes(png(64, 32));
  ASSERT_TRUE(p);
  Sprite s = PluginManager::ConvertToSprite(*p);
  // The sprite points at the picture itself, so the picture must outlive it.
  EXPECT_EQ(s.texture, &*p);
  EXPECT_EQ(s.rect.min, glm::vec2(0, 0));
  EXPECT_EQ(s.rect.max, glm::vec2(64, 32));
  EXPECT_EQ(s.pivot, glm::vec2(0, 0));
}

}  // namespace

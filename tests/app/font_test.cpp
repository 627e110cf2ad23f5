// The baked font: every glyph the game writes is in the atlas, and the atlas is no taller than it
// needs to be.
#include <gtest/gtest.h>

#include "app/font.h"

namespace {

std::unique_ptr<sky::Font> loadRegular() {
  std::string error;
  const std::string path = sky::findFontFile(false);
  if (path.empty()) return nullptr;
  return sky::Font::load(path, &error);
}

TEST(Font, AtlasHoldsEveryGlyphInTheSmallestHeight) {
  auto font = loadRegular();
  if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_EQ(font->atlasWidth(), 1024);
  // Smaller than the 1024 x 1024 square it once was, and a power of two (mipmapped).
  EXPECT_LT(font->atlasHeight(), 1024);
  EXPECT_EQ(font->atlasHeight() & (font->atlasHeight() - 1), 0);
  ASSERT_EQ(font->atlas().size(), static_cast<size_t>(font->atlasWidth()) * font->atlasHeight());

  // Text from every range the game uses: each glyph gets a quad inside the atlas with some ink.
  const std::string text = "Az09?! \xC3\xA9\xC3\x9F \xE2\x80\x93\xE2\x80\x9C\xE2\x80\xA2\xE2\x80\xA6\xE2\x82\xAC\xE2\x86\x90"
                           "\xE2\x98\x85\xE2\x9C\x93\xE2\x99\xAA";
  std::vector<sky::Font::Quad> quads;
  const float width = font->layoutLine(text, 52, &quads);
  EXPECT_GT(width, 0);
  EXPECT_EQ(quads.size(), 17u);  // every visible codepoint, the spaces leave none
  for (const sky::Font::Quad& q : quads) {
    ASSERT_GE(q.u0, 0.0f);
    ASSERT_LE(q.u1, 1.0f);
    ASSERT_GE(q.v0, 0.0f);
    ASSERT_LE(q.v1, 1.0f);
    int ink = 0;
    for (int y = static_cast<int>(q.v0 * font->atlasHeight()); y < static_cast<int>(q.v1 * font->atlasHeight()); ++y)
      for (int x = static_cast<int>(q.u0 * font->atlasWidth()); x < static_cast<int>(q.u1 * font->atlasWidth()); ++x)
        ink += font->atlas()[static_cast<size_t>(y) * font->atlasWidth() + x] > 128;
    EXPECT_GT(ink, 0);
  }

  // Once uploaded the atlas can go; laying out text does not need it.
  font->releaseAtlas();
  EXPECT_TRUE(font->atlas().empty());
  EXPECT_FLOAT_EQ(font->layoutLine(text, 52, nullptr), width);
}

}  // namespace

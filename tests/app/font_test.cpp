// The baked font: the game's face with DejaVu behind it, every glyph the game writes in the atlas,
// and the atlas no taller than it needs to be.
#include <gtest/gtest.h>

#include "app/font.h"
#include "engine/ui/layout_check.h"

namespace {

// As the renderer loads it.
std::unique_ptr<sky::Font> loadGameFont(bool bold, std::string* error) {
  const std::string dejavu = sky::findFontFile(bold);
  if (dejavu.empty()) return nullptr;
  return sky::Font::load(sky::gameFontFile(SKY_SOURCE_DIR "/assets", bold), error, dejavu);
}

TEST(Font, AtlasHoldsEveryGlyphInTheSmallestHeight) {
  std::string error;
  if (sky::findFontFile(false).empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  auto font = loadGameFont(false, &error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->atlasWidth(), 1024);
  // Smaller than the 1024 x 1024 square it once was, and a power of two (mipmapped).
  EXPECT_LT(font->atlasHeight(), 1024);
  EXPECT_EQ(font->atlasHeight() & (font->atlasHeight() - 1), 0);
  ASSERT_EQ(font->atlas().size(), static_cast<size_t>(font->atlasWidth()) * font->atlasHeight());

  // Text from every range the game uses, the stars, ticks and arrows from DejaVu: each glyph gets a
  // quad inside the atlas with some ink.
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

namespace {

// The screens' layout check measures text without the font file; it must never measure a line
// narrower than the renderer draws it, nor much wider, in either face.
TEST(Font, LayoutCheckWidthsCoverTheDrawnWidths) {
  for (bool bold : {false, true}) {
    std::string error;
    if (sky::findFontFile(bold).empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    auto font = loadGameFont(bold, &error);
    ASSERT_TRUE(font) << error;
    std::string all;
    for (char c = 32; c < 127; ++c) all += c;
    for (const std::string& s : {all, std::string("TAP TO OPEN"), std::string("CHAMPIONS! DEFEND YOUR TITLE"),
                                 std::string("AVAWAY Ty.,"), std::string("2130706432$ \xE2\x98\x85\xE2\x9C\x93")}) {
      const float drawn = font->layoutLine(s, 60, nullptr);
      const float measured = sky::textLineWidth(s, 60, bold);
      EXPECT_GE(measured + 0.01f, drawn) << s << (bold ? " (bold)" : "");
      EXPECT_LT(measured, drawn * 1.15f + 30) << s << (bold ? " (bold)" : "");
    }
  }
}

}  // namespace

namespace {

// A glyph the game's face lacks comes from DejaVu rather than drawing as '?'; a face that is not a
// font is refused with a message.
TEST(Font, MissingGlyphsComeFromTheFallbackFace) {
  const std::string dejavu = sky::findFontFile(true);
  if (dejavu.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::string error;
  auto alone = sky::Font::load(sky::gameFontFile(SKY_SOURCE_DIR "/assets", true), &error);
  auto both = loadGameFont(true, &error);
  ASSERT_TRUE(alone && both) << error;
  const std::string star = "\xE2\x98\x85", question = "?";
  EXPECT_FLOAT_EQ(alone->layoutLine(star, 52, nullptr), alone->layoutLine(question, 52, nullptr));
  EXPECT_NE(both->layoutLine(star, 52, nullptr), both->layoutLine(question, 52, nullptr));
  // The letters are the game's face, not DejaVu's.
  auto dejavuOnly = sky::Font::load(dejavu, &error);
  ASSERT_TRUE(dejavuOnly) << error;
  EXPECT_NE(both->layoutLine("SKYDISC", 52, nullptr), dejavuOnly->layoutLine("SKYDISC", 52, nullptr));
  EXPECT_FALSE(sky::Font::load(SKY_SOURCE_DIR "/assets/levels.json", &error, dejavu));
  EXPECT_NE(error.find("not a usable"), std::string::npos) << error;
}

}  // namespace

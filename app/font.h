// Text with stb_truetype: the game's own face (League Spartan, shipped in assets/fonts with its
// licence), with Debian's DejaVu Sans for the glyphs it lacks (stars, ticks, arrows), baked into
// one atlas per weight.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Where the regular and bold DejaVu Sans files are, or empty (with the places looked at in *tried).
std::string findFontFile(bool bold, std::string* tried = nullptr);
// The game's face of that weight in the assets folder (it may be missing: check before use).
std::string gameFontFile(const std::string& assetsDir, bool bold);

class Font {
 public:
  // Null (with a message) when a file cannot be read or is not a font. Codepoints `path` lacks are
  // taken from `fallback` when one is given.
  static std::unique_ptr<Font> load(const std::string& path, std::string* error, const std::string& fallback = "");
  ~Font();

  // One glyph placed for a font size: the box relative to the pen on the baseline (y down) and its
  // place in the atlas.
  struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };
  // Lays out one line at the pen (0, 0); returns the advance width. Codepoints neither face has draw as '?'.
  float layoutLine(std::string_view utf8, float size, std::vector<Quad>* out) const;
  float ascent(float size) const { return ascent_ * size; }
  float descent(float size) const { return descent_ * size; }  // negative
  float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }

  // The atlas: one byte of coverage per pixel; empty once released (after its upload).
  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  void releaseAtlas() { std::vector<uint8_t>().swap(atlas_); }

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // per unit of font size
  int atlasW_ = 0, atlasH_ = 0;
  std::vector<uint8_t> atlas_;
};

// Splits text into lines that fit maxWidth (words kept whole; explicit newlines kept). maxWidth <= 0
// means no wrapping.
std::vector<std::string> wrapText(const Font& font, std::string_view text, float size, float maxWidth);

// The next codepoint of UTF-8 text (advancing i); a broken sequence reads as U+FFFD.
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace sky

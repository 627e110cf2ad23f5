/*
 * Finds a DejaVu font file, bakes a fixed set of characters into one coverage atlas and lays out
 * lines of text as textured quads. Loading rasterises once, at a single size, and layout scales
 * the stored glyph metrics to the size asked for. Word wrapping measures with that same layout, so
 * wrapped and drawn widths agree.
 */
#include "app/font.h"

#include <fstream>
#include <map>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/files/read_file.h"
#include "engine/ui/layout_check.h"

namespace sky {

// Returns the first candidate that opens for reading; tried gathers the paths that failed before
// it, separated by commas, and may be null.
std::string findFontFile(bool bold, std::string* tried) {
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/",
                        "/usr/local/share/fonts/"};
  for (const char* d : dirs) {
    const std::string path = d + file;
    if (std::ifstream(path, std::ios::binary).good()) return path;
    if (tried) *tried += (tried->empty() ? "" : ", ") + path;
  }
  return {};
}

uint32_t nextCodepoint(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // A sequence cut off by the end of the text is refused before its missing bytes are read. Errors
  // step over one byte only, so decoding can pick up again at the next lead byte.
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so cp
  // goes 2, 0x82, 0x20AC: the euro sign.
  uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

namespace {
constexpr float kBakeSize = 52.0f;  // pixels; mipmaps carry it down to small sizes
struct Range {
  int first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 8}, {0x2022, 1}, {0x2026, 1},
                             {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 5}, {0x266A, 2}};
}  // namespace

struct Font::Impl {
  // info points into these bytes, so they must not be resized or freed while kerning still reads
  // them.
  std::vector<unsigned char> data;
  stbtt_fontinfo info;
  std::map<uint32_t, stbtt_packedchar> glyphs;
  float scale = 1;  // font units to baked pixels
};

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string* error) {
  files::FileRead read = files::readRegular(path, 64 << 20);
  if (!read.ok) {
    *error = "cannot read the font " + read.error;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Kept at its exact size for kerning all game long.
  impl->data.assign(read.bytes.begin(), read.bytes.end());
  if (impl->data.size() < 64 ||
      !stbtt_InitFont(&impl->info, impl->data.data(), stbtt_GetFontOffsetForIndex(impl->data.data(), 0))) {
    *error = "not a usable TrueType font: " + path;
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  // The smallest atlas of 1024 columns that holds every glyph: rows are added until it packs.
  f->atlasW_ = 1024;
  // Tries 256, 512, 1024 and 2048 rows. When none packs, the loop leaves 4096 here, which is how
  // the check after it detects failure.
  for (f->atlasH_ = 256; f->atlasH_ <= 2048; f->atlasH_ *= 2) {
    f->atlas_.assign(static_cast<size_t>(f->atlasW_) * f->atlasH_, 0);
    impl->glyphs.clear();
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, f->atlas_.data(), f->atlasW_, f->atlasH_, 0, 2, nullptr);
    bool packed = true;
    for (const Range& r : kRanges) {
      std::vector<stbtt_packedchar> chars(r.count);
      if (!stbtt_PackFontRange(&pc, impl->data.data(), 0, kBakeSize, r.first, r.count, chars.data())) {
        packed = false;
        break;
      }
      // A codepoint the font lacks is packed as the missing-glyph box; keeping it out of the map
      // lets layoutLine fall back to '?'.
      for (int k = 0; k < r.count; ++k)
        if (stbtt_FindGlyphIndex(&impl->info, r.first + k)) impl->glyphs[r.first + k] = chars[k];
    }
    stbtt_PackEnd(&pc);
    if (packed) break;
  }
  if (f->atlasH_ > 2048) {
    *error = "the glyphs of " + path + " do not fit a 1024 x 2048 atlas";
    return nullptr;
  }
  impl->scale = stbtt_ScaleForPixelHeight(&impl->info, kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
  // Dividing by the bake size gives metrics per unit of font size. The scale makes ascent minus
  // descent equal 1, so only the line gap adds to the line height.
  f->ascent_ = asc * impl->scale / kBakeSize;
  f->descent_ = desc * impl->scale / kBakeSize;
  f->lineGap_ = gap * impl->scale / kBakeSize;
  f->impl_ = std::move(impl);
  return f;
}

float Font::layoutLine(std::string_view s, float size, std::vector<Quad>* out) const {
  const float k = size / kBakeSize;
  float pen = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n' || cp == '\r') continue;
    auto it = impl_->glyphs.find(cp);
    if (it == impl_->glyphs.end()) {
      cp = '?';
      it = impl_->glyphs.find(cp);
      if (it == impl_->glyphs.end()) continue;
    }
    // Kerning comes in font units: scale turns it into baked pixels and k into the requested size.
    // At size 26, k is 0.5.
    if (prev) pen += stbtt_GetCodepointKernAdvance(&impl_->info, prev, cp) * impl_->scale * k;
    const stbtt_packedchar& g = it->second;
    // A space has no pixels, so it adds no quad but still moves the pen.
    if (out && g.x1 > g.x0)
      out->push_back({pen + g.xoff * k, g.yoff * k, pen + g.xoff2 * k, g.yoff2 * k, g.x0 / float(atlasW_),
                      g.y0 / float(atlasH_), g.x1 / float(atlasW_), g.y1 / float(atlasH_)});
    pen += g.xadvance * k;
    prev = cp;
  }
  return pen;
}

std::vector<std::string> wrapText(const Font& font, std::string_view text, float size, float maxWidth) {
  // The same rule the screens' layout check measures with.
  return wrapLines(text, maxWidth, [&](std::string_view line) { return font.layoutLine(line, size, nullptr); });
}

}  // namespace sky

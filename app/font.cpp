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

std::string gameFontFile(const std::string& assetsDir, bool bold) {
  return assetsDir + (bold ? "/fonts/LeagueSpartan-ExtraBold.otf" : "/fonts/LeagueSpartan-SemiBold.otf");
}

namespace {
constexpr float kBakeSize = 52.0f;  // pixels; mipmaps carry it down to small sizes
// Every face is drawn with its capital H this share of the font size tall: DejaVu Sans's, which the
// screens were laid out with, so a size reads the same (and is no wider) in the game's face.
constexpr float kCapHeight = 0.626f;
struct Range {
  int first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 8}, {0x2022, 1}, {0x2026, 1},
                             {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 5}, {0x266A, 2}};
}  // namespace

struct Font::Impl {
  struct Face {
    std::vector<unsigned char> data;  // kept at its exact size for kerning all game long
    stbtt_fontinfo info;
    float bakeSize = 0;  // the pixel height baked: kBakeSize with the capitals at kCapHeight
    float scale = 1;     // font units to baked pixels
  };
  Face faces[2];  // the face asked for, then the one its missing glyphs come from
  int faceCount = 0;
  struct Glyph {
    stbtt_packedchar packed;
    int face;
  };
  std::map<uint32_t, Glyph> glyphs;
};

Font::~Font() = default;


std::unique_ptr<Font> Font::load(const std::string& path, std::string* error, const std::string& fallback) {
  const auto readFace = [](const std::string& file, Impl::Face& face, std::string* why) {
    files::FileRead read = files::readRegular(file, 64 << 20);
    if (!read.ok) {
      *why = "cannot read the font " + read.error;
      return false;
    }
    face.data.assign(read.bytes.begin(), read.bytes.end());
    // A file that is no font has no offset (and stb_truetype must not be handed -1).
    const int offset = face.data.size() < 64 ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
      *why = "not a usable TrueType font: " + file;
      return false;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float perPixel = stbtt_ScaleForPixelHeight(&face.info, 1.0f);
    face.bakeSize = stbtt_GetCodepointBox(&face.info, 'H', &x0, &y0, &x1, &y1) && y1 > 0
                        ? kBakeSize * kCapHeight / (static_cast<float>(y1) * perPixel)
                        : kBakeSize;
    face.scale = stbtt_ScaleForPixelHeight(&face.info, face.bakeSize);
    return true;
  };
  auto impl = std::make_unique<Impl>();
  if (!readFace(path, impl->faces[0], error)) return nullptr;
  impl->faceCount = 1;
  if (!fallback.empty()) {
    if (!readFace(fallback, impl->faces[1], error)) return nullptr;
    impl->faceCount = 2;
  }
  // Each codepoint from the first face that has it.
  std::vector<int> wanted[2];
  for (const Range& r : kRanges)
    for (int cp = r.first; cp < r.first + r.count; ++cp)
      for (int f = 0; f < impl->faceCount; ++f)
        if (stbtt_FindGlyphIndex(&impl->faces[f].info, cp)) {
          wanted[f].push_back(cp);
          break;
        }
  std::unique_ptr<Font> f(new Font());
  // The smallest atlas of 1024 columns that holds every glyph: rows are added until it packs.
  f->atlasW_ = 1024;
  for (f->atlasH_ = 256; f->atlasH_ <= 2048; f->atlasH_ *= 2) {
    f->atlas_.assign(static_cast<size_t>(f->atlasW_) * f->atlasH_, 0);
    impl->glyphs.clear();
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, f->atlas_.data(), f->atlasW_, f->atlasH_, 0, 2, nullptr);
    bool packed = true;
    for (int face = 0; face < impl->faceCount && packed; ++face) {
      if (wanted[face].empty()) continue;
      std::vector<stbtt_packedchar> chars(wanted[face].size());
      stbtt_pack_range range{};
      range.font_size = impl->faces[face].bakeSize;
      range.array_of_unicode_codepoints = wanted[face].data();
      range.num_chars = static_cast<int>(wanted[face].size());
      range.chardata_for_range = chars.data();
      packed = stbtt_PackFontRanges(&pc, impl->faces[face].data.data(), 0, &range, 1) != 0;
      for (size_t k = 0; k < chars.size(); ++k)
        impl->glyphs[static_cast<uint32_t>(wanted[face][k])] = {chars[k], face};
    }
    stbtt_PackEnd(&pc);
    if (packed) break;
  }
  if (f->atlasH_ > 2048) {
    *error = "the glyphs of " + path + " do not fit a 1024 x 2048 atlas";
    return nullptr;
  }
  const Impl::Face& main = impl->faces[0];
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&main.info, &asc, &desc, &gap);
  f->ascent_ = asc * main.scale / kBakeSize;
  f->descent_ = desc * main.scale / kBakeSize;
  f->lineGap_ = gap * main.scale / kBakeSize;
  f->impl_ = std::move(impl);
  return f;
}

float Font::layoutLine(std::string_view s, float size, std::vector<Quad>* out) const {
  const float k = size / kBakeSize;
  float pen = 0;
  uint32_t prev = 0;
  int prevFace = -1;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n' || cp == '\r') continue;
    auto it = impl_->glyphs.find(cp);
    if (it == impl_->glyphs.end()) {
      cp = '?';
      it = impl_->glyphs.find(cp);
      if (it == impl_->glyphs.end()) continue;
    }
    const Impl::Glyph& glyph = it->second;
    // Kerning within one face only.
    if (prev && glyph.face == prevFace) {
      const Impl::Face& face = impl_->faces[glyph.face];
      pen += stbtt_GetCodepointKernAdvance(&face.info, prev, cp) * face.scale * k;
    }
    const stbtt_packedchar& g = glyph.packed;
    if (out && g.x1 > g.x0)
      out->push_back({pen + g.xoff * k, g.yoff * k, pen + g.xoff2 * k, g.yoff2 * k, g.x0 / float(atlasW_),
                      g.y0 / float(atlasH_), g.x1 / float(atlasW_), g.y1 / float(atlasH_)});
    pen += g.xadvance * k;
    prev = cp;
    prevFace = glyph.face;
  }
  return pen;
}

std::vector<std::string> wrapText(const Font& font, std::string_view text, float size, float maxWidth) {
  // The same rule the screens' layout check measures with.
  return wrapLines(text, maxWidth, [&](std::string_view line) { return font.layoutLine(line, size, nullptr); });
}

}  // namespace sky

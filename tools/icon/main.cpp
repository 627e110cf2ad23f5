// skydisc_icon [--maskable] OUTDIR NAME SIZE...: paints the game's desktop icon at each size with the
// game's own art and writes OUTDIR/<SIZE>x<SIZE>/apps/<NAME>.png, the icon theme's layout (the
// install copies OUTDIR into share/icons/hicolor). --maskable paints the web page's maskable icon:
// the tile shrunk into the central circle that every launcher's mask keeps, on a full square of
// grass.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "app/art.h"

namespace {

// The icon's tile fitted inside the circle of 0.4 x size around the centre (a masked launcher icon
// may be cut to that), over an opaque square of the tile's darker grass.
sky::Pixels paintMaskable(int size) {
  const int inner = std::max(16, static_cast<int>(size * 0.64f));
  const sky::Pixels tile = sky::paintAppIcon(inner);
  sky::Pixels px;
  px.width = px.height = size;
  px.rgba.resize(static_cast<size_t>(size) * size * 4);
  const uint8_t grass[4] = {56, 135, 51, 255};
  const int off = (size - inner) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* d = &px.rgba[(static_cast<size_t>(y) * size + x) * 4];
      const int tx = x - off, ty = y - off;
      const bool in = tx >= 0 && ty >= 0 && tx < inner && ty < inner;
      const uint8_t* s = in ? &tile.rgba[(static_cast<size_t>(ty) * inner + tx) * 4] : nullptr;
      const int a = s ? s[3] : 0;
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((s ? s[c] : 0) + grass[c] * (255 - a) / 255);  // premultiplied over
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: skydisc_icon [--maskable] OUTDIR NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  for (int k = 3; k < argc; ++k) {
    const std::string text = argv[k];
    int size = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "skydisc_icon: bad size \"%s\" (16 to 1024)\n", text.c_str());
      return 2;
    }
    sky::Pixels px = maskable ? paintMaskable(size) : sky::paintAppIcon(size);
    // The art is premultiplied; PNG keeps straight alpha.
    for (size_t i = 0; i < px.rgba.size(); i += 4)
      if (const int a = px.rgba[i + 3]; a > 0 && a < 255)
        for (int c = 0; c < 3; ++c) px.rgba[i + c] = static_cast<uint8_t>(std::min(255, (px.rgba[i + c] * 255 + a / 2) / a));
    const std::filesystem::path dir = out / (text + "x" + text) / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string file = (dir / (name + ".png")).string();
    if (error || !stbi_write_png(file.c_str(), size, size, 4, px.rgba.data(), size * 4)) {
      std::fprintf(stderr, "skydisc_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}

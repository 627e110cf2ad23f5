// skydisc_icon OUTDIR SIZE...: paints the game's desktop icon at each size with the game's own art
// and writes OUTDIR/<SIZE>x<SIZE>/apps/<NAME>.png, the icon theme's layout (the install copies
// OUTDIR into share/icons/hicolor).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "app/art.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: skydisc_icon OUTDIR NAME SIZE...\n");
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
    sky::Pixels px = sky::paintAppIcon(size);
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

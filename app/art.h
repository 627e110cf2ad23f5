// The game's pictures, painted at run time from their names (engine/render/meshes.h lists them):
// textures for materials and sprites for screen images. Pixels are RGBA8 with premultiplied alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // premultiplied, rows from the top
  bool repeat = false;        // tiles (textures along a line or round a body) rather than clamps
};

// Null for a name that is not one of the game's pictures.
std::optional<Pixels> paintTexture(std::string_view name);
std::optional<Pixels> paintSprite(std::string_view name);

// The game's desktop icon, size x size pixels (16 to 1024).
Pixels paintAppIcon(int size);

// Sprites drawn as nine slices (a rounded panel keeps its corners at any size): the border width in
// the sprite's pixels, 0 for a sprite that is stretched whole.
int spriteBorder(std::string_view name);

// The index at the end of a name such as "jersey_team_7" when it starts with prefix; bounded so a
// stray name cannot ask for a huge number.
std::optional<int> indexAfter(std::string_view name, std::string_view prefix);

// The two colours and pattern of a jersey (team or opponent), shared by textures and sprites.
struct JerseyLook {
  glm::vec3 main, second;
  int pattern;
};
JerseyLook jerseyLook(bool opponent, int index, bool away = false);  // from content/kits.h

}  // namespace sky

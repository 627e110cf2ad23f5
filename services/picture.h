// A downloaded picture (PNG or JPEG bytes with the size read from its header) and a sprite
// cut from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"  // ui.h needs the whole object type
#include "engine/ui/ui.h"

struct Picture {
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;

  // Null unless the bytes are a PNG or JPEG whose size can be read.
  static std::optional<Picture> fromBytes(std::vector<uint8_t> bytes);
};

struct Sprite {
  const Picture* texture = nullptr;
  sky::Rect rect;
  glm::vec2 pivot{0.0f};
};

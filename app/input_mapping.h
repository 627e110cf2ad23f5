// From window pixels to the game: the canvas of the window's shape and the conversion of window
// coordinates to it (the points the front ends hand to engine/ui/pointer_router.h). No SDL here,
// so tests drive it directly.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace sky {

// A rectangle of drawable pixels, GL style: origin at the bottom left.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the game draws in a drawable and the canvas it lays out on there: the whole drawable for
// any shape from 9:21 to 21:9 (the canvas grows to its shape, see canvasSizeFor); beyond those,
// the largest rectangle of the nearest of them, centred, with bars.
struct CanvasFit {
  Viewport viewport;
  glm::vec2 canvas{1080.0f, 1920.0f};
};
CanvasFit fitCanvas(glm::ivec2 drawable);

// A point in window coordinates (origin top left, y down; SDL's units, which differ from drawable
// pixels on HiDPI screens) on the canvas (origin bottom left, y up). Empty when the point lies in a
// bar beside the game; with clamp, a point outside is moved onto the nearest edge instead.
std::optional<glm::vec2> windowToReference(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                                           bool clamp = false);

}  // namespace sky

/*
 * Fits the game's picture into a drawable and turns window points into canvas points, taking the
 * viewport from the same fitting, so a press lands where the picture shows as long as both use the
 * same drawable size.
 */
#include "app/input_mapping.h"

#include <algorithm>

#include "engine/ui/ui.h"

namespace sky {

CanvasFit fitCanvas(glm::ivec2 drawable) {
  CanvasFit fit;
  if (drawable.x <= 0 || drawable.y <= 0) return fit;
  const double aspect = std::clamp(static_cast<double>(drawable.x) / drawable.y, double{kTallestAspect}, double{kWidestAspect});
  int w = drawable.x, h = drawable.y;
  // At the 21:9 limit a 3000x1000 drawable gets w = 2333 and starts at x = 333.
  if (static_cast<double>(w) / h > aspect + 1e-9)
    w = std::max(1, static_cast<int>(h * aspect + 0.5));
  else if (static_cast<double>(w) / h < aspect - 1e-9)
    h = std::max(1, static_cast<int>(w / aspect + 0.5));
  fit.viewport = {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
  fit.canvas = canvasSizeFor({static_cast<float>(w), static_cast<float>(h)});
  return fit;
}

std::optional<glm::vec2> windowToReference(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize, bool clamp) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return std::nullopt;
  const CanvasFit fit = fitCanvas(drawableSize);
  const Viewport& v = fit.viewport;
  // fitCanvas leaves the width at 0 for an empty drawable, and the lines below divide by it.
  if (v.width <= 0) return std::nullopt;
  // Window units to drawable pixels (HiDPI), then y up.
  const glm::vec2 px{p.x * drawableSize.x / windowSize.x, (windowSize.y - p.y) * drawableSize.y / windowSize.y};
  glm::vec2 r{(px.x - v.x) / v.width * fit.canvas.x, (px.y - v.y) / v.height * fit.canvas.y};
  const bool inside = r.x >= 0 && r.x <= fit.canvas.x && r.y >= 0 && r.y <= fit.canvas.y;
  if (!inside && !clamp) return std::nullopt;
  r = glm::clamp(r, glm::vec2(0.0f), fit.canvas);
  return r;
}

}  // namespace sky

// From window pixels to the game: the canvas of the window's shape, the conversion of window
// coordinates to it, and the routing of one pointer gesture either to the screen's
// controls or to the game's pointer. No SDL here, so tests drive it directly.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace sky {

class World;
class Button;
class GameObject;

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

// One pointer gesture at a time (the first finger down, or the mouse): a press on a control makes
// the gesture the control's, which shows pressed while the finger is on it and acts on a release
// inside it (sliding off first does nothing); any other press, and its moves and release, go to
// the game's pointer. A press on a greyed control is swallowed.
class PointerRouter {
 public:
  explicit PointerRouter(World& world) : world_(world) {}

  void down(glm::vec2 reference);
  void move(glm::vec2 reference);
  void up(glm::vec2 reference);
  // The gesture ended without a release where it belongs (focus lost, the finger left the screen):
  // no control acts, and the game's pointer is cancelled, not released, so an aim under way throws nothing.
  void cancel();

  enum class Owner { None, Control, Game };
  Owner owner() const { return owner_; }
  // The control held down by the gesture under way while the finger is on it (for the pressed
  // look), or null; evenOff: also while the finger is off it.
  const Button* pressedControl(bool evenOff = false) const;

 private:
  Button* controlAt(glm::vec2 p) const;
  World& world_;
  Owner owner_ = Owner::None;
  glm::vec2 last_{0.0f};
  Ref<GameObject> pressed_;
  bool over_ = false;
};

}  // namespace sky

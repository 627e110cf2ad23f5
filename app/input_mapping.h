// From window pixels to the game: the portrait letterbox, the conversion of window coordinates to
// the 1080 x 1920 reference screen, and the routing of one pointer gesture either to the screen's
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

// The largest 9:16 rectangle centred in a drawable of the given size (bars left/right or top/bottom).
Viewport letterbox(glm::ivec2 drawable);

// A point in window coordinates (origin top left, y down; SDL's units, which differ from drawable
// pixels on HiDPI screens) on the reference screen (origin bottom left, y up). Empty when the point
// lies in a letterbox bar; with clamp, a point outside is moved onto the nearest edge instead.
std::optional<glm::vec2> windowToReference(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                                           bool clamp = false);

// One pointer gesture at a time (the first finger down, or the mouse): a press on a control clicks it
// and the rest of that gesture is the control's; any other press, and its moves and release, go to
// the game's pointer. A press on a greyed control is swallowed.
class PointerRouter {
 public:
  explicit PointerRouter(World& world) : world_(world) {}

  void down(glm::vec2 reference);
  void move(glm::vec2 reference);
  void up(glm::vec2 reference);
  // The gesture ended without a release where it belongs (focus lost, the finger left the screen):
  // the game's pointer is cancelled, not released, so an aim under way throws nothing.
  void cancel();

  enum class Owner { None, Control, Game };
  Owner owner() const { return owner_; }
  // The control pressed by the gesture under way (for the pressed look), or null.
  const Button* pressedControl() const;

 private:
  World& world_;
  Owner owner_ = Owner::None;
  glm::vec2 last_{0.0f};
  Ref<GameObject> pressed_;
};

}  // namespace sky

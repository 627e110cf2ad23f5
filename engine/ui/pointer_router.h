// The way every finger reaches the game: the player's (the window, the browser page) and the
// autoplay bot's. One gesture at a time is routed either to a screen control or to the game's
// pointer (engine().input()), decided on the press.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace sky {

class World;
class Button;

// One pointer gesture at a time (the first finger down, or the mouse): a press on a control makes
// the gesture the control's, which shows pressed while the finger is on it and acts on a release
// inside it (sliding off first does nothing); any other press, and its moves and release, go to
// the game's pointer. A press on a greyed control is swallowed. Points are on the canvas.
// The gesture calls are virtual so a test can put a faulty way in front of the bot.
class PointerRouter {
 public:
  explicit PointerRouter(World& world) : world_(world) {}
  virtual ~PointerRouter() = default;

  virtual void down(glm::vec2 reference);
  virtual void move(glm::vec2 reference);
  virtual void up(glm::vec2 reference);
  // The gesture ended without a release where it belongs (focus lost, the finger left the screen):
  // no control acts, and the game's pointer is cancelled, not released, so an aim under way throws nothing.
  virtual void cancel();

  enum class Owner { None, Control, Game };
  Owner owner() const { return owner_; }
  // The control held down by the gesture under way while the finger is on it (for the pressed
  // look), or null; evenOff: also while the finger is off it.
  const Button* pressedControl(bool evenOff = false) const;
  // The control a press at p would take (greyed or not), or null when it would go to the game.
  Button* controlAt(glm::vec2 p) const;

 private:
  World& world_;
  Owner owner_ = Owner::None;
  Ref<GameObject> pressed_;
  bool over_ = false;
};

}  // namespace sky

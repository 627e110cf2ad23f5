#include "engine/ui/pointer_router.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace sky {

void PointerRouter::down(glm::vec2 p) {
  if (owner_ != Owner::None) return;  // a second finger while one is down
  if (Button* b = controlAt(p)) {
    // The control takes the gesture; it acts on the release inside it. A greyed one swallows it.
    owner_ = Owner::Control;
    pressed_ = b->interactable && b->enabled() ? &b->gameObject() : nullptr;
    over_ = true;
    return;
  }
  owner_ = Owner::Game;
  world_.input().pointerDown(p);
}

void PointerRouter::move(glm::vec2 p) {
  if (owner_ == Owner::Game) world_.input().pointerMove(p);
  if (owner_ == Owner::Control) over_ = pressed_.get() && controlAt(p) == pressedControl(true);
}

void PointerRouter::up(glm::vec2 p) {
  if (owner_ == Owner::Game) world_.input().pointerUp(p);
  Button* b = owner_ == Owner::Control ? const_cast<Button*>(pressedControl(true)) : nullptr;
  owner_ = Owner::None;
  pressed_ = nullptr;
  if (b && controlAt(p) == b) b->click();
}

// Not a release: a throw must not come from a press the player never let go of, and no control acts.
void PointerRouter::cancel() {
  if (owner_ == Owner::Game) world_.input().pointerCancel();
  owner_ = Owner::None;
  pressed_ = nullptr;
}

Button* PointerRouter::controlAt(glm::vec2 p) const {
  GameObject* hit = world_.ui().hitTest(p);
  return hit ? hit->getComponentInParent<Button>() : nullptr;
}

const Button* PointerRouter::pressedControl(bool evenOff) const {
  GameObject* go = pressed_.get();
  if (!go || !go->activeInHierarchy() || (!over_ && !evenOff)) return nullptr;
  return go->getComponent<Button>();
}

}  // namespace sky

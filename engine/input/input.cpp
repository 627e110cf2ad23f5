#include "engine/input/input.h"

namespace sky {

void Input::beginFrame() {
  pressed_ = released_ = false;
  while (!queue_.empty()) {
    const Event e = queue_.front();
    if (e.kind == Kind::Move) {
      position_ = e.pos;
      queue_.pop_front();
      continue;
    }
    const bool down = e.kind == Kind::Down;
    if (down == held_) {  // no change of state: a repeated down or a stray up
      position_ = e.pos;
      queue_.pop_front();
      continue;
    }
    position_ = e.pos;
    held_ = down;
    pressed_ = down;
    released_ = !down;
    queue_.pop_front();
    break;
  }
}

}  // namespace sky

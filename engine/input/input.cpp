/*
 * Turns queued pointer events into flags for one frame. At most one press, release or cancel is
 * taken per frame, so down, up, down queued on an idle pointer needs three.
 */
#include "engine/input/input.h"

#include <iterator>

namespace sky {

void Input::pointerCancel() {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    if (it->kind == Kind::Up || it->kind == Kind::Cancel) break;
    if (it->kind == Kind::Down) {
      // base() of a reverse iterator points one past its element, so prev gives the Down itself.
      // From Move, Down, Move only the first Move stays.
      queue_.erase(std::prev(it.base()), queue_.end());
      return;
    }
  }
  queue_.push_back({Kind::Cancel, position_});
}

void Input::beginFrame() {
  pressed_ = released_ = cancelled_ = false;
  while (!queue_.empty()) {
    const Event e = queue_.front();
    if (e.kind == Kind::Move) {
      position_ = e.pos;
      queue_.pop_front();
      continue;
    }
    if (e.kind == Kind::Cancel) {
      queue_.pop_front();
      if (!held_) continue;  // nothing held any more
      held_ = false;
      cancelled_ = true;
      break;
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

// Counts result screens that come on screen for a point that is no longer current: a point's or a
// match's result showing over the menu, while a new point is in play, or saying the opposite of
// how the point ended. Read from what the scene shows and the session's state, frame by frame.
#pragma once

namespace sky {
class GameObject;
}

class StaleScreenWatch {
 public:
  // After each frame; returns the screens that turned stale on it.
  int observe();
  int count() const { return count_; }

 private:
  struct Seen {
    bool wonPoint = false, lostPoint = false, wonMatch = false, lostMatch = false;
  };
  Seen before_;
  int count_ = 0;
};

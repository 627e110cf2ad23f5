// Keeps the simulator honest about the outside world. Frames race while the game waits on nothing
// outside itself; while a web request or an advert answer is pending, each frame takes at least
// its own length of wall time, so the answer arrives in the game time it would take for a player.
#pragma once

#include <functional>

class WallPacer {
 public:
  using Clock = std::function<double()>;       // seconds, monotonic
  using Sleep = std::function<void(double)>;  // sleeps this many seconds

  explicit WallPacer(double frameSeconds, Clock now = steadySeconds, Sleep sleep = sleepSeconds);

  // Call just before each frame is stepped, saying whether outside work is pending.
  void beforeFrame(bool pending);
  double waitedSeconds() const { return waited_; }  // wall time spent sleeping for the outside

  static double steadySeconds();
  static void sleepSeconds(double s);

 private:
  double frame_;
  Clock now_;
  Sleep sleep_;
  double lastFrame_ = -1;  // when the frame before began; negative before the first
  double waited_ = 0;
};

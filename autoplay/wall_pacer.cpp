/*
 * Measures from one frame start to the next on the given clock and sleeps off what is left of the
 * frame.
 */
#include "autoplay/wall_pacer.h"

#include <chrono>
#include <thread>

WallPacer::WallPacer(double frameSeconds, Clock now, Sleep sleep)
    : frame_(frameSeconds), now_(std::move(now)), sleep_(std::move(sleep)) {}

void WallPacer::beforeFrame(bool pending) {
  double now = now_();
  if (pending && lastFrame_ >= 0 && now < lastFrame_ + frame_) {
    const double before = now;
    sleep_(lastFrame_ + frame_ - now);
    now = now_();
    waited_ += now - before;
  }
  // Recorded for unpaced frames too, so the first pending frame is measured from the one just
  // before it.
  lastFrame_ = now;
}

double WallPacer::steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WallPacer::sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

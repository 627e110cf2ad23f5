// Frames race while nothing outside is pending and keep to the wall clock while something is.
#include <gtest/gtest.h>

#include "autoplay/wall_pacer.h"

TEST(WallPacer, WaitsOnlyWhileOutsideWorkIsPending) {
  double now = 0;      // a fake wall clock, seconds
  double slept = 0;
  WallPacer pacer(0.1, [&] { return now; }, [&](double s) { slept += s, now += s; });
  // Racing: each frame takes 0.01 s of wall time and nobody waits.
  for (int i = 0; i < 5; ++i) {
    pacer.beforeFrame(false);
    now += 0.01;
  }
  EXPECT_EQ(slept, 0);
  // Pending: the frame after a racing one waits out the rest of its 0.1 s, and so does each next one.
  pacer.beforeFrame(true);
  EXPECT_NEAR(slept, 0.09, 1e-9);
  now += 0.03;
  pacer.beforeFrame(true);
  EXPECT_NEAR(slept, 0.16, 1e-9);
  // A frame slower than its length waits for nothing.
  now += 0.25;
  pacer.beforeFrame(true);
  EXPECT_NEAR(slept, 0.16, 1e-9);
  EXPECT_NEAR(pacer.waitedSeconds(), 0.16, 1e-9);
  // Racing again once nothing is pending.
  pacer.beforeFrame(false);
  EXPECT_NEAR(slept, 0.16, 1e-9);
}

TEST(WallPacer, CountsTheWallTimeActuallyWaited) {
  double now = 0;
  // A sleep that oversleeps by half: the wait reported is the clock's, not the one asked for.
  WallPacer pacer(0.1, [&] { return now; }, [&](double s) { now += s * 1.5; });
  pacer.beforeFrame(true);
  pacer.beforeFrame(true);
  EXPECT_NEAR(pacer.waitedSeconds(), 0.15, 1e-9);
}

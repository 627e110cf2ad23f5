// One frame of the world's phases, as the engine runs them, without the motion facilities.
#pragma once

#include "engine/core/world.h"

inline void frame(sky::World& w) {
  w.time().advance(sky::Time::kFixedStep);
  w.input().beginFrame();
  w.flushNew();
  w.runStarts();
  w.runUpdates();
  w.runScheduled();
  w.runEndOfFrame();
}

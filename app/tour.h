// skydisc --tour DIR: the screen walk (autoplay/screen_walk.h) in a window, from a fresh install in a
// temporary data folder, writing one PNG per stop (DIR/<stop>.png) and DIR/index.md.
#pragma once

#include <string>

namespace sky {

struct Options;

// 0 when every stop was written, 1 when some were not reached or not written, 2 when the game or
// the window cannot start.
int runTour(const Options& options);

}  // namespace sky

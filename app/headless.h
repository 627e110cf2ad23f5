// Runs the game without a window: a number of frames, or the autoplay simulator.
#pragma once

#include "app/options.h"

namespace sky {

class Engine;

int runHeadless(Engine& engine, const Options& options);

}  // namespace sky

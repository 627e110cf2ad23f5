#include "app/headless.h"

#include "engine/engine.h"

namespace sky {

int runHeadless(Engine& engine, const Options& options) {
  const int frames = options.frames >= 0 ? options.frames : 0;
  engine.steps(frames);
  return 0;
}

}  // namespace sky

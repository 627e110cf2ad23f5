#include "app/headless.h"

#include <unistd.h>

#include <iostream>

#include "autoplay/simulator.h"
#include "engine/engine.h"
#include "engine/log/log.h"

namespace sky {

int runHeadless(Engine& engine, const Options& options) {
  if (options.autoplay) {
    SimulatorOptions sim;
    sim.matches = options.matches;
    sim.seed = options.seed ? *options.seed : 1;
    sim.penaltyEvery = options.penaltyEvery;
    sim.aimError = static_cast<float>(options.aimError);
    sim.errorsBefore = log::errorsLogged();  // the boot's: a store moved aside, a bad settings file
    if (!parseBotSkill(options.skill, sim.skill)) {
      std::cerr << "skydisc: unknown skill \"" << options.skill << "\" (random or careful)\n";
      return 2;
    }
    const bool terminal = isatty(STDERR_FILENO) == 1;
    if (terminal) sim.progress = &std::cerr;
    // The JSON goes to stdout; log lines would only break the progress line, and the summary
    // counts the errors.
    log::setEcho(!terminal);
    const SimulationResult r = runSimulation(engine, sim, std::cout);
    log::setEcho(true);
    return r.stalled ? 1 : 0;
  }
  const int frames = options.frames >= 0 ? options.frames : 0;
  engine.steps(frames);
  return 0;
}

}  // namespace sky

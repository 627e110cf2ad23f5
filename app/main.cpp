// skydisc: the game window, or the headless runner and simulator.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/engine.h"
#include "services/local_service.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const sky::ParseResult parsed = sky::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "skydisc: %s (see skydisc --help)\n", parsed.error.c_str());
    return 2;
  }
  const sky::Options& options = parsed.options;
  if (options.help) {
    std::fputs(sky::usageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts(sky::versionText().c_str());
    return 0;
  }

  if (options.serveLocalPort >= 0) return services::serveLocalUntilSignalled(options.serveLocalPort);

  sky::Engine engine;
  std::string error;
  if (!sky::bootGame(engine, options, &error)) {
    std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    return 2;
  }
  return sky::runHeadless(engine, options);
}

// skydisc: the game window, or the headless runner and simulator.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_boot.h"
#include "app/headless.h"
#include "app/options.h"
#include "content/back_button.h"
#include "content/pause_menu.h"
#include "engine/engine.h"
#include "services/local_service.h"
#include "services/plugin_host.h"

#ifdef SKY_HAVE_WINDOW
#include "app/tour.h"
#include "app/window.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/simulator.h"
#include "match/game_manager.h"
#endif

int main(int argc, char** argv) {
  // Drops the program's name; parseOptions expects the arguments alone.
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
  // Serving and the tour return before bootGame, so neither uses the game booted below.
  if (options.serveLocalPort >= 0) return services::serveLocalUntilSignalled(options.serveLocalPort, options.webRoot);

#ifdef SKY_HAVE_WINDOW
  if (!options.tour.empty()) return sky::runTour(options);
#endif
  sky::Game game;
  std::string error;
  if (!sky::bootGame(game, options, &error)) {
    std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    return 2;
  }
  sky::Engine& engine = *game.engine;
  // Headless runs need the booted engine but none of the window's settings, so they leave here.
  if (options.headless) return sky::runHeadless(engine, options);

#ifdef SKY_HAVE_WINDOW
  sky::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.samples = options.msaa;
  window.assetsDir = game.assetsDir;
  window.screenshot = options.screenshot;
  window.frames = options.frames;
  window.benchFrames = options.benchFrames;
  window.adverts = game.services ? &game.services->ads() : nullptr;
  // The callbacks hold the engine by reference; game outlives them because runWindow returns
  // before main does.
  window.onBack = [&engine] {
    return pressBack(engine) == BackAction::InPlay ? sky::BackOutcome::PausePlay : sky::BackOutcome::Handled;
  };
  window.showPause = [&engine](bool on) { showPause(engine, on); };
  window.pauseShown = [&engine] { return pauseShown(engine); };
  std::unique_ptr<AutoplayBot> bot;
  if (options.benchFrames > 0) {
    // The bench measures play: the bot plays, and only frames with a play running count.
    window.measureFrame = [] { return GameManager::Started && !GameManager::GameOver; };
  }
  if (options.autoplay || options.benchFrames > 0) {
    window.autoplay = true;
    BotSkill skill = BotSkill::Careful;
    // The result can be ignored: parseOptions has refused words other than random and careful, and
    // the default is careful.
    parseBotSkill(options.skill, skill);
    // Without --seed the bot starts from 1, as the headless simulator does, so runs are repeatable
    // by default.
    bot = std::make_unique<AutoplayBot>(engine, skill, options.seed ? *options.seed : 1);
    bot->setPenaltyEvery(options.penaltyEvery);
    bot->setAimError(static_cast<float>(options.aimError));
    // Captures the pointer by reference, so bot must stay in main's scope, outside this block,
    // until runWindow returns.
    window.perFrame = [&bot](sky::Engine&) { bot->act(); };
    // The demo ends once it has played the matches asked for, after a look at the last result.
    if (options.matchesSet)
      window.finished = [&bot, n = options.matches, after = 0]() mutable {
        // The && keeps the counter still until the last match has been seen. It then needs more
        // than 180 calls, about three seconds at 60 calls a second, before it answers true.
        return bot->matchesSeen() >= n && ++after > 3 * 60;
      };
  }
  return sky::runWindow(engine, window);
#else
  std::fprintf(stderr, "skydisc: this build has no window; use --headless\n");
  return 2;
#endif
}

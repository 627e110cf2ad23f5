// The game as the player gets it, without the plug-in layer: content registered from the
// project's assets, the game scene loaded, an in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "progress/main_menu.h"

namespace content_test {

struct Game {
  std::unique_ptr<sky::Engine> engine = std::make_unique<sky::Engine>();

  // store: what the player's store holds before the game starts (the scene's first-run block runs on it).
  explicit Game(uint64_t seed = 1, const std::function<void(sky::PrefStore&)>& store = {}) {
    resetGameStatics();  // the game's statics live for the process; each test starts them afresh
    engine->random().setSeed(seed);
    if (store) store(engine->prefs());
    GameSettings settings;
    settings.assetsDir = SKY_SOURCE_DIR "/assets";
    settings.headless = true;
    settings.withServices = false;
    (void)registerGameContent(*engine, settings);  // no services: no host
    engine->loadSceneNow(engine->sceneNames().front());
    expectLinksResolve();
  }
  // The levels and zones built since, too.
  ~Game() { expectLinksResolve(); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Every string link of the shipped game resolves (sky::OpLink, animation events): a name renamed
  // on one side fails every test of the shipped scene.
  void expectLinksResolve() {
    const auto& problems = engine->linkProblems();
    for (; reported_ < problems.size(); ++reported_) ADD_FAILURE() << problems[reported_];
  }

 private:
  size_t reported_ = 0;
};

}  // namespace content_test

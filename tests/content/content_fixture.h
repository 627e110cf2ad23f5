// The game as the player gets it, without the plug-in layer: content registered from the
// project's assets, the game scene loaded, an in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "progress/main_menu.h"
#include "services/plugin_host.h"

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

// The game with its plug-in layer offline (no adverts, so the free cash shows the missing network's
// toast) on a fresh data folder of its own (the name and the process's id: tests run side by side),
// removed again with it, laid out on a canvas of `canvas`.
struct OfflineGame {
  std::filesystem::path data;
  std::unique_ptr<services::PluginHost> host;  // outlives the engine
  std::unique_ptr<sky::Engine> engine = std::make_unique<sky::Engine>();

  OfflineGame(const std::string& name, uint64_t seed, glm::vec2 canvas)
      : data(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    resetGameStatics();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine->random().setSeed(seed);
    GameSettings settings;
    settings.assetsDir = SKY_SOURCE_DIR "/assets";
    settings.dataDir = data;
    settings.services = "offline";
    settings.headless = true;
    host = registerGameContent(*engine, settings);
    engine->ui().setCanvasSize(canvas);
    engine->loadSceneNow(engine->sceneNames().front());
  }
  ~OfflineGame() {
    engine.reset();
    host.reset();
    std::filesystem::remove_all(data);
  }
};

}  // namespace content_test

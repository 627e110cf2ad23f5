// The game as the player gets it, without the plug-in layer: content registered from the
// project's assets, the game scene loaded, an in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "progress/main_menu.h"

namespace content_test {

// The match-wide statics live for the process; each test starts them afresh.
inline void resetStatics() {
  GameManager::time = 0;
  GameManager::LastReset = 0;
  GameManager::Started = GameManager::GameOver = GameManager::Wonbool = false;
  GameManager::PlayerScore = GameManager::AIScore = GameManager::Charge = 0;
  GameManager::LineVisible = GameManager::WonTheMatch = GameManager::PenalityShot = false;
  GameManager::SecondLastPlayer = false;
  GameManager::tournamentGames = 0;
  MainMenu::TempBool = false;
}

struct Game {
  std::unique_ptr<sky::Engine> engine = std::make_unique<sky::Engine>();

  explicit Game(uint64_t seed = 1) {
    resetStatics();
    engine->random().setSeed(seed);
    GameSettings settings;
    settings.assetsDir = SKY_SOURCE_DIR "/assets";
    settings.headless = true;
    settings.withServices = false;
    (void)registerGameContent(*engine, settings);  // no services: no host
    engine->loadSceneNow(engine->sceneNames().front());
  }
};

}  // namespace content_test

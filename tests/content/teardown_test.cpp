// The whole game torn down: no static instance of the game or the plug-in layer is left pointing
// at a freed object, however the engine ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "match/camera_control.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "progress/main_menu.h"
#include "progress/sound_manager.h"
#include "services/admob_handler_pellmark.h"
#include "services/bridge_manager_pellmark.h"
#include "services/game_data_handler.h"
#include "services/internet_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "store/best_prize_script.h"
#include "store/character_selection_page.h"
#include "store/chest_box_parent.h"

namespace {

// Every static instance field, read as an address.
std::vector<const void*> instances() {
  return {GameManager::instance,          GameScript::instance,          CameraControl::Instance,
          MainMenu::instance,             SoundManager::Instance,        CharacterSelectionPage::instance,
          chestBoxParent::instance,       bestPrizeScript::instance,     PluginManager::Instance,
          ServerDataHandler::Instance,    AdmobHandler_Pellmark::Instance, BridgeManager_Pellmark::Instance,
          GameDataHandler::Instance,      InternetHandler::Instance};
}

}  // namespace

TEST(TearDown, NoInstanceOutlivesTheEngine) {
  resetGameStatics();
  const auto dataDir = std::filesystem::path(testing::TempDir()) / "teardown_data";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  auto engine = std::make_unique<sky::Engine>();
  GameSettings settings;
  settings.assetsDir = SKY_SOURCE_DIR "/assets";
  settings.dataDir = dataDir;
  settings.services = "offline";
  settings.headless = true;
  auto host = registerGameContent(*engine, settings);
  engine->loadSceneNow(engine->sceneNames().front());
  for (int i = 0; i < 2000 && engine->activeScene() != "GameScene"; ++i) engine->step();
  ASSERT_EQ(engine->activeScene(), "GameScene");
  engine->steps(5);
  const std::vector<const void*> live = instances();
  // The plug-in objects, kept across the scene load, and the game scene's own.
  for (size_t i : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 11u, 12u}) EXPECT_NE(live[i], nullptr) << "instance " << i;

  engine.reset();
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(instances()[i], nullptr) << "instance " << i;
  host.reset();
  std::filesystem::remove_all(dataDir);
}

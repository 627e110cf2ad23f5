// The shipped game scene calling into the plug-in layer while it is present and online: the
// interstitials after won and lost points, the menu's banner shown and hidden, and the reward
// kind each video control asks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "content/game_content.h"
#include "content/navigation.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "match/game_manager.h"
#include "progress/main_menu.h"
#include "services/admob_handler_pellmark.h"
#include "services/game_constants_pellmark.h"
#include "services/plugin_host.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "tests/content/content_fixture.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class GameCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skydisc_calls_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    resetGameStatics();
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    PluginManager::LevelFailCount = 0;
  }
  void TearDown() override {
    engine_.reset();  // before the host whose services its objects use
    host_.reset();
    fs::remove_all(dir_);
  }

  // The game through its start-up scene, online through the local service, with adverts that
  // answer at once; true once the menu is up with a rewarded video loaded.
  bool launch() {
    engine_ = std::make_unique<sky::Engine>();
    GameSettings s;
    s.assetsDir = SKY_SOURCE_DIR "/assets";
    s.dataDir = dir_;
    s.services = "local";
    s.adLatencyMs = 0;
    s.headless = true;
    host_ = registerGameContent(*engine_, s);
    engine_->loadSceneNow(engine_->sceneNames().front());
    return stepUntil([] {
      return MainMenu::instance && GameManager::instance && PluginManager::Instance &&
             PluginManager::Instance->isInternetAvailable && PluginManager::Instance->LoadedRewardedAd == ADS::ADMOB &&
             AdmobHandler_Pellmark::Instance && AdmobHandler_Pellmark::Instance->IsRewardedVideoLoaded();
    });
  }

  // Frames with a short pause each, as a played game gives the network time to answer.
  bool stepUntil(const std::function<bool()>& cond, int frames = 1500) {
    for (int i = 0; i < frames && !cond(); ++i) {
      engine_->step();
      std::this_thread::sleep_for(1ms);
    }
    return cond();
  }

  // Opens the control's screen (and every panel above it) and clicks it.
  void click(const char* path) {
    sky::GameObject* control = findControl(*engine_, path);
    ASSERT_TRUE(control) << path;
    std::vector<sky::GameObject*> chain;
    for (sky::Transform* t = &control->transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->setActive(true);  // the screen opens first
    auto* button = control->getComponent<sky::Button>();
    ASSERT_TRUE(button) << path;
    EXPECT_TRUE(button->click()) << path;
  }

  adnet::Network& ads() { return host_->ads(); }

  fs::path dir_;
  std::unique_ptr<services::PluginHost> host_;
  std::unique_ptr<sky::Engine> engine_;
};

TEST_F(GameCalls, EachVideoControlAsksForItsRewardKind) {
  struct Case {
    const char* control;
    RewardType_Pellmark kind;
  };
  const Case cases[] = {
      {"LostUI/ReviveBtn", RewardType_Pellmark::Revive},
      {"MainMenuUI/FreeCashBtn", RewardType_Pellmark::Coins},
      {"CharacterSelection/WatchVideoBtn", RewardType_Pellmark::BuyWithVideo},
      {"CharacterSelection/FreeCashBtn", RewardType_Pellmark::Coins1},
      {"ChestBoxesParent/get3xBtn", RewardType_Pellmark::GetChestAgain},
      {"BestPrizeUI/video1", RewardType_Pellmark::Prize1},
      {"BestPrizeUI/video2", RewardType_Pellmark::Prize2},
      {"BestPrizeUI/video3", RewardType_Pellmark::Prize3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(launch());
    // Another kind first, so the placement seen is the one this control set.
    PluginManager::Instance->RewardPlacement =
        c.kind == RewardType_Pellmark::Coins ? RewardType_Pellmark::Revive : RewardType_Pellmark::Coins;
    const int shown = ads().fullScreenShown();
    click(c.control);
    EXPECT_EQ(PluginManager::Instance->RewardPlacement, c.kind);
    EXPECT_EQ(ads().fullScreenShown(), shown + 1) << "the video went on screen";
    ASSERT_TRUE(ads().shown());
    EXPECT_EQ(ads().shown()->kind, adnet::AdKind::Rewarded);
    TearDown();
    SetUp();
  }
}

TEST_F(GameCalls, PointsEndWithInterstitialsAndTheMenusBannerComesAndGoes) {
  ASSERT_TRUE(launch());
  PluginManager* pm = PluginManager::Instance.get();
  // Play puts the banner up under the field and asks for an interstitial (the launch's first
  // request went out before the probe had answered, so none is loaded yet).
  click("MainMenuUI/PlayBtn");
  ASSERT_TRUE(stepUntil([&] { return !ads().shownBanners().empty(); }));
  GameManager::Wonbool = GameManager::GameOver = true;
  GameManager::instance->call("WonUI");
  engine_->steps(300);
  EXPECT_EQ(pm->interstitialsShown, 0);
  click("MainMenuUI/PlayBtn");
  ASSERT_TRUE(stepUntil([&] { return AdmobHandler_Pellmark::Instance->interstitial->isLoaded(); }));

  // A won point: its screen hides the banner, and the interstitial follows after its delay.
  const AdsDelay& delay = ServerDataHandler::Instance->BaseData.AdsDelay;
  GameManager::Wonbool = GameManager::GameOver = true;
  GameManager::instance->call("WonUI");
  EXPECT_TRUE(ads().shownBanners().empty());
  engine_->steps(static_cast<int>(delay.LevelCompletedDelay * sky::Time::kFrameRate) - 2);
  EXPECT_EQ(pm->interstitialsShown, 0) << "not before its delay";
  ASSERT_TRUE(stepUntil([&] { return pm->interstitialsShown == 1; }, 30));
  ASSERT_TRUE(stepUntil([&] { return !ads().shown(); }, 2000));

  // The next point: a new interstitial is asked for and the banner is back.
  click("MainMenuUI/PlayBtn");
  ASSERT_TRUE(stepUntil([&] { return AdmobHandler_Pellmark::Instance->interstitial->isLoaded() && !ads().shownBanners().empty(); }));

  // A lost point (the first of the launch): an interstitial after the failure delay.
  GameManager::Wonbool = false;
  GameManager::instance->call("LostUI");
  EXPECT_TRUE(ads().shownBanners().empty());
  ASSERT_TRUE(stepUntil([&] { return pm->interstitialsShown == 2; },
                        static_cast<int>(delay.LevelFailedDelay * sky::Time::kFrameRate) + 30));
}

// Each lost point counts once towards the every-other-failure rule, with its point screen shown:
// four lost points end in the level-failed interstitial after the 1st and the 3rd.
TEST_F(GameCalls, FourLostPointsShowTheFailureInterstitialAfterTheFirstAndThird) {
  ASSERT_TRUE(launch());
  PluginManager* pm = PluginManager::Instance.get();
  GameManager* gm = GameManager::instance;
  const AdsDelay& delay = ServerDataHandler::Instance->BaseData.AdsDelay;
  pm->ShowInterstialAd();  // nothing loaded at launch: the next Play asks for one
  const int expectedShown[] = {1, 1, 2, 2};
  const int before = pm->interstitialsShown;
  for (int lost = 0; lost < 4; ++lost) {
    SCOPED_TRACE(lost + 1);
    click("MainMenuUI/PlayBtn");
    ASSERT_TRUE(stepUntil([&] { return AdmobHandler_Pellmark::Instance->interstitial->isLoaded(); }));
    GameManager::AIScore = 0;  // the point screen, not the match-lost screen
    GameManager::GameOver = true;
    gm->Lost();
    ASSERT_TRUE(stepUntil([&] { return gm->LostUIGO->activeInHierarchy(); }, 400));
    EXPECT_EQ(PluginManager::LevelFailCount, lost + 1);
    engine_->steps(static_cast<int>(delay.LevelFailedDelay * sky::Time::kFrameRate) + 30);
    ASSERT_TRUE(stepUntil([&] { return !ads().shown(); }, 2000));
    EXPECT_EQ(pm->interstitialsShown - before, expectedShown[lost]);
    click("LostUI/MenuBtn");
  }
}

}  // namespace

// The whole start-up: the start-up scene, the probe, the server time and the hand-over to the
// game scene, online through the local service and offline.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "services/admob_handler_pellmark.h"
#include "services/game_constants_pellmark.h"
#include "services/game_data_handler.h"
#include "services/internet_handler.h"
#include "services/plugin_host.h"
#include "services/plugin_manager.h"
#include "services/startup_scene.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("skydisc_startup_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    GameConstants_Pellmark::useDataFolder(dir_, true);
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    PluginManager::LevelFailCount = 0;
  }
  void TearDown() override {
    engine_.reset();
    host_.reset();
    fs::remove_all(dir_);
  }

  void launch(services::ServicesOptions options) {
    options.ads.latencyMs = 0;
    options.ads.showMs = 0;
    host_ = std::make_unique<services::PluginHost>(options, dir_, SKY_SOURCE_DIR "/assets");
    engine_ = std::make_unique<sky::Engine>();
    host_->install(*engine_);
    services::registerStartupScene(*engine_);
    engine_->registerScene("GameScene", [](sky::World& w) { w.createObject("GameSceneMarker"); });
    engine_->loadSceneNow(engine_->sceneNames().front());
  }

  // Frames with a short pause each, as a played game gives the network time to answer.
  bool stepUntil(const std::function<bool()>& cond, int frames = 900) {
    for (int i = 0; i < frames && !cond(); ++i) {
      engine_->step();
      std::this_thread::sleep_for(1ms);
    }
    return cond();
  }

  fs::path dir_;
  std::unique_ptr<services::PluginHost> host_;
  std::unique_ptr<sky::Engine> engine_;
};

TEST_F(StartUp, OnlineThroughTheLocalService) {
  services::ServicesOptions options;
  options.localService = true;
  launch(options);
  ASSERT_TRUE(host_->local());
  EXPECT_EQ(engine_->activeScene(), services::kStartupScene);
  EXPECT_EQ(engine_->sceneNames().front(), services::kStartupScene);

  ASSERT_TRUE(stepUntil([&] { return engine_->activeScene() == "GameScene"; }));
  ASSERT_TRUE(PluginManager::Instance);
  EXPECT_TRUE(PluginManager::Instance->isInternetAvailable);
  EXPECT_TRUE(engine_->find("GameSceneMarker"));
  for (const char* name : {"PluginManager", "ServerDataHandler", "AdmobHandler_Pellmark", "BridgeManager_Pellmark",
                           "GameDataHandler", "InternetHandler", "MainThread", "ToastPopUp"}) {
    EXPECT_TRUE(engine_->find(name, true)) << name << " was not kept";
  }
  // The time service's answer arrives after the scene change.
  DateTime before = DateTime::deviceNow();
  ASSERT_TRUE(stepUntil([&] { return PluginManager::Instance->currentDateTime != DateTime{}; }));
  EXPECT_GE(PluginManager::Instance->currentDateTime.plusSeconds(2), before);
  EXPECT_LE(PluginManager::Instance->currentDateTime, DateTime::deviceNow());
  EXPECT_TRUE(fs::exists(dir_ / "GameData.dat"));

  // Rewards work end to end once the first advert has loaded.
  PluginManager* pm = PluginManager::Instance;
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && AdmobHandler_Pellmark::Instance->IsRewardedVideoLoaded(); }));
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Revive);
  ASSERT_TRUE(stepUntil([&] { return engine_->prefs().getInt("RewaredVideoFinished") == 1; }));
}

TEST_F(StartUp, Offline) {
  services::ServicesOptions options;
  options.urls.offline = true;
  launch(options);
  engine_->step();
  engine_->step();
  EXPECT_EQ(engine_->activeScene(), "GameScene");  // at once, without waiting for anything
  PluginManager* pm = PluginManager::Instance;
  ASSERT_TRUE(pm);
  EXPECT_FALSE(pm->isInternetAvailable);
  EXPECT_NE(pm->currentDateTime, DateTime{});  // the device clock
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Coins);
  auto* text = pm->toastPopUp->getComponentInChildren<sky::Text>(true);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "Network Not Available");
  pm->ShowToast("12 Coins added Sucessfully");
  EXPECT_EQ(text->text, "12 Gold Added Successfully");
  engine_->steps(120);
  EXPECT_EQ(host_->ads().loadsRequested(), 0);
}

TEST_F(StartUp, ProbeThatNeverAnswersRunsOut) {
  httplib::Server silent;
  std::atomic<bool> stop{false};
  silent.Get("/", [&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 500 && !stop; ++i) std::this_thread::sleep_for(10ms);
    res.set_content("late", "text/plain");
  });
  int port = silent.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { silent.listen_after_bind(); });
  for (int i = 0; i < 2000 && !silent.is_running(); ++i) std::this_thread::sleep_for(1ms);

  services::ServicesOptions options;
  options.urls.probeUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
  launch(options);
  InternetHandler* probe = InternetHandler::Instance;
  ASSERT_TRUE(probe);
  probe->timeOut = 0.5f;
  int frames = 0;
  while (engine_->activeScene() != "GameScene" && frames < 200) {
    engine_->step();
    ++frames;
  }
  EXPECT_EQ(engine_->activeScene(), "GameScene");
  EXPECT_TRUE(probe->failed);
  EXPECT_GT(probe->timer, probe->timeOut);
  EXPECT_GE(frames, 30);  // a little more than timeOut seconds of frame time
  EXPECT_LE(frames, 35);
  EXPECT_FALSE(PluginManager::Instance->isInternetAvailable);
  // The request that ran out is abandoned, not left to finish on its own.
  ASSERT_TRUE(probe->request);
  EXPECT_TRUE(probe->request->isDisposed());
  EXPECT_EQ(probe->request->error(), "request disposed");

  stop = true;
  silent.stop();
  serving.join();
}

// A time service that answers with an error, with text that is not a time, or with a time wrapped
// in 700,000 bytes of line breaks: the device clock stands in, read at the moment the answer came,
// and every line logged about it stays one short line.
TEST_F(StartUp, TimeServiceFailuresFallBackToTheDeviceClock) {
  httplib::Server server;
  server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server.Get("/broken.php", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.Get("/garbled.php", [](const httplib::Request&, httplib::Response& res) { res.set_content("soon", "text/plain"); });
  server.Get("/wrapped.php", [](const httplib::Request&, httplib::Response& res) {
    const std::string wrap(350000, '\n');
    res.set_content(wrap + "\r01-02-2024#03:04:05\r" + wrap, "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  for (const char* path : {"/broken.php", "/garbled.php", "/wrapped.php"}) {
    SCOPED_TRACE(path);
    sky::log::Capture capture;
    services::ServicesOptions options;
    options.urls.probeUrl = base + "/";
    options.urls.timeUrl = base + path;
    launch(options);
    const DateTime before = DateTime::deviceNow();
    ASSERT_TRUE(stepUntil([&] { return PluginManager::Instance && PluginManager::Instance->currentDateTime != DateTime{}; }));
    EXPECT_TRUE(PluginManager::Instance->isInternetAvailable);
    EXPECT_GE(PluginManager::Instance->currentDateTime, before);
    EXPECT_LE(PluginManager::Instance->currentDateTime, DateTime::deviceNow());
    for (const sky::log::Line& line : capture.lines()) {
      EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 200);
      EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << line.text.substr(0, 200);
    }
    engine_.reset();
    host_.reset();
  }
  server.stop();
  serving.join();
}

// The current date and time goes on with the real clock, not with the frames stepped (which stop
// while the window is minimised, and race in a headless run).
TEST_F(StartUp, CurrentDateTimeCountsRealSeconds) {
  services::ServicesOptions options;
  options.urls.offline = true;
  launch(options);
  engine_->steps(2);
  auto* pm = PluginManager::Instance.get();
  ASSERT_TRUE(pm);
  double now = 1000;
  pm->useRealClock([&] { return now; });
  pm->currentDateTime = *DateTime::make(2026, 12, 31, 23, 59, 0);
  engine_->steps(600);  // ten seconds of frames, no real time
  EXPECT_EQ(pm->CurrentDateTime(), *DateTime::make(2026, 12, 31, 23, 59, 0));
  now += 90.5;
  EXPECT_EQ(pm->CurrentDateTime(), *DateTime::make(2027, 1, 1, 0, 0, 30));
}

}  // namespace

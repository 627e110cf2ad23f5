// A small scene of plug-in objects on a headless engine, with the advertising stand-in
// answering at once. Tests set fields, step frames and look at the results.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "adnet/adnet.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "services/admob_handler_pellmark.h"
#include "services/bridge_manager_pellmark.h"
#include "services/internet_handler.h"
#include "services/main_thread.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/service_settings.h"
#include "services/startup_scene.h"
#include "services/toast_pop_up.h"

inline adnet::Settings instantAds(double fill = 1.0, adnet::RewardPolicy policy = adnet::RewardPolicy::Watch) {
  adnet::Settings s;
  s.fill = fill;
  s.latencyMs = 0;
  s.showMs = 0;
  s.reward = policy;
  return s;
}

class PluginFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    PluginManager::LevelFailCount = 0;
    engine.registerScene("Startup", [](sky::World&) {});  // build index 0
    engine.registerScene("GameScene", [](sky::World&) {});
  }

  void TearDown() override {
    if (network) network->waitIdle(std::chrono::seconds(2));
    engine.clearObjects();
  }

  // Builds the plug-in objects, runs their first frame (offline, so start-up moves on to the
  // game scene at once) and then says whether the game is online.
  void build(bool online, adnet::Settings ads = instantAds()) {
    network = std::make_unique<adnet::Network>(ads);
    engine.setService<adnet::Network>(network.get());
    settings.offline = true;
    engine.setService<services::ServiceSettings>(&settings);

    auto& root = engine.createObject("PluginManager");
    pm = root.addComponent<PluginManager>();
    sdh = engine.createObject("ServerDataHandler", &root.transform()).addComponent<ServerDataHandler>();
    sdh->BaseData = services::shippedBaseData();
    adapter = engine.createObject("AdmobHandler_Pellmark", &root.transform()).addComponent<AdmobHandler_Pellmark>();
    adapter->InterstitialAdID = "test-interstitial";
    adapter->rewardedVideoAdID = "test-rewarded";
    adapter->BannerAdId = "test-banner";
    bridge = engine.createObject("BridgeManager_Pellmark", &root.transform()).addComponent<BridgeManager_Pellmark>();
    engine.createObject("InternetHandler", &root.transform()).addComponent<InternetHandler>();
    engine.createObject("MainThread", &root.transform()).addComponent<MainThread>();

    auto& toastRoot = engine.createObject("ToastPopUp");
    auto& panel = engine.createObject("Panel", &toastRoot.transform());
    toastText = engine.createObject("Text", &panel.transform()).addComponent<sky::Text>();
    toast = toastRoot.addComponent<ToastPopUp>();
    toast->panel = &panel;
    pm->toastPopUp = &toastRoot;

    engine.step();
    pm->isInternetAvailable = online;
  }

  // Steps frames until cond holds (at most `frames`), pausing a little each frame so the
  // advertising network's thread can answer.
  bool stepUntil(const std::function<bool()>& cond, int frames = 300) {
    for (int i = 0; i < frames; ++i) {
      if (cond()) return true;
      if (network) network->waitIdle(std::chrono::milliseconds(50));
      engine.step();
    }
    return cond();
  }
  void settle(int frames = 5) {
    for (int i = 0; i < frames; ++i) {
      if (network) network->waitIdle(std::chrono::milliseconds(50));
      engine.step();
    }
  }

  sky::Engine engine;
  std::unique_ptr<adnet::Network> network;
  services::ServiceSettings settings;
  PluginManager* pm = nullptr;
  ServerDataHandler* sdh = nullptr;
  AdmobHandler_Pellmark* adapter = nullptr;
  BridgeManager_Pellmark* bridge = nullptr;
  ToastPopUp* toast = nullptr;
  sky::Text* toastText = nullptr;
};

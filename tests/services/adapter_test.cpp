// The advert adapter against the advertising stand-in: loads, failures and their rotation,
// start-up, banners, rewarded loads, and events that arrive twice or late (the rewarded-video
// flows from offer to payment are in reward_dispatch_test.cpp).
#include "plugin_fixture.h"

namespace {

class Adapter : public PluginFixture {};

TEST_F(Adapter, InterstitialLoadsThenShows) {
  build(true);
  pm->lastShown = 50;
  pm->LoadedAd = ADS::NONE;
  pm->RequestInterstitial();
  ASSERT_TRUE(stepUntil([&] { return adapter->interstitial->isLoaded() && pm->lastShown < 1; }));
  EXPECT_EQ(pm->LoadedAd, ADS::ADMOB);
  EXPECT_FALSE(adapter->isIntialized);  // not in the start-up scene

  pm->ShowInterstialAd();
  EXPECT_EQ(pm->LoadedAd, ADS::NONE);
  EXPECT_EQ(pm->interstitialsShown, 1);
  EXPECT_EQ(network->fullScreenShown(), 1);
  settle();
  EXPECT_FALSE(network->shown());  // the headless policy closed it
}

TEST_F(Adapter, FailedInterstitialMovesOnAndAsksAgain) {
  build(true, instantAds(0.0));
  sky::log::Capture cap;
  pm->LoadedAd = ADS::NONE;
  pm->RequestInterstitial();
  ASSERT_TRUE(stepUntil([&] { return network->loadsRequested() >= 3; }));
  EXPECT_TRUE(cap.contains("Admob Request Failed:No fill"));
  EXPECT_EQ(pm->LoadedAd, ADS::ADMOB);  // a new request is under way
  EXPECT_EQ(PluginManager::RotationInterstitialAdsPreference, pm->RequestInterstitialIndex);
}

TEST_F(Adapter, BackupRotationFailureSteps) {
  build(true, instantAds(0.0));
  sdh->BaseData.InterstitialAdsShowingType = ADSHOWINGTYPE::BACKUP_ROTATIONAL;
  sdh->BaseData.BackupRotationalInterstitialAdsCount = 2;
  sdh->BaseData.InterstitialAds = {ADS::ADMOB, ADS::ADMOB, ADS::ADMOB};
  struct Case {
    int index, count;          // before the failure
    int nextIndex, nextCount;  // after it
  } cases[] = {
      {1, 1, 0, 2},  // 2 = n and 1 < n: back to the block's start
      {0, 2, 2, 3},  // the count reached n: the first backup entry
      {2, 3, 0, 1},  // the count reached the list's length: wrap both
  };
  for (const auto& c : cases) {
    pm->RequestInterstitialIndex = c.index;
    pm->BackupRotationalInterstitialAdsCountInGame = c.count;
    int loads = network->loadsRequested();
    adapter->InterstitialFailedStep();
    EXPECT_EQ(pm->RequestInterstitialIndex, c.nextIndex) << c.index << "," << c.count;
    EXPECT_EQ(pm->BackupRotationalInterstitialAdsCountInGame, c.nextCount) << c.index << "," << c.count;
    EXPECT_EQ(PluginManager::RotationInterstitialAdsPreference, c.nextIndex);
    EXPECT_EQ(network->loadsRequested(), loads + 1);  // the entry was asked at once
    // Drop the failure step the network's answer queued, so the next row starts from its own values.
    network->waitIdle(std::chrono::seconds(2));
    std::lock_guard g(MainThread::functionsLock);
    MainThread::functions.clear();
  }
}

TEST_F(Adapter, InterstitialAnswerEndsStartUp) {
  build(true, instantAds(0.0));
  engine.loadScene("Startup");
  engine.step();
  ASSERT_EQ(engine.activeScene(), "Startup");
  int loads = network->loadsRequested();
  adapter->InterstitialFailedStep();  // no retry while starting up
  EXPECT_TRUE(adapter->isIntialized);
  EXPECT_EQ(network->loadsRequested(), loads);
  engine.step();
  EXPECT_EQ(engine.activeScene(), "GameScene");
  EXPECT_TRUE(engine.find("AdmobHandler_Pellmark"));  // the plug-in objects came along

  engine.loadScene("Startup");
  engine.step();
  adapter->isIntialized = false;
  adapter->InterstitialLoadedStep();
  EXPECT_TRUE(adapter->isIntialized);
  engine.step();
  EXPECT_EQ(engine.activeScene(), "GameScene");
}

TEST_F(Adapter, Banners) {
  build(true);
  sdh->BaseData.isAdaptiveBannerAdAvailable = true;
  sdh->BaseData.isMiniBannerAdAvailable = false;
  sdh->BaseData.isBannerAdAvailable = true;

  adapter->ShowAdaptiveBannerView();
  ASSERT_TRUE(adapter->AdaptiveBannerView);
  auto first = adapter->AdaptiveBannerView;
  ASSERT_TRUE(stepUntil([&] { return first->isVisible(); }));
  adapter->HideAdaptiveBannerView();
  EXPECT_FALSE(first->isVisible());
  adapter->ShowAdaptiveBannerView();
  EXPECT_EQ(adapter->AdaptiveBannerView, first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->loadCount(), 1);
  EXPECT_TRUE(first->size().adaptive);
  EXPECT_EQ(first->position(), adnet::AdPosition::Bottom);

  adapter->ShowMiniBannerView();
  EXPECT_FALSE(adapter->MiniBannerView);
  EXPECT_FALSE(adapter->IsMiniBannerAdAvailable());
  adapter->HideMiniBannerView();  // nothing to hide

  adapter->ShowBannerView();
  ASSERT_TRUE(adapter->bannerView);
  EXPECT_EQ(adapter->bannerView->x(), 20000);
  EXPECT_EQ(adapter->bannerView->y(), 55);
  EXPECT_EQ(adapter->bannerView->size().width, 300);

  pm->isInternetAvailable = false;
  EXPECT_FALSE(adapter->IsAdaptiveBannerAdAvailable());
  EXPECT_FALSE(adapter->IsBannerAdAvailable());
  adapter->HideBannerView();
  adapter->ShowBannerView();  // offline: nothing happens, the hidden banner stays hidden
  EXPECT_FALSE(adapter->bannerView->isVisible());
}

TEST_F(Adapter, FailedRewardedLoadAsksTheNextEntry) {
  build(true, instantAds(0.0));
  pm->LoadedRewardedAd = ADS::NONE;
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return network->loadsRequested() >= 3; }));
  EXPECT_EQ(PluginManager::RotationRewardedAdsPreference, pm->RewardedVideoAdIndex);
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Coins);
  EXPECT_EQ(toastText->text, "Please Wait Ad Loading");
}

TEST_F(Adapter, AnswersThatArriveTwiceOrLateAreDropped) {
  build(true);
  pm->LoadedAd = ADS::NONE;
  pm->RequestInterstitial();
  ASSERT_TRUE(stepUntil([&] { return adapter->interstitial->isLoaded() && pm->LoadedAd == ADS::ADMOB; }));
  settle();
  sky::log::Capture cap;
  // The SDK answering again, or answering the other way, after the load was answered.
  adapter->HandleOnInterstitialAdLoaded();
  adapter->HandleOnInterstitialAdFailedToLoad({"late"});
  adapter->OnAdRewarded({"coins", 1});
  adapter->OnAdClosed();
  adapter->onHandleRewardedVideoLoad();
  adapter->onHandleRewardedVideoFailed({"late"});
  EXPECT_TRUE(MainThread::functions.empty());
  EXPECT_TRUE(MainThread::calls.empty());
  EXPECT_FALSE(cap.contains("late"));

  // A paying advert answered twice pays once.
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && adapter->IsRewardedVideoLoaded(); }));
  pm->ShowRewardedVideoAd(RewardType_Pellmark::CoinsInGame);
  network->waitIdle(std::chrono::seconds(2));
  adapter->OnAdRewarded({"coins", 1});
  settle();
  EXPECT_EQ(pm->rewardsGranted, 1);
}

}  // namespace

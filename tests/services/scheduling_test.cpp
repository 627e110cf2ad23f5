// Advert scheduling: which network entry is asked, the every-other-failure rule, the delays,
// offline behaviour and toasts.
#include "plugin_fixture.h"

namespace {

class Scheduling : public PluginFixture {};

// The entry each successive interstitial request asks (the state is reset in between, as a show does).
std::vector<int> interstitialEntries(PluginManager& pm, int requests) {
  std::vector<int> asked;
  for (int i = 0; i < requests; ++i) {
    pm.LoadedAd = ADS::NONE;
    pm.RequestInterstitial();
    asked.push_back(pm.RequestInterstitialIndex);
  }
  return asked;
}

TEST_F(Scheduling, RotationAsksEachEntryInTurn) {
  build(false);  // offline: the adapter asks the network nothing, the rotation still moves
  EXPECT_EQ(interstitialEntries(*pm, 4), (std::vector<int>{0, 1, 2, 0}));

  // Backup rotation cycles through the leading block only.
  PluginManager::RotationInterstitialAdsPreference = -1;
  sdh->BaseData.InterstitialAdsShowingType = ADSHOWINGTYPE::BACKUP_ROTATIONAL;
  sdh->BaseData.BackupRotationalInterstitialAdsCount = 2;
  EXPECT_EQ(interstitialEntries(*pm, 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(pm->BackupRotationalInterstitialAdsCountInGame, 1);

  sdh->BaseData.InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
  EXPECT_EQ(interstitialEntries(*pm, 3), (std::vector<int>{0, 0, 0}));
}

TEST_F(Scheduling, RewardedRuleIsIndependentOfTheInterstitialRule) {
  build(true);
  sdh->BaseData.RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
  sdh->BaseData.RewardVideoAds = {ADS::ADMOB, ADS::VUNGLE, ADS::ADMOB};
  for (int i = 0; i < 3; ++i) {
    pm->LoadedRewardedAd = ADS::NONE;
    pm->RewardedVideoAdIndex = 99;
    pm->RequestRewardedVideoAd();
    EXPECT_EQ(pm->RewardedVideoAdIndex, 0);
  }
  EXPECT_EQ(PluginManager::RotationRewardedAdsPreference, -1);
}

TEST_F(Scheduling, RequestEndsOnEntriesThatAreNoNetwork) {
  build(false);
  struct Case {
    std::vector<ADS> list;
    int index;
    ADS state;
    int asked;  // RequestInterstitialIndex afterwards (-7: untouched)
    bool error;
  } cases[] = {
      {{ADS::ADMOB, ADS::ADMOB}, 5, ADS::NONE, -7, false},           // beyond the list
      {{}, 0, ADS::NONE, -7, false},                                  // empty list
      {{ADS::ADMOB, ADS::VUNGLE}, 1, ADS::ADMOB, 1, false},           // no adapter for it: nothing asked
      {{ADS::ADMOB, ADS::PELLMARK}, 1, ADS::ADMOB, 0, false},         // not a network: back to entry 0
      {{ADS::ADMOB, ADS::LOADING, ADS::NONE}, 2, ADS::ADMOB, 0, false},
      {{ADS::PELLMARK, ADS::ADMOB}, 0, ADS::NONE, 0, true},           // entry 0 itself: the request ends
  };
  for (const auto& c : cases) {
    sky::log::Capture cap;
    sdh->BaseData.InterstitialAds = c.list;
    pm->LoadedAd = ADS::NEWREQUEST;
    pm->RequestInterstitialIndex = -7;
    pm->RequestInterstitial(c.index);
    EXPECT_EQ(pm->LoadedAd, c.state) << c.index;
    EXPECT_EQ(pm->RequestInterstitialIndex, c.asked) << c.index;
    EXPECT_EQ(cap.errorCount(), c.error ? 1 : 0);
  }
  // Already ADMOB: counts as loaded or under way, nothing is asked.
  pm->LoadedAd = ADS::ADMOB;
  pm->RequestInterstitialIndex = 42;
  pm->RequestInterstitial(0);
  EXPECT_EQ(pm->RequestInterstitialIndex, 42);
}

TEST_F(Scheduling, EveryOtherLostLevelShowsAnInterstitial) {
  build(true);
  sdh->BaseData.AdsDelay.LevelFailedDelay = 0.1f;
  std::vector<bool> routineRan;
  for (int i = 0; i < 4; ++i) {
    pm->LoadedAd = ADS::ADMOB;  // the show step always leaves NONE behind, so it shows whether it ran
    pm->ShowLevelFailedInterstitialAd();
    engine.steps(12);
    routineRan.push_back(pm->LoadedAd == ADS::NONE);
  }
  EXPECT_EQ(routineRan, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(PluginManager::LevelFailCount, 4);
}

TEST_F(Scheduling, WonLevelWaitsItsDelayInGameTime) {
  build(true);
  sdh->BaseData.AdsDelay.LevelCompletedDelay = 1;
  pm->LoadedAd = ADS::ADMOB;
  pm->ShowLevelCompletedInterstitialAd();
  engine.steps(54);  // 0.9 s
  EXPECT_EQ(pm->LoadedAd, ADS::ADMOB);
  engine.steps(12);
  EXPECT_EQ(pm->LoadedAd, ADS::NONE);

  pm->LoadedAd = ADS::ADMOB;
  engine.time().timeScale = 0;
  pm->ShowLevelCompletedInterstitialAd();
  engine.steps(600);
  EXPECT_EQ(pm->LoadedAd, ADS::ADMOB);
  engine.time().timeScale = 1;
  engine.steps(61);
  EXPECT_EQ(pm->LoadedAd, ADS::NONE);
}

TEST_F(Scheduling, OfflineAskingAndShowingNothing) {
  build(false);
  pm->RewardPlacement = RewardType_Pellmark::Coins;
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Prize2);
  EXPECT_EQ(toastText->text, "Network Not Available");
  EXPECT_TRUE(toast->showing());
  EXPECT_EQ(pm->RewardPlacement, RewardType_Pellmark::Coins);

  pm->LoadedRewardedAd = ADS::NONE;
  pm->RequestRewardedVideoAd();
  EXPECT_EQ(pm->LoadedRewardedAd, ADS::NONE);
  pm->LevelFailCount = 0;
  pm->ShowLevelFailedInterstitialAd();
  pm->ShowLevelCompletedInterstitialAd();
  engine.steps(120);
  EXPECT_EQ(pm->LoadedAd, ADS::ADMOB);  // no interstitial was even looked at
  EXPECT_EQ(network->loadsRequested(), 0);
}

TEST_F(Scheduling, NoRewardedVideoReadyAsksThePlayerToWait) {
  build(true);
  for (ADS state : {ADS::NONE, ADS::LOADING, ADS::NEWREQUEST}) {
    toastText->text.clear();
    pm->LoadedRewardedAd = state;
    pm->ShowRewardedVideoAd(RewardType_Pellmark::Prize1);
    EXPECT_EQ(toastText->text, "Please Wait Ad Loading");
    EXPECT_EQ(pm->RewardPlacement, RewardType_Pellmark::Revive);
  }
}

TEST_F(Scheduling, ToastRewriting) {
  build(false);
  struct Case {
    const char* msg;
    const char* shown;
  } cases[] = {
      {"250 Coins added Sucessfully", "250 Gold Added Successfully"},
      {"Coins added Sucessfully", "Coins Gold Added Successfully"},
      {" Coins added Sucessfully", " Gold Added Successfully"},
      {"40\tCoins added Sucessfully", "40 Gold Added Successfully"},
      {"5 Diamond Added Successfully", "5 Diamond Added Successfully"},
      {"x Coins added Sucessfully and Diamond Added Successfully", "x Gold Added Successfully"},
      {"Not Enough Coins", "Not Enough Coins"},
      {"", ""},
  };
  for (const auto& c : cases) {
    pm->ShowToast(c.msg);
    EXPECT_EQ(toastText->text, c.shown) << c.msg;
  }
  // The pop-up hides itself after a while of real time.
  EXPECT_TRUE(toast->showing());
  engine.steps(static_cast<int>(toast->showSeconds * 60) + 2);
  EXPECT_FALSE(toast->showing());

  pm->toastPopUp = nullptr;
  pm->ShowToast("nobody sees this");  // no pop-up: nothing happens
  EXPECT_EQ(toastText->text, "");
}

TEST_F(Scheduling, DelayedToastAndRatedFlag) {
  build(false);
  pm->startRoutine(pm->ShowDelayToast(0.5f, "later"));
  engine.steps(20);
  EXPECT_EQ(toastText->text, "");
  engine.steps(20);
  EXPECT_EQ(toastText->text, "later");

  EXPECT_FALSE(pm->IsRated());
  engine.prefs().setString("RATED", "");  // the value is not looked at
  EXPECT_TRUE(pm->IsRated());
}

TEST_F(Scheduling, ReferenceConfigurationGoesToTheLog) {
  build(false);
  sky::log::Capture cap;
  pm->CreateDefaultServerJSON();
  auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(services::parseCommonData(lines[0].text, CommonData{}), services::referenceCommonData());
  EXPECT_EQ(services::parseBaseData(lines[1].text, BaseData{}), services::referenceBaseData());
}

}  // namespace

// The reward dispatcher against a route table of recording stand-ins (the game's own routes are
// tested on the real screens in tests/store/reward_routes_test.cpp), and the rewarded-video flows
// from the offer to the payment, through the advertising stand-in.
#include <optional>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "services/reward_routes.h"

namespace {

class RewardDispatch : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    engine.setService<services::RewardRoutes>(&routes);
  }
  // A route for every kind that records its kind; `live` says whether the screen is there.
  void routeEveryKind() {
    for (int k = 0; k < kRewardKinds; ++k)
      routes.set(static_cast<RewardType_Pellmark>(k), sky::str("screen", k), [this, k] {
        if (!live) return false;
        calls.push_back(k);
        return true;
      });
  }
  services::RewardRoutes routes;
  std::vector<int> calls;
  bool live = true;
};

TEST_F(RewardDispatch, EachKindTakesItsRouteAndReviveThePreference) {
  build(true);
  routeEveryKind();
  for (int k = 0; k < kRewardKinds; ++k) {
    calls.clear();
    engine.prefs().setInt("RewaredVideoFinished", 0);
    engine.time().timeScale = 0;  // as if the game paused behind the advert
    pm->RewardPlacement = static_cast<RewardType_Pellmark>(k);
    pm->OnRewardedVideoFinished();
    const bool revive = pm->RewardPlacement == RewardType_Pellmark::Revive;
    EXPECT_EQ(calls, revive ? std::vector<int>{} : std::vector<int>{k}) << k;
    EXPECT_EQ(engine.prefs().getInt("RewaredVideoFinished"), revive ? 1 : 0) << k;
    EXPECT_EQ(engine.time().timeScale, revive ? 0.0f : 1.0f) << k;  // the revive leaves the time scale alone
  }
  EXPECT_EQ(pm->rewardsGranted, kRewardKinds);
}

TEST_F(RewardDispatch, RewardWithoutARouteOrALiveScreenIsLost) {
  build(true);
  sky::log::Capture cap;
  pm->RewardPlacement = RewardType_Pellmark::Prize2;
  pm->OnRewardedVideoFinished();  // no route at all
  routeEveryKind();
  live = false;
  pm->OnRewardedVideoFinished();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(cap.contains("reward for screen7 lost: the screen is not live"));
  EXPECT_EQ(cap.errorCount(), 0);
}

// From the offer to the end of the advert: a watched video pays once, on the main thread, and the
// next advert is asked for; a video closed early pays nothing, and a fresh advert is on its way
// so the next offer works.
struct Flow {
  const char* name;
  adnet::RewardPolicy policy;
  RewardType_Pellmark kind;
  std::vector<int> calls;
  int granted;
};

class RewardedVideoFlow : public RewardDispatch, public ::testing::WithParamInterface<Flow> {};

TEST_P(RewardedVideoFlow, FromOfferToPayment) {
  const Flow& c = GetParam();
  build(true, instantAds(1.0, c.policy));
  routeEveryKind();
  // At launch the state says ADMOB with nothing loaded; the first request loads all the same.
  ASSERT_EQ(pm->LoadedRewardedAd, ADS::ADMOB);
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && adapter->IsRewardedVideoLoaded(); }));
  pm->ShowRewardedVideoAd(c.kind);
  EXPECT_EQ(pm->RewardPlacement, c.kind);
  EXPECT_EQ(pm->LoadedRewardedAd, ADS::NONE);
  ASSERT_TRUE(stepUntil([&] { return network->loadsRequested() == 2; }));
  ASSERT_TRUE(stepUntil([&] { return adapter->IsRewardedVideoLoaded(); }));
  settle(10);  // the loaded event reaches the plug-in manager through the main-thread queue
  EXPECT_EQ(pm->LoadedRewardedAd, ADS::ADMOB);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(pm->rewardsGranted, c.granted);
  EXPECT_EQ(network->loadsRequested(), 2);
}

INSTANTIATE_TEST_SUITE_P(RewardDispatch, RewardedVideoFlow,
                         ::testing::Values(Flow{"watched", adnet::RewardPolicy::Watch, RewardType_Pellmark::Prize2, {7}, 1},
                                           Flow{"closed_early", adnet::RewardPolicy::Close,
                                                RewardType_Pellmark::BuyWithVideo, {}, 0}),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(info.param.name); });

// An offer while the state says ADMOB but the adapter holds and asks for nothing (at launch, or
// after an early close) shows nothing: it asks for an advert, so the next offer pays.
TEST_F(RewardDispatch, OfferOnAStaleRewardedStateAsksForAnAdvert) {
  build(true);
  routeEveryKind();
  ASSERT_EQ(pm->LoadedRewardedAd, ADS::ADMOB);
  ASSERT_FALSE(adapter->IsRewardedVideoLoaded());
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Coins);
  EXPECT_EQ(toastText->text, "Please Wait Ad Loading");
  EXPECT_EQ(pm->rewardsGranted, 0);
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && adapter->IsRewardedVideoLoaded(); }));
  EXPECT_EQ(network->loadsRequested(), 1);
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Coins);
  ASSERT_TRUE(stepUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<int>{2});
}

}  // namespace

// The reward routing table, against small stand-ins for the screens that offer rewards.
#include <optional>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace fake_screens {

std::vector<std::string> calls;

#define FAKE_SCREEN_OP(Screen, Op) \
  void Op() { calls.push_back(#Screen "." #Op); }

class MainMenu : public sky::Behaviour {
 public:
  FAKE_SCREEN_OP(MainMenu, WatchVideoSuccess_Coins)
  const sky::OpTable* operations() const override {
    static const sky::OpTable t{sky::op<&MainMenu::WatchVideoSuccess_Coins>("WatchVideoSuccess_Coins")};
    return &t;
  }
};

class bestPrizeScript : public sky::Behaviour {
 public:
  FAKE_SCREEN_OP(bestPrizeScript, VideoSuccess_1)
  FAKE_SCREEN_OP(bestPrizeScript, VideoSuccess_2)
  FAKE_SCREEN_OP(bestPrizeScript, VideoSuccess_3)
  const sky::OpTable* operations() const override {
    static const sky::OpTable t{sky::op<&bestPrizeScript::VideoSuccess_1>("VideoSuccess_1"),
                                sky::op<&bestPrizeScript::VideoSuccess_2>("VideoSuccess_2"),
                                sky::op<&bestPrizeScript::VideoSuccess_3>("VideoSuccess_3")};
    return &t;
  }
};

class CharacterSelectionPage : public sky::Behaviour {
 public:
  FAKE_SCREEN_OP(CharacterSelectionPage, WatchVideoSuccessEvent_Character)
  FAKE_SCREEN_OP(CharacterSelectionPage, WatchVideoSuccess_Coins)
  const sky::OpTable* operations() const override {
    static const sky::OpTable t{
        sky::op<&CharacterSelectionPage::WatchVideoSuccessEvent_Character>("WatchVideoSuccessEvent_Character"),
        sky::op<&CharacterSelectionPage::WatchVideoSuccess_Coins>("WatchVideoSuccess_Coins")};
    return &t;
  }
};

class chestBoxParent : public sky::Behaviour {
 public:
  FAKE_SCREEN_OP(chestBoxParent, Get3_SuccessEvent)
  const sky::OpTable* operations() const override {
    static const sky::OpTable t{sky::op<&chestBoxParent::Get3_SuccessEvent>("Get3_SuccessEvent")};
    return &t;
  }
};

}  // namespace fake_screens

namespace {

using fake_screens::calls;

class RewardDispatch : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    calls.clear();
  }
  void addScreens() {
    engine.createObject("MainMenu").addComponent<fake_screens::MainMenu>();
    engine.createObject("bestPrizeScript").addComponent<fake_screens::bestPrizeScript>();
    engine.createObject("CharacterSelectionPage").addComponent<fake_screens::CharacterSelectionPage>();
    auto& chest = engine.createObject("chestBoxParent");
    chest.addComponent<fake_screens::chestBoxParent>();
    engine.step();
    chest.setActive(false);  // a hidden screen still takes its reward
    calls.clear();
  }
};

TEST_F(RewardDispatch, EachKindReachesItsScreen) {
  build(true);
  addScreens();
  struct Case {
    RewardType_Pellmark kind;
    std::optional<std::string> handler;  // nullopt: no screen is called
  } cases[] = {
      {RewardType_Pellmark::Revive, std::nullopt},
      {RewardType_Pellmark::DoubleReward, std::nullopt},
      {RewardType_Pellmark::Coins, "MainMenu.WatchVideoSuccess_Coins"},
      {RewardType_Pellmark::Unlock, std::nullopt},
      {RewardType_Pellmark::WatchToResume, std::nullopt},
      {RewardType_Pellmark::CoinsInGame, std::nullopt},
      {RewardType_Pellmark::Prize1, "bestPrizeScript.VideoSuccess_1"},
      {RewardType_Pellmark::Prize2, "bestPrizeScript.VideoSuccess_2"},
      {RewardType_Pellmark::Prize3, "bestPrizeScript.VideoSuccess_3"},
      {RewardType_Pellmark::BuyWithVideo, "CharacterSelectionPage.WatchVideoSuccessEvent_Character"},
      {RewardType_Pellmark::GetChestAgain, "chestBoxParent.Get3_SuccessEvent"},
      {RewardType_Pellmark::Coins1, "CharacterSelectionPage.WatchVideoSuccess_Coins"},
  };
  for (const auto& c : cases) {
    calls.clear();
    engine.prefs().setInt("RewaredVideoFinished", 0);
    engine.time().timeScale = 0;  // as if the game paused behind the advert
    pm->RewardPlacement = c.kind;
    pm->OnRewardedVideoFinished();
    int kind = static_cast<int>(c.kind);
    if (c.handler) {
      EXPECT_EQ(calls, std::vector<std::string>{*c.handler}) << kind;
    } else {
      EXPECT_TRUE(calls.empty()) << kind;
    }
    bool revive = c.kind == RewardType_Pellmark::Revive;
    EXPECT_EQ(engine.prefs().getInt("RewaredVideoFinished"), revive ? 1 : 0) << kind;
    EXPECT_EQ(engine.time().timeScale, revive ? 0.0f : 1.0f) << kind;  // the revive leaves the time scale alone
  }
  EXPECT_EQ(pm->rewardsGranted, 12);
}

TEST_F(RewardDispatch, RewardForAScreenThatIsGoneIsLost) {
  build(true);
  sky::log::Capture cap;
  pm->RewardPlacement = RewardType_Pellmark::Prize2;
  pm->OnRewardedVideoFinished();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(cap.errorCount(), 0);
}

TEST_F(RewardDispatch, WatchedVideoPaysOnTheMainThreadOnce) {
  build(true);
  addScreens();
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && adapter->IsRewardedVideoLoaded(); }));
  pm->ShowRewardedVideoAd(RewardType_Pellmark::Prize2);
  ASSERT_TRUE(stepUntil([&] { return !calls.empty(); }));
  settle(10);
  EXPECT_EQ(calls, std::vector<std::string>{"bestPrizeScript.VideoSuccess_2"});
}

TEST_F(RewardDispatch, EarlyCloseAsksForTheNextVideo) {
  build(true, instantAds(1.0, adnet::RewardPolicy::Close));
  addScreens();
  pm->RequestRewardedVideoAd();
  ASSERT_TRUE(stepUntil([&] { return pm->LoadedRewardedAd == ADS::ADMOB && adapter->IsRewardedVideoLoaded(); }));
  pm->ShowRewardedVideoAd(RewardType_Pellmark::BuyWithVideo);
  ASSERT_TRUE(stepUntil([&] { return network->loadsRequested() == 2; }));
  settle(10);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(pm->rewardsGranted, 0);
}

}  // namespace

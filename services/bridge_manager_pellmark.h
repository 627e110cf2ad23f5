// The reward dispatcher: routes a granted rewarded-video reward, by kind, to the success
// operation of the screen that offered it. The routing table is data: a screen class name
// and an operation name, resolved when the reward arrives (the live object of that class,
// its published operation), so the plug-in layer needs no screen's header.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "services/picture.h"
#include "services/reward_type_pellmark.h"

struct RewardRoute {
  RewardType_Pellmark kind;
  std::string_view screen;     // the class whose static instance offered the reward
  std::string_view operation;  // its success operation, published by name
};

class BridgeManager_Pellmark : public sky::Behaviour {
 public:
  static inline sky::Instance<BridgeManager_Pellmark> Instance;

  // Kinds without a route (DoubleReward, Unlock, WatchToResume, CoinsInGame) give nothing;
  // Revive travels through the preference "RewaredVideoFinished" instead.
  static constexpr std::array<RewardRoute, 7> kRoutes{{
      {RewardType_Pellmark::Coins, "MainMenu", "WatchVideoSuccess_Coins"},
      {RewardType_Pellmark::Prize1, "bestPrizeScript", "VideoSuccess_1"},
      {RewardType_Pellmark::Prize2, "bestPrizeScript", "VideoSuccess_2"},
      {RewardType_Pellmark::Prize3, "bestPrizeScript", "VideoSuccess_3"},
      {RewardType_Pellmark::BuyWithVideo, "CharacterSelectionPage", "WatchVideoSuccessEvent_Character"},
      {RewardType_Pellmark::GetChestAgain, "chestBoxParent", "Get3_SuccessEvent"},
      {RewardType_Pellmark::Coins1, "CharacterSelectionPage", "WatchVideoSuccess_Coins"},
  }};
  static std::optional<RewardRoute> routeFor(RewardType_Pellmark kind);

  ~BridgeManager_Pellmark() override;  // the static instance never outlives its object
  void awake() override;
  void onDestroy() override;

  void MainThreadOnRewardedFinished();
  void OnRewardVideoMiddleClosed();
  void OnNoRewardedVideoAdsFound();
  void ToastContent(const std::string* msg);
  void LoadProfilePicture(const Picture& image);
  void LoadProfileName(const std::string& userName);
  void ShowExitPage();
};

// The reward kinds a screen asks a rewarded video for (PluginManager::ShowRewardedVideoAd).
#pragma once

enum class RewardType_Pellmark {
  Revive = 0,
  DoubleReward = 1,
  Coins = 2,
  Unlock = 3,
  WatchToResume = 4,
  CoinsInGame = 5,
  Prize1 = 6,
  Prize2 = 7,
  Prize3 = 8,
  BuyWithVideo = 9,
  GetChestAgain = 10,
  Coins1 = 11,
};
inline constexpr int kRewardKinds = 12;

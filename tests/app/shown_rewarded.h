// A rewarded advert on the stand-in network, shown and waiting for the player.
#pragma once

#include <chrono>
#include <memory>

#include "adnet/adnet.h"

struct ShownRewarded {
  adnet::Network net{adnet::Settings{1.0, 0, adnet::RewardPolicy::Watch, 3000, false, 1}};
  std::shared_ptr<adnet::RewardedAd> ad = net.createRewarded("rewarded-unit");
  int rewards = 0, closed = 0;
  ShownRewarded() {
    ad->onUserEarnedReward.subscribe([this](const adnet::Reward&) { ++rewards; });
    ad->onAdClosed.subscribe([this] { ++closed; });
    ad->loadAd({});
    net.waitIdle(std::chrono::seconds(2));
    ad->show();
    net.waitIdle(std::chrono::seconds(2));
  }
};

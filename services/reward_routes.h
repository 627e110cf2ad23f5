// Where a granted rewarded-video reward goes: for each reward kind, the screen that offered it and
// a callable that hands the reward to that screen. The plug-in layer knows no screen: content/
// installs the routes (content/reward_routes.cpp) in code, naming each screen's static instance and
// success operation, so a renamed screen or operation fails to compile instead of losing rewards.
// The table is a world service, found by the reward dispatcher (BridgeManager_Pellmark).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "services/reward_type_pellmark.h"

namespace services {

class RewardRoutes {
 public:
  // Hands the reward to the screen; false when the screen is not live.
  using Deliver = std::function<bool()>;
  struct Route {
    std::string screen;  // for the log
    Deliver deliver;
  };

  void set(RewardType_Pellmark kind, std::string screen, Deliver deliver);
  // The route of a kind, or null for a kind that gives nothing this way.
  const Route* find(RewardType_Pellmark kind) const;

 private:
  std::array<std::optional<Route>, kRewardKinds> routes_;
};

}  // namespace services

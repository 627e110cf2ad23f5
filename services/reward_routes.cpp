/*
 * Keeps one delivery callable per reward kind in an array indexed by the kind's number; set and
 * find share one range check, so an out-of-range kind never indexes it.
 */
#include "services/reward_routes.h"

#include <utility>

#include "engine/log/log.h"

namespace services {

namespace {
bool known(RewardType_Pellmark kind) {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kRewardKinds;
}
}  // namespace

void RewardRoutes::set(RewardType_Pellmark kind, std::string screen, Deliver deliver) {
  if (!known(kind) || !deliver) {
    sky::log::error(sky::str("reward route for kind ", static_cast<int>(kind), " to ", screen, " ignored"));
    return;
  }
  // Setting a kind again replaces its earlier route, also behind pointers find has returned.
  routes_[static_cast<size_t>(kind)] = Route{std::move(screen), std::move(deliver)};
}

const RewardRoutes::Route* RewardRoutes::find(RewardType_Pellmark kind) const {
  if (!known(kind)) return nullptr;
  const auto& route = routes_[static_cast<size_t>(kind)];
  return route ? &*route : nullptr;
}

}  // namespace services

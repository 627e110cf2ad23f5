// The game's video-reward routes (services/reward_routes.h): each rewarded kind to the success
// operation of the screen that offers it.
#pragma once

#include "services/reward_routes.h"

void installRewardRoutes(services::RewardRoutes& routes);

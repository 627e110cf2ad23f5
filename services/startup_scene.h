// The start-up scene (build index 0): the seven plug-in objects under the plug-in manager,
// which keeps them across the load of the game scene, and the toast pop-up.
#pragma once

#include "services/server_data.h"

namespace sky {
class World;
}

namespace services {

inline constexpr const char* kStartupScene = "Startup";

// Registers the start-up scene. Call it before any other scene is registered, so that it is
// the first scene of the build order, where the game starts.
void registerStartupScene(sky::World& world);
void buildStartupScene(sky::World& world);

// The records as the start-up scene configures them: the reference configuration with the
// adaptive bottom banner switched on.
CommonData shippedCommonData();
BaseData shippedBaseData();

}  // namespace services

// "GameScene": the field, the stadium and crowd, the camera with the aim-and-throw controller, the
// disc and the aim curve, the match session, the menu and every screen of the game.
#pragma once

#include <memory>

#include "content/content_data.h"

namespace sky {
class World;
}

inline constexpr const char* kGameScene = "GameScene";

void buildGameScene(sky::World& world, const ContentData& data);

// The templates of the field: the level templates "OpponentCount_1" .. "OpponentCount_8" (N zones,
// N + 1 team-mates in passing order with their segment points and the SpawnManager), one template
// per opponent zone and per goalkeeper zone of the level data.
#pragma once

#include <memory>

#include "content/content_data.h"

namespace sky {
class World;
class GameObject;
}  // namespace sky

inline constexpr int kLevelTemplateCount = 8;

void registerLevelTemplates(sky::World& world, std::shared_ptr<const ContentData> data);

// One opponent of a zone, below `zone` (exposed for tests of the opponents' set-up).
sky::GameObject& buildOpponent(sky::World& world, sky::GameObject& zone, const OpponentSetup& setup, int index,
                               const Tuning& tuning);

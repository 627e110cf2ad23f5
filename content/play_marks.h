// Marks on the field that make a play readable at a glance. Under every opponent lies his catch
// reach (a ring and a faint disc of the radius within which he takes a passing disc), coloured by
// how he moves, with arrows that show it: none for one who stands, one to each side for one who
// shuffles, one ahead for one who runs at the thrower. Over the next team-mate to catch floats a
// marker, with a ring at his feet, that keeps its size on screen down the field.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "match/ai_script.h"

namespace sky {
class GameObject;
class World;
class MeshRenderer;
}  // namespace sky

// The accent of each way of moving (the reach marks and the shorts).
glm::vec4 enemyAccent(EnemyType type);

// Follows the opponent's way of moving (a goalkeeper changes his during a penalty); shown while
// the play screen is up.
class OpponentMarks : public sky::Behaviour {
 public:
  sky::Ref<AIScript> Opponent;
  sky::Ref<sky::GameObject> Ring, Fill, SideArrows, AheadArrow;
  void start() override;
  void update() override;

 private:
  void showType(EnemyType type, bool on);
  bool shown_ = false;
  EnemyType type_ = EnemyType::Stationary;
};

// Stands over the receiver of the segment under way while a play runs.
class ReceiverMarker : public sky::Behaviour {
 public:
  sky::Ref<sky::GameObject> Marker, Ring;
  void update() override;
};

// Adds the reach marks under an opponent whose origin stands `originHeight` above his feet.
void addOpponentMarks(sky::World& w, sky::GameObject& opponent, float originHeight);
// Adds the receiver's marker to a level.
void addReceiverMarker(sky::World& w, sky::GameObject& level);

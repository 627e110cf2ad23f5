// The field layout manager of one level template: owns the level's segment points and team-mates,
// hands them to the aim-and-throw controller on the level's first frame, and places the opponent
// zones of the play (one per segment from the current layout entry, or the goalkeeper zone in
// penalty mode). From level count 7 on it also scatters the team-mates sideways.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "match/sub_class.h"

class PlayerScript;
namespace sky {
class GameObject;
}

class SpawnManager : public sky::Behaviour {
 public:
  std::vector<sky::Ref<sky::Transform>> StartPoints;  // segment start points
  std::vector<sky::Ref<sky::Transform>> EndPoints;    // segment end points
  std::vector<sky::Ref<PlayerScript>> PlayersList;    // team-mates in passing order
  std::vector<float> PlayerPosX;                      // candidate x positions from level count 7 on
  std::vector<sky::Ref<sky::GameObject>> ZoneInstances;  // zones of the current play

  // Zones stand on the centre line this far beyond the team-mate they face.
  static constexpr float kZoneDistance = 20.0f;

  void start() override;

  void Reshuffle();
  void RemovePrevious();

  const sky::OpTable* operations() const override;
};

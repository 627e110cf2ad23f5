// An opponent standing in a zone of the field. It catches the flying disc when it comes close,
// jumps at an approaching disc (a jump the disc escapes charges the hammer shot), and snatches the
// disc from a team-mate it stands close to. Opponents carry the tag "Opponent".
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"

namespace sky {
class Animator;
class Collider;
}
class DiscScript;
class PlayerScript;

enum class EnemyType {
  Stationary = 0,    // never moves
  Sideways = 1,      // shuffles left and right
  GoUpToPlayer = 2,  // runs at its team-mate, then shuffles in front of him
};

class AIScript : public sky::Behaviour {
 public:
  sky::Ref<sky::Animator> anim;  // own animator, taken on creation
  EnemyType enemyType = EnemyType::Stationary;
  glm::vec3 hitPoint{0.0f};        // disc position at the last trigger contact
  sky::Ref<DiscScript> Disc;       // looked up on creation and whenever it is missing
  float CatchRange = 2.0f;         // ground-plane distance inside which a jump is no escape
  sky::Ref<sky::Transform> Hand;   // where a caught disc is placed
  glm::vec2 hitDirectionXZ{0.0f};  // (disc x - own x, disc z - own z) at the last trigger contact
  glm::vec2 forward{0.0f};         // (0, z of the facing direction) at the last trigger contact
  glm::vec3 startPos{0.0f};
  glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  float TimeUntilChange = 2.0f;    // seconds between two turns of the shuffle
  float LastChangeTime = 0;        // play-clock time of the last turn
  float startMove = 0;             // first shuffle direction, +1 or -1; 0 = drawn at random
  bool CaughtDisc = false;
  bool ReachedPlayer = false;
  bool TurnedOn = false;           // the zone is active; GoUpToPlayer moves only then
  sky::Ref<PlayerScript> Player;   // the team-mate this opponent chases and measures against
  bool isGoalKeeper = false;
  sky::Ref<sky::MeshRenderer> MaterialRenderer;  // the body part that shows the jersey
  std::vector<sky::Material> JerseyArray;         // the 30 opponent team jerseys, by "AI_DRESS"
  bool diveRight = false;
  bool diveLeft = false;

  static constexpr float kCatchDistance = 1.35f;    // 3D distance at which the disc is caught
  static constexpr float kSnatchDistance = 1.0f;    // ground-plane distance of a snatch
  static constexpr float kReachDistance = 1.3f;     // GoUpToPlayer has arrived
  static constexpr float kKeeperWakeDistance = 10.0f;
  static constexpr float kShuffleSpeed = 1.5f;      // units per second
  static constexpr float kRunSpeed = 2.0f;          // units per second
  static constexpr float kDiveStepX = 0.05f;        // per frame, not per second
  static constexpr float kDiveStepZ = -0.02f;
  static constexpr float kDiveTime = 0.5f;

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(sky::Collider& other) override;
  void onTriggerStay(sky::Collider& other) override;

  void Enable(PlayerScript* player);
  void Reset();
  void Dance();
  void TryCatch();   // animation event of the jump clips
  void ResetBools();  // ends a dive
  // Signed angle in radians between two ground-plane vectors (x, z).
  static float CalcAngleXZ(glm::vec2 V1, glm::vec2 V2);

  const sky::OpTable* operations() const override;

 private:
  void findDisc();
  void chooseStartMove();
  void shuffle();
  void catchSequence(bool vibrate);
  void setColliderEnabled(bool on);
  void putOnJersey();
  float moveX() const;
  void setMoveX(float v);
  float moveX_ = 0;  // "MoveX" when there is no animator
};

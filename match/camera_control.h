// The match camera: behind the holder when idle, pulled back while aiming, flying along each pass,
// following the second-last team-mate's run, and behind the last thrower when a play is won.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/core/transform.h"

class GameScript;
class TrajectoryScript;

enum class CameraPhases { Running = 0, Idle = 1, Aiming = 2, DiscFlying = 3, GameOver = 4 };

struct IdleSettings {
  float Duration = 0.5f;
  glm::vec3 Offset{0.0f, 3.0f, -6.0f};
};
struct AimSettings {
  float DeZoomZ = -2.0f;
  float DeZoomY = 1.0f;
  float Duration = 0.5f;
  float PlayerWeight = 1.0f;
  float CPWeight = 1.0f;
};
struct FlyingSettings {
  glm::vec3 Offset{0.0f, 3.0f, -6.0f};
};
struct GameOverSettings {
  float Duration = 1.0f;
  glm::vec3 Offset{0.0f, 4.0f, -8.0f};
};

class CameraControl : public sky::Behaviour {
 public:
  static inline sky::Instance<CameraControl> Instance;
  CameraPhases CameraPhase = CameraPhases::Idle;
  sky::Ref<TrajectoryScript> Trajectory;
  sky::Ref<GameScript> gameScript;
  glm::vec3 StartPos{0.0f};
  sky::Ref<sky::Transform> Disc;
  sky::Ref<sky::Transform> ControlPoint;
  IdleSettings idleSettings;
  AimSettings aimSettings;
  FlyingSettings flyingSettings;
  GameOverSettings gameOverSettings;

  void SetPhase(CameraPhases phase);
  void Reset();
  // Adds flyingSettings.Offset to every point of path, in place, and flies the camera along it.
  void BirdFly(std::vector<glm::vec3>& path);

  void awake() override;
  void update() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;
};

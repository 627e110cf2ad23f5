// The aim-and-throw controller: walks the disc along the segments of the field. In segment i the
// team-mate Players[i] throws from StartPoints[i] to Players[i + 1] at EndPoints[i]. Sits on the
// camera object beside CameraControl.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/core/transform.h"

class PlayerScript;
class DiscScript;
class TrajectoryScript;
class CameraControl;
class SpawnManager;
class HandAnimationScript;

class GameScript : public sky::Behaviour {
 public:
  static inline sky::Instance<GameScript> instance;
  // Copied from the level's SpawnManager on its first frame (same element types as its lists);
  // the references read as empty once the level is destroyed.
  std::vector<sky::Ref<sky::Transform>> StartPoints;
  std::vector<sky::Ref<sky::Transform>> EndPoints;
  std::vector<sky::Ref<PlayerScript>> Players;
  int SegmentIndex = 0;
  float MaxX = 3.0f;
  float BaseThrowDuration = 1.0f;
  float MaxThrowDuration = 1.6f;
  float ThrowDuration = 1.0f;
  float CatchDuration = 0.2f;
  bool CanAim = true;
  bool Aiming = false;
  sky::Ref<DiscScript> Disc;
  sky::Ref<TrajectoryScript> Trajectory;
  sky::Ref<CameraControl> camera;
  sky::Ref<SpawnManager> spawn;
  sky::Ref<HandAnimationScript> SwipeHand;  // the penalty banner's swipe hint, handed over by the scene builder  // the current level's layout manager: it hands itself over with its lists
  float maxDragDistance = 400;
  float curDragDistance = 0;
  glm::vec3 dragStartPos{0.0f};
  float StartX = 0;
  float t = 0;
  glm::vec3 temp{0.0f};
  static bool isAimingInRightDir;
  static bool isAimingInLeftDir;
  static void ResetStatics();  // see base/game_statics.h

  void StartTheNewGame();
  void TurnOnZone();
  void ThrowDisc();
  void HammerThrowDisc();
  // Ends an aim that throws nothing: the curve comes down and the press is forgotten.
  void StopAiming();
  // A press cancelled by the system (focus lost, the touch taken): the aim is dropped and the disc
  // stays in the hand, with the time scale and the camera as before the press.
  void CancelAim();
  // Number of segments of the current level.
  int segmentCount() const { return static_cast<int>(StartPoints.size()); }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;

 private:
  std::vector<glm::vec3> DrawHammerShotTrajectory();
  void ShotReached();
  void AbleToShoot();
  // Segment i has its points, thrower, receiver and the curve's control point; logs the first gap.
  bool segmentUsable(int i);
  void flyDisc(const std::vector<glm::vec3>& path, float duration);
  bool invalidLevelLogged_ = false;
  // Released once in this aim (the throw animation is under way): a cancelled re-bend keeps the
  // curve of the release.
  bool throwReleased_ = false;
  float releasedX_ = 0;
};

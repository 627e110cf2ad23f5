/*
 * Moves the match camera in two ways. SetPhase and BirdFly hand a whole motion to the tween
 * manager once, while update steers frame by frame during Aiming and Running. Each new motion
 * first kills the camera's running tweens, so two of them do not pull at the same transform. The
 * team-mate to frame comes from the controller's SegmentIndex: the current one for Idle and
 * Aiming, the one before it for GameOver.
 */
#include "match/camera_control.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/trajectory_script.h"


namespace {
constexpr float kAimTimeScale = 0.5f;
constexpr float kRunSpeed = 2.0f;  // the second-last team-mate's run
}  // namespace

const sky::OpTable* CameraControl::operations() const {
  static const sky::OpTable ops{sky::op<&CameraControl::Reset>("Reset")};
  return &ops;
}

void CameraControl::awake() {
  Instance = this;
  gameScript = gameObject().getComponent<GameScript>();
}

void CameraControl::onDestroy() {
  // Cleared only while it still points here, so that a camera which woke later keeps its
  // registration when this one goes.
  if (Instance == this) Instance = nullptr;
}

// The team-mate at index i of the controller's list, or null.
static PlayerScript* playerAt(GameScript* gs, int i) {
  // SegmentIndex - 1 is -1 on the first segment; the null returned then makes GameOver stop the
  // camera where it is.
  if (!gs || i < 0 || i >= static_cast<int>(gs->Players.size())) return nullptr;
  return gs->Players[static_cast<size_t>(i)].get();
}

void CameraControl::SetPhase(CameraPhases phase) {
  CameraPhase = phase;
  sky::TweenManager& tweens = engine().tweens();
  sky::Transform& cam = transform();
  switch (phase) {
    case CameraPhases::GameOver: {
      tweens.kill(cam);
      if (PlayerScript* last = playerAt(gameScript.get(), gameScript ? gameScript->SegmentIndex - 1 : -1))
        tweens.move(cam, last->transform().position() + gameOverSettings.Offset, gameOverSettings.Duration);
      break;
    }
    case CameraPhases::Aiming: {
      tweens.kill(cam);
      // The targets are relative to where the camera stands now: from y 3, z -6 the default
      // settings lead to y 4, z -8. No tween is given x, because update writes it during the aim.
      const glm::vec3 p = cam.position();
      tweens.moveY(cam, p.y + aimSettings.DeZoomY, aimSettings.Duration);
      tweens.moveZ(cam, p.z + aimSettings.DeZoomZ, aimSettings.Duration);
      engine().time().timeScale = kAimTimeScale;
      break;
    }
    case CameraPhases::Idle: {
      // Going Idle is more than a camera move: it also has the controller turn on the zone, and so
      // does Reset.
      if (gameScript) gameScript->TurnOnZone();
      tweens.kill(cam);
      if (PlayerScript* holder = playerAt(gameScript.get(), gameScript ? gameScript->SegmentIndex : -1))
        tweens.move(cam, holder->transform().position() + idleSettings.Offset, idleSettings.Duration);
      break;
    }
    // Nothing to start: update moves the camera while Running, and BirdFly sets DiscFlying itself
    // along with its path tween.
    case CameraPhases::Running:
    case CameraPhases::DiscFlying:
      break;
  }
}

void CameraControl::Reset() { SetPhase(CameraPhases::Idle); }

void CameraControl::BirdFly(std::vector<glm::vec3>& path) {
  CameraPhase = CameraPhases::DiscFlying;
  for (glm::vec3& p : path) p += flyingSettings.Offset;
  sky::TweenManager& tweens = engine().tweens();
  tweens.kill(transform());
  tweens.path(transform(), path, gameScript ? gameScript->ThrowDuration : 1.0f).ease(sky::Ease::Linear);
}

void CameraControl::update() {
  sky::Transform& cam = transform();
  if (CameraPhase == CameraPhases::Aiming) {
    cam.setParent(nullptr);
    PlayerScript* thrower = playerAt(gameScript.get(), gameScript ? gameScript->SegmentIndex : -1);
    const float weights = aimSettings.PlayerWeight + aimSettings.CPWeight;
    // Weights that add up to 0 would divide by zero below, so x then stays as it is.
    if (thrower && ControlPoint && weights != 0) {
      glm::vec3 p = cam.position();
      // Weighted mean of the two x positions: with both weights 1, a thrower at x 2 and a control
      // point at x 6 put the camera at x 4.
      p.x = (aimSettings.PlayerWeight * thrower->transform().position().x +
             aimSettings.CPWeight * ControlPoint->position().x) / weights;
      cam.setPosition(p);
    }
  } else if (CameraPhase == CameraPhases::Running) {
    // A missing controller or disc counts as a live disc, so the run goes on without them.
    const bool discDead = gameScript && gameScript->Disc && gameScript->Disc->Dead;
    if (GameManager::Started && !discDead && !GameManager::LineVisible && GameManager::SecondLastPlayer)
      cam.translate({0.0f, 0.0f, kRunSpeed * engine().time().deltaTime});
  }
}

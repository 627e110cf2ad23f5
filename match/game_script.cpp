/*
 * Turns a press, a sideways drag and a release into a disc flight, one segment at a time. While
 * the play runs, update() bends the curve through the trajectory's control point, and a release
 * there only starts the throw animation. The disc leaves in ThrowDisc or HammerThrowDisc, which
 * close aiming and schedule ShotReached. That call advances SegmentIndex and schedules
 * AbleToShoot, which reopens aiming, starts a hammer shot or reports the win to GameManager. A
 * dead disc ends this chain at whichever step comes next. Started and GameOver in GameManager
 * decide whether update() takes input.
 */
#include "match/game_script.h"

#include <algorithm>
#include <cmath>

#include "base/game_statics.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "match/ai_script.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "match/trajectory_script.h"
#include "base/sfx_sounds.h"

#include "match/hand_animation_script.h"

bool GameScript::isAimingInRightDir = false;
bool GameScript::isAimingInLeftDir = false;
void GameScript::ResetStatics() { isAimingInRightDir = isAimingInLeftDir = false; }
static const GameStaticsReset resetGameScript{&GameScript::ResetStatics};

namespace {

// Used only when there is no camera controller; otherwise the Aiming phase is set instead.
constexpr float kAimTimeScale = 0.5f;
constexpr float kFinalPassTimeScale = 0.2f;
constexpr int kHammerPoints = 25;        // Bezier points of the lob after its start
constexpr float kHammerLobHeight = 20.0f;  // control point above the segment's midpoint
constexpr int kMaxCharge = 5;

void setTrigger(PlayerScript* p, const char* name) {
  if (p && p->anim) p->anim->setTrigger(name);
}

// The arrival and the next aim, as delayed self-calls.
const sky::OpLink<GameScript> kShotReached{"ShotReached"};
const sky::OpLink<GameScript> kAbleToShoot{"AbleToShoot"};

// The aiming hint on GameManager::HelpNew, reached by message so the hint behaviour stays optional.
sky::GameObject* hintObject() { return GameManager::instance ? GameManager::instance->HelpNew.get() : nullptr; }
const sky::MessageLink kShowHelp2{"ShowHelp2", &hintObject};
const sky::MessageLink kHideHelp{"HideHelp", &hintObject};

// Looks the hint up on each call, so a missing GameManager or hint object just drops the message.
void helpMessage(const sky::MessageLink& op) {
  if (sky::GameObject* hint = hintObject()) hint->sendMessage(op);
}

}  // namespace

// The names of the two delayed calls must stay equal to those in kShotReached and kAbleToShoot
// above.
const sky::OpTable* GameScript::operations() const {
  static const sky::OpTable ops{
      sky::op<&GameScript::StartTheNewGame>("StartTheNewGame"), sky::op<&GameScript::TurnOnZone>("TurnOnZone"),
      sky::op<&GameScript::ThrowDisc>("ThrowDisc"),         sky::op<&GameScript::HammerThrowDisc>("HammerThrowDisc"),
      sky::op<&GameScript::ShotReached>("ShotReached"),     sky::op<&GameScript::AbleToShoot>("AbleToShoot"),
  };
  return &ops;
}

void GameScript::awake() { instance = this; }

// Clears the shared pointer only while it still names this object, so a controller that registered
// later is not wiped out.
void GameScript::onDestroy() {
  if (instance == this) instance = nullptr;
}

void GameScript::start() {
  if (!camera) camera = gameObject().getComponent<CameraControl>();
  StartTheNewGame();
}

// Clears the match flags before building the level and lets segmentUsable log again. The number of
// shots is the number of zones in the current layout entry; without an entry no level is started.
void GameScript::StartTheNewGame() {
  GameManager::GameOver = GameManager::Started = GameManager::Wonbool = false;
  invalidLevelLogged_ = false;
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (const SubClass* entry = gm->currentLayout()) gm->StartTheLevel(static_cast<float>(entry->ZoneNumbers.size()));
}

// A segment needs both a thrower and a receiver, so three segments take four entries in Players.
// The error is logged once and then held back until StartTheNewGame, because update() asks every
// frame.
bool GameScript::segmentUsable(int i) {
  const bool ok = i >= 0 && i < static_cast<int>(StartPoints.size()) && i < static_cast<int>(EndPoints.size()) &&
                  i + 1 < static_cast<int>(Players.size()) && StartPoints[static_cast<size_t>(i)] &&
                  EndPoints[static_cast<size_t>(i)] && Players[static_cast<size_t>(i)] &&
                  Players[static_cast<size_t>(i) + 1] && Trajectory && Trajectory->ControlPoint;
  if (!ok && !invalidLevelLogged_) {
    invalidLevelLogged_ = true;
    sky::log::error(sky::str("Segment ", i, " of the level has no start, end point, thrower or receiver (",
                             StartPoints.size(), " start points, ", EndPoints.size(), " end points, ",
                             Players.size(), " team-mates); aiming is off"));
  }
  return ok;
}

void GameScript::update() {
  if (!GameManager::Started) return;
  const float dt = engine().time().deltaTime;
  GameManager* gm = GameManager::instance;
  if (gm && gm->slider) {
    sky::Slider& s = *gm->slider;
    // Moves the slider a fraction of the remaining way each frame: with t at 0, a value of 1 and a
    // SegmentIndex of 2 give 1.2. The fraction grows slowly with t, which starts over once it
    // passes 1.
    s.setValue(s.value + (static_cast<float>(SegmentIndex) - s.value) * std::min(1.0f, t + 0.2f));
    t += dt * 0.01f;
    if (t > 1) t = 0;
  }
  if (GameManager::GameOver) {
    // Decided while the player was still aiming (a runner took the disc from the thrower): the
    // curve goes with the play, not under its result screen, and letting go throws nothing.
    if (Aiming) StopAiming();
    return;
  }
  // True after the last arrival, and also while the lists are empty between two levels.
  if (SegmentIndex >= segmentCount()) return;
  if (!segmentUsable(SegmentIndex)) return;

  const size_t i = static_cast<size_t>(SegmentIndex);
  const glm::vec3 start = StartPoints[i]->position();
  const glm::vec3 end = EndPoints[i]->position();
  sky::Transform& control = *Trajectory->ControlPoint;
  // Starting from the present x keeps the bend unchanged in a frame where no input branch applies.
  float x = control.position().x;
  PlayerScript* thrower = Players[i].get();
  const sky::Input& input = engine().input();

  if (input.pressed() && CanAim && !Aiming) {
    if (SwipeHand && SwipeHand->gameObject().activeInHierarchy()) SwipeHand->Disable();
    dragStartPos = glm::vec3(input.position(), 0.0f);
    // The undragged curve has its control point halfway between the ends: x of -2 and 4 give 1.
    StartX = (start.x + end.x) / 2;
    x = StartX;
    Trajectory->InitTrajectory(*StartPoints[i], *EndPoints[i]);
    setTrigger(thrower, "Aim");
    if (camera) camera->SetPhase(CameraPhases::Aiming);
    else engine().time().timeScale = kAimTimeScale;
    Aiming = true;
    throwReleased_ = false;
    helpMessage(kShowHelp2);
  } else if (input.cancelled() && CanAim && Aiming) {
    if (throwReleased_) {
      x = releasedX_;  // the throw of the release goes ahead
    } else {
      CancelAim();
      x = StartX;
    }
  } else if (input.held() && CanAim && Aiming) {
    // The curve bends against the drag: with StartX 1, maxDragDistance 400 and MaxX 3, a drag of
    // +200 gives 1 - 0.5 * 3 = -0.5. The direction flags compare this x with world zero, not with
    // StartX, so here the left flag is set.
    const float d = std::clamp(input.position().x - dragStartPos.x, -maxDragDistance, maxDragDistance);
    curDragDistance = d;
    x = StartX - d / maxDragDistance * MaxX;
    isAimingInRightDir = x > 0;
    isAimingInLeftDir = x < 0;
  } else if (input.released() && CanAim && Aiming) {
    engine().time().timeScale = 1;
    // A wider bend flies longer, the same for both sides: half the maximum drag gives 1.0 + 0.5 *
    // 0.6 = 1.3 with the default durations.
    ThrowDuration = BaseThrowDuration + std::abs(curDragDistance / maxDragDistance) * (MaxThrowDuration - BaseThrowDuration);
    setTrigger(thrower, "Throw");
    // The disc is still in the hand here. Aiming stays true until ThrowDisc, so input during the
    // wind-up can still reach the held and cancelled branches; releasedX_ is what a cancel then
    // goes back to.
    throwReleased_ = true;
    releasedX_ = x;
    if (thrower->Hand) engine().tweens().rotate(*thrower->Hand, glm::quat(1, 0, 0, 0), 1.0f);
    helpMessage(kHideHelp);
  }
  control.setPosition({x, start.y, (start.z + end.z) / 2});
}

// Leaves CanAim, the time scale and the camera alone; CancelAim restores the last two as well.
void GameScript::StopAiming() {
  if (Trajectory) Trajectory->Undraw();
  Aiming = false;
}

void GameScript::CancelAim() {
  StopAiming();
  isAimingInRightDir = isAimingInLeftDir = false;
  engine().time().timeScale = 1;
  if (camera) camera->SetPhase(CameraPhases::Idle);
  helpMessage(kHideHelp);
}

// Callers must schedule ShotReached with the same duration, so that the arrival matches the end of
// the flight.
void GameScript::flyDisc(const std::vector<glm::vec3>& path, float duration) {
  sky::TweenManager& tweens = engine().tweens();
  tweens.path(Disc->transform(), path, duration).ease(sky::Ease::Linear);
}

void GameScript::ThrowDisc() {
  // A throw event while the disc is already away (a second "Throw" set during the throw) or after it
  // was taken would start a second flight and score the segment twice.
  if (!Disc || Disc->Flying || Disc->Dead || !segmentUsable(SegmentIndex)) return;
  Disc->Flying = true;
  // Takes the points out of the trajectory instead of copying them, so the curve must be
  // initialised again before the next aim.
  std::vector<glm::vec3> path = std::move(Trajectory->Points);
  if (!path.empty()) path.erase(path.begin());
  if (path.empty()) path.push_back(EndPoints[static_cast<size_t>(SegmentIndex)]->position());  // no curve drawn
  flyDisc(path, ThrowDuration);
  if (camera) camera->BirdFly(path);
  Trajectory->Undraw();
  // With CanAim off, every input branch of update() is closed during the flight; AbleToShoot or a
  // play reset opens it again.
  CanAim = false;
  Aiming = false;
  // Slow motion for the pass to the final receiver, lasting until ShotReached sets the scale back
  // to 1. The index is valid because segmentUsable has checked the receiver.
  if (Players[static_cast<size_t>(SegmentIndex) + 1]->Final) engine().time().timeScale = kFinalPassTimeScale;
  invoke(kShotReached, ThrowDuration);
  SFX_Sounds::PlayOnMain(world(), "soccerkick");
}

std::vector<glm::vec3> GameScript::DrawHammerShotTrajectory() {
  const size_t i = static_cast<size_t>(SegmentIndex);
  const glm::vec3 start = StartPoints[i]->position();
  const glm::vec3 end = EndPoints[i]->position();
  const glm::vec3 control = (start + end) / 2.0f + glm::vec3(0, kHammerLobHeight, 0);
  std::vector<glm::vec3> points{start};
  // The cast avoids integer division, and the last step has t = 1, so the path finishes at the end
  // point.
  for (int k = 1; k <= kHammerPoints; ++k)
    points.push_back(TrajectoryScript::GetBezierPoint(static_cast<float>(k) / kHammerPoints, start, control, end));
  return points;
}

// Follows its own lob and always takes BaseThrowDuration, whatever the drag was.
void GameScript::HammerThrowDisc() {
  if (!Disc || Disc->Flying || Disc->Dead || !segmentUsable(SegmentIndex)) return;
  Disc->Flying = true;
  std::vector<glm::vec3> path = DrawHammerShotTrajectory();
  path.erase(path.begin());
  flyDisc(path, BaseThrowDuration);
  if (camera) camera->BirdFly(path);
  Trajectory->Undraw();  // a press during the wind-up drew a curve this shot does not follow
  CanAim = false;
  Aiming = false;
  engine().time().timeScale = 1;
  Disc->FireUp(BaseThrowDuration);
  // Spending the charge here keeps AbleToShoot from triggering another hammer shot at the next
  // catch.
  GameManager::Charge = 0;
  if (GameManager::instance) GameManager::instance->RefreshCharge();
  invoke(kShotReached, BaseThrowDuration);
  SFX_Sounds::PlayOnMain(world(), "super_kick");
}

void GameScript::ShotReached() {
  if (!Disc || Disc->Dead) return;
  // With four team-mates and three segments the index runs from 0 to 3 in a play. The value 3
  // still names a player, the final receiver, but equals segmentCount(), which marks the end of
  // the field.
  SegmentIndex = (SegmentIndex + 1) % (static_cast<int>(Players.size()) + 1);
  if (SegmentIndex < static_cast<int>(Players.size()) && Players[static_cast<size_t>(SegmentIndex)])
    Players[static_cast<size_t>(SegmentIndex)]->Catch(CatchDuration);
  if (camera) camera->SetPhase(SegmentIndex < segmentCount() ? CameraPhases::Idle : CameraPhases::GameOver);
  // Must be cleared before the next throw, since both throw methods refuse a disc that is flying.
  Disc->Flying = false;
  invoke(kAbleToShoot, CatchDuration);
  engine().time().timeScale = 1;
}

void GameScript::AbleToShoot() {
  // Taken from the receiver's hand during the catch (the kill has scored for the opponents).
  if (!Disc || Disc->Dead) return;
  if (SegmentIndex >= segmentCount()) {
    // Aiming stays closed even so, because GameOver, set below, makes update() return early.
    CanAim = true;
    // The index has already moved on, so the player who threw the last pass is one below it.
    if (SegmentIndex >= 1 && SegmentIndex - 1 < static_cast<int>(Players.size())) {
      PlayerScript* lastThrower = Players[static_cast<size_t>(SegmentIndex) - 1].get();
      if (lastThrower && lastThrower->anim)
        lastThrower->anim->setFloat("Dance", static_cast<float>(engine().random().range(1, 20)));
    }
    GameManager::GameOver = true;
    if (GameManager::instance) GameManager::instance->Won();
  } else if (GameManager::Charge == kMaxCharge) {
    CanAim = true;
    if (SegmentIndex < static_cast<int>(Players.size())) setTrigger(Players[static_cast<size_t>(SegmentIndex)].get(), "HammerShot");
  } else {
    CanAim = true;
  }
}

// Wakes the opponents in the zone that shares its index with the current segment and hands them
// its thrower. An index beyond the zones or team-mates, as can happen after the last catch, does
// nothing.
void GameScript::TurnOnZone() {
  SpawnManager* spawn = this->spawn.get();
  if (!spawn || SegmentIndex < 0 || SegmentIndex >= static_cast<int>(spawn->ZoneInstances.size())) return;
  const sky::Ref<sky::GameObject>& zone = spawn->ZoneInstances[static_cast<size_t>(SegmentIndex)];
  if (!zone || SegmentIndex >= static_cast<int>(Players.size())) return;
  PlayerScript* thrower = Players[static_cast<size_t>(SegmentIndex)].get();
  for (AIScript* ai : zone->getComponentsInChildren<AIScript>()) ai->Enable(thrower);
}

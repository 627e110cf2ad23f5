/*
 * Drives an opponent on the pitch: it shuffles sideways or runs up to a team-mate, dives, and
 * takes the disc when it comes close enough. Each update moves the opponent first and then tests
 * its distance to the disc; a catch there or in the trigger handler goes through one shared
 * sequence that marks the disc dead, and that mark keeps later frames from catching it again. The
 * static clock and flags of GameManager pace the shuffle and gate play. Reset returns the opponent
 * to the pose stored in awake.
 */
#include "match/ai_script.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "match/disc_script.h"
#include "match/game_script.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "base/game_enums.h"
#include "base/sfx_sounds.h"

namespace {
// The end of a dive, as a delayed self-call.
const sky::OpLink<AIScript> kResetBools{"ResetBools"};
}  // namespace

namespace {

// Height is left out, so (0, 2, 0) and (3, 0, 4) are 5 apart.
float groundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// Operations are looked up by these strings, so a changed name must change in its callers too, as
// with kResetBools above. The table is static, so the returned pointer stays valid and all
// instances share it.
const sky::OpTable* AIScript::operations() const {
  static const sky::OpTable ops{sky::op<&AIScript::Reset>("Reset"), sky::op<&AIScript::Dance>("Dance"),
                                sky::op<&AIScript::TryCatch>("TryCatch"),
                                sky::op<&AIScript::ResetBools>("ResetBools")};
  return &ops;
}

// The angle in radians from acos, signed by which vector has the larger x: from (0, 1) to (1, 1)
// gives about 0.785, to (-1, 1) about -0.785.
float AIScript::CalcAngleXZ(glm::vec2 V1, glm::vec2 V2) {
  // Rounding can put the cosine a hair outside [-1, 1]; a zero vector still gives NaN.
  const float c = std::clamp(glm::dot(V1, V2) / (glm::length(V1) * glm::length(V2)), -1.0f, 1.0f);
  const float angle = std::acos(c);
  return V2.x - V1.x >= 0 ? angle : -angle;
}

void AIScript::awake() {
  anim = gameObject().getComponent<sky::Animator>();
  findDisc();
  startPos = transform().position();
  startRot = transform().rotation();
}

// Leaves Disc empty while there is no GameScript instance; update tries again until one is found.
void AIScript::findDisc() { Disc = GameScript::instance ? GameScript::instance->Disc : sky::Ref<DiscScript>{}; }

// Zero means not drawn yet, so the random side is picked once and later calls keep it.
void AIScript::chooseStartMove() {
  if (startMove == 0) startMove = engine().random().range(-1.0f, 1.0f) < 0 ? -1.0f : 1.0f;
}

// With an animator its parameter is the value that counts; moveX_ stands in only when there is
// none.
float AIScript::moveX() const { return anim ? anim->getFloat("MoveX") : moveX_; }

void AIScript::setMoveX(float v) {
  moveX_ = v;
  if (anim) anim->setFloat("MoveX", v);
}

void AIScript::start() {
  if (enemyType == EnemyType::Sideways) {
    chooseStartMove();
    setMoveX(startMove);
    // Half an interval counts as already spent, so the first leg is half length and the shuffle
    // swings evenly about the start point. With an interval of 2, the first turn comes once the
    // clock passes 1, the next about 2 later.
    LastChangeTime = -0.5f * TimeUntilChange;
  }
  GameManager::time = 0;
  putOnJersey();
}

void AIScript::putOnJersey() {
  if (!MaterialRenderer) return;
  // Must come before the range check: jersey 0 is the fallback there, and size() - 1 would wrap
  // around on an empty array.
  if (JerseyArray.empty()) {
    sky::log::error(sky::str("AIScript ", gameObject().name(), ": no jerseys to wear"));
    return;
  }
  int k = engine().prefs().getInt(GameEnums::AI_DRESS);
  if (k < 0 || k >= static_cast<int>(JerseyArray.size())) {
    sky::log::error(sky::str("Corrupt AI_DRESS ", k, " (jerseys 0..", JerseyArray.size() - 1, "); wearing jersey 0"));
    k = 0;
  }
  MaterialRenderer->material = JerseyArray[static_cast<size_t>(k)];
}

void AIScript::Enable(PlayerScript* player) {
  TurnedOn = true;
  Player = player;
}

void AIScript::shuffle() {
  if (GameManager::time - LastChangeTime > TimeUntilChange && !CaughtDisc) {
    setMoveX(-moveX());
    LastChangeTime = GameManager::time;
  }
  transform().translate(-transform().right() * moveX() * kShuffleSpeed * engine().time().deltaTime);
}

// Dives and the keeper's change of type come before the Started test, so they happen even while
// play has not begun.
void AIScript::update() {
  if (diveLeft) transform().translate({-kDiveStepX, 0.0f, kDiveStepZ});
  if (diveRight) transform().translate({kDiveStepX, 0.0f, kDiveStepZ});

  PlayerScript* player = Player.get();
  // A team-mate's origin is at his feet, an opponent's may stand higher (at hand height): the
  // opponent faces, runs and measures at its own height, never into the pitch.
  const glm::vec3 own = transform().position();
  const glm::vec3 target =
      player ? glm::vec3(player->transform().position().x, own.y, player->transform().position().z) : own;
  // The keeper leaves its line for good once the team-mate is this near; only Reset makes it
  // shuffle sideways again.
  if (isGoalKeeper && player && glm::distance(own, target) < kKeeperWakeDistance)
    enemyType = EnemyType::GoUpToPlayer;

  if (!Disc) findDisc();
  if (!GameManager::Started) return;
  DiscScript* disc = Disc.get();
  const bool discDead = disc && disc->Dead;

  if (enemyType == EnemyType::Sideways && !discDead && !GameManager::Wonbool) shuffle();

  if (enemyType == EnemyType::GoUpToPlayer && TurnedOn && player) {
    // ReachedPlayer latches until Reset, so the opponent does not run after a team-mate who moves
    // off. Sidestepping and then facing him again bends the shuffle into an arc around him.
    if (ReachedPlayer) {
      shuffle();
      transform().lookAt(target);
    } else if (glm::distance(transform().position(), target) <= kReachDistance) {
      ReachedPlayer = true;
      // A runner was never given a shuffle direction; it starts one here, so it shuffles in
      // front of its team-mate instead of standing still.
      if (moveX() == 0) {
        chooseStartMove();
        setMoveX(startMove);
        LastChangeTime = GameManager::time;
      }
    } else if (!(discDead && GameManager::GameOver)) {
      transform().lookAt(target);
      if (anim) anim->setFloat("MoveY", 1.0f);
      transform().translate(transform().forward() * kRunSpeed * engine().time().deltaTime);
    }
  }

  // A play already decided (the disc delivered) cannot be taken back: the point is scored once.
  if (disc && !disc->Dead && !GameManager::GameOver &&
      glm::distance(transform().position(), disc->transform().position()) <= kCatchDistance)
    catchSequence(true);
}

// Expects the caller to have checked that the disc is still in play; it tests only that there is
// one.
void AIScript::catchSequence(bool vibrate) {
  DiscScript* disc = Disc.get();
  if (!disc) return;
  // Kill first: it stops the flight tween, which would otherwise carry the disc on.
  disc->Kill();
  if (Hand) {
    sky::Transform& d = disc->transform();
    d.setPosition(Hand->position());
    d.setRotation(Hand->rotation());
    // Only the keeper carries the disc along. Its own sphere collider goes off with it and comes
    // back on in Reset.
    if (isGoalKeeper) {
      d.setParent(Hand.get(), true);
      setColliderEnabled(false);
    }
  }
  CaughtDisc = true;
  engine().time().timeScale = 1.0f;
  disc->Dead = true;
  disc->Flying = false;
  if (vibrate && engine().prefs().getInt(GameEnums::VIBRATESTATUS) == 1) engine().audio().vibrate();
}

// Picks the catching animation only; the catch itself is decided by distance in update or
// onTriggerStay.
void AIScript::onTriggerEnter(sky::Collider& other) {
  if (!other.gameObject().compareTag("Frisbee")) return;
  DiscScript* disc = other.gameObject().getComponent<DiscScript>();
  if (!disc) disc = Disc.get();
  if (!disc || !disc->Flying || disc->Dead) return;
  const glm::vec3 p = transform().position();
  hitPoint = disc->transform().position();
  hitDirectionXZ = {hitPoint.x - p.x, hitPoint.z - p.z};
  // With x at zero, the sign of the angle depends only on whether the disc lies towards larger or
  // smaller world x.
  forward = {0.0f, transform().forward().z};
  const float a = CalcAngleXZ(forward, hitDirectionXZ);
  if (anim) anim->setTrigger(a >= 0 ? "CatchR" : "CatchL");  // NaN (a zero vector) gives "CatchL"
}

// Takes the disc during contact with a team-mate. The distance is along the ground, unlike the
// catch in update, so a height difference does not matter here.
void AIScript::onTriggerStay(sky::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  DiscScript* disc = Disc.get();
  if (!disc || disc->Dead || GameManager::GameOver) return;
  if (groundDistance(transform().position(), disc->transform().position()) > kSnatchDistance) return;
  catchSequence(false);
  setMoveX(0.0f);
  if (auto* sphere = other.gameObject().getComponent<sky::SphereCollider>()) sphere->setEnabled(false);
  if (auto* mate = other.gameObject().getComponent<PlayerScript>(); mate && mate->anim) mate->anim->setTrigger("Lose");
}

void AIScript::TryCatch() {
  SFX_Sounds::PlayOnMain(world(), "football_setdown_grass");
  DiscScript* disc = Disc.get();
  if (!disc) return;
  const glm::vec3 p = transform().position();
  const glm::vec3 d = disc->transform().position();
  const float dx = d.x - p.x;
  // A disc at exactly the same x gives no side to dive to, so no dive starts.
  if (dx != 0) {
    diveRight = dx > 0;
    diveLeft = dx < 0;
    invoke(kResetBools, kDiveTime);
  }
  // Only a disc still in play escapes: after a catch or a delivery a dive wide of it is no praise.
  if (!disc->Dead && !GameManager::GameOver && groundDistance(p, d) > CatchRange) {
    // One more charge for each escape, held at 5: 4 becomes 5, and 5 stays 5.
    GameManager::Charge = std::clamp(GameManager::Charge + 1, 0, 5);
    if (GameManager* gm = GameManager::instance) {
      gm->RefreshCharge();
      if (gm->AwesomeTextAnim) gm->AwesomeTextAnim->setActive(true);
    }
    if (engine().prefs().getInt(GameEnums::VIBRATESTATUS) == 1) engine().audio().vibrate();
  }
}

void AIScript::ResetBools() {
  diveRight = false;
  diveLeft = false;
}

void AIScript::Dance() {
  if (anim) anim->setFloat("Dance", static_cast<float>(engine().random().range(1, 20)));
}

void AIScript::setColliderEnabled(bool on) {
  if (auto* c = gameObject().getComponent<sky::SphereCollider>()) c->setEnabled(on);
}

void AIScript::Reset() {
  // The type must be restored first, or a keeper that had gone up to the team-mate would miss the
  // sideways set-up below.
  if (isGoalKeeper) {
    enemyType = EnemyType::Sideways;
    setColliderEnabled(true);
  }
  if (enemyType == EnemyType::Sideways) {
    chooseStartMove();
    setMoveX(startMove);
    if (isGoalKeeper) GameManager::time = 0;
    LastChangeTime = -0.5f * TimeUntilChange;
  }
  CaughtDisc = false;
  ReachedPlayer = false;
  // The keeper is ready at once; other opponents wait for Enable.
  TurnedOn = isGoalKeeper;
  if (anim) anim->setFloat("Dance", 0.0f);
  transform().setPosition(startPos);
  transform().setRotation(startRot);
}

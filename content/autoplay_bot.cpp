#include "content/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/navigation.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/trajectory_script.h"
#include "store/char_unlock_tour.h"

const std::vector<BotControl>& botControls() {
  // Screens that open over others come first. Video offers are never pressed: their rewards arrive
  // on the advert network's clock, which would make a run depend on more than its seed.
  static const std::vector<BotControl> controls = [] {
    std::vector<BotControl> c{
        // After a won match: the new league, the chest boxes (three picks), the prize cards, the
        // character-unlock panel, then the next match.
        {"CharUnlockUI/ClaimBtn", 0.8f},
        // To the menu for a penalty game, once the count has ended and a claim it offers is taken.
        {"CharUnlockUI/MenuBtn", CharUnlockTour::kFillSeconds + 1.0f, BotWhen::PenaltyDue},
        {"CharUnlockUI/NextBtn", 0.8f, BotWhen::NoPenaltyDue},
        {"BestPrizeUI/open1", 0.8f},
        {"BestPrizeUI/ContinueBtn", 2.5f},
        {"GameWonUI/NewTournamentUnlocked/ContinueBtn", 1.0f},
    };
    static const char* const boxes[] = {"ChestBoxesParent/ChestBoxes/Box_0", "ChestBoxesParent/ChestBoxes/Box_4",
                                        "ChestBoxesParent/ChestBoxes/Box_8"};
    for (const char* b : boxes) c.push_back({b, 0.6f});
    c.insert(c.end(), {
                          {"ChestBoxesParent/NoThanksBtn", 3.0f},
                          // The point and match screens.
                          {"WonUI/ContinueBtn", 0.6f},  // the match is decided
                          {"WonUI/nextbtn", 0.6f},      // the next point
                          {"LostUI/nextbtn", 0.8f},
                          {"GameWonUI/NextMatch", 0.8f},
                          {"GameLostUI/MenuBtn", 0.8f, BotWhen::PenaltyDue},
                          {"GameLostUI/RetryBtn", 0.8f, BotWhen::NoPenaltyDue},
                          {"PenalityWonUI/TapBtn", 0.5f},
                          {"PenalityWonUI/NextBtn", 0.5f},
                          {"PenalityLostUI/NextBtn", 0.8f},
                          {"MainMenuUI/PenaltyBtn", 0.7f, BotWhen::PenaltyDue},
                          {"MainMenuUI/PlayBtn", 0.7f},
                          // Ways out when nothing better shows up for a while.
                          {"CharUnlockUI/MenuBtn", 12.0f},
                          {"GameWonUI/MenuBtn", 12.0f},
                          {"GameLostUI/MenuBtn", 12.0f},
                          {"LostUI/MenuBtn", 12.0f},
                      });
    return c;
  }();
  return controls;
}

namespace {

constexpr float kCatchReach = AIScript::kCatchDistance;
constexpr float kDiveReach = AIScript::kDiveStepX * 30.0f;  // what a dive adds, sideways
constexpr float kWallMargin = 0.6f;
constexpr int kCurveSamples = 24;
constexpr float kThrowWindUp = 0.25f;  // seconds from release to the disc leaving the hand

bool shown(const sky::GameObject* go) { return go && go->activeInHierarchy() && !go->destroyPending(); }

// Shown and pressable: a greyed control takes a press and does nothing, so the bot leaves it.
bool pressable(const sky::GameObject* go) {
  if (!shown(go)) return false;
  const auto* b = go->getComponent<sky::Button>();
  return b && b->interactable && b->enabled();
}

int seconds(float s) { return static_cast<int>(std::lround(s * sky::Time::kFrameRate)); }

}  // namespace

AutoplayBot::AutoplayBot(sky::Engine& engine, BotSkill skill, uint64_t seed)
    : engine_(engine),
      skill_(skill),
      random_(seed ^ 0xb07b07b07ULL),
      shownFrames_(botControls().size(), 0),
      controls_(botControls().size()),
      lookedUpAt_(botControls().size(), 0) {}

sky::GameObject* AutoplayBot::control(size_t i) {
  constexpr uint64_t kLookUpEvery = 30;  // frames; a missing control is rare (another scene, a new screen)
  if (!controls_[i]) {
    const uint64_t now = engine_.time().frameCount;
    if (lookedUpAt_[i] != 0 && now - lookedUpAt_[i] < kLookUpEvery) return nullptr;
    lookedUpAt_[i] = now == 0 ? 1 : now;
    controls_[i] = findControl(engine_, botControls()[i].path);
  }
  return controls_[i].get();
}

bool AutoplayBot::pressControl(const std::string& path) {
  sky::GameObject* control = findControl(engine_, path);
  if (!pressable(control)) return false;
  const glm::vec2 centre = engine_.ui().rectOf(*control).center();
  const bool taken = engine_.ui().press(centre);
  if (taken) ++presses_;
  return taken;
}

bool AutoplayBot::readyToAim() const {
  const GameScript* gs = GameScript::instance;
  if (!gs || !GameManager::Started || GameManager::GameOver || !gs->CanAim || gs->Aiming) return false;
  const int i = gs->SegmentIndex;
  if (i < 0 || i >= gs->segmentCount() || i >= static_cast<int>(gs->Players.size())) return false;
  const PlayerScript* thrower = gs->Players[static_cast<size_t>(i)].get();
  // A hammer shot on its way throws itself. The charge can also fill after the catch (a late dive
  // landing); then no hammer shot comes and the pass is aimed as usual.
  if (thrower && thrower->anim && (thrower->anim->getTrigger("HammerShot") || thrower->anim->isInState("HammerShot")))
    return false;
  const DiscScript* disc = gs->Disc.get();
  if (!thrower || !disc || disc->Flying || disc->Dead || !thrower->Hand) return false;
  return disc->transform().isChildOf(*thrower->Hand);
}

AutoplayBot::Choice AutoplayBot::chooseCarefulDrag() const {
  Choice best{0.0f, -std::numeric_limits<float>::infinity()};
  const GameScript* gs = GameScript::instance;
  if (!gs || !gs->Trajectory) return best;
  const int i = gs->SegmentIndex;
  if (i < 0 || i >= gs->segmentCount() || !gs->StartPoints[static_cast<size_t>(i)] || !gs->EndPoints[static_cast<size_t>(i)])
    return best;
  const glm::vec3 start = gs->StartPoints[static_cast<size_t>(i)]->position();
  const glm::vec3 end = gs->EndPoints[static_cast<size_t>(i)]->position();
  const float startX = (start.x + end.x) / 2;

  // What the bot can see: the opponents standing between the two ends, and where each will be
  // when the disc comes by (shufflers keep their direction, runners keep running).
  struct Seen {
    glm::vec3 at, velocity;
    float reach;
  };
  std::vector<Seen> seen;
  for (const AIScript* ai : engine_.findObjectsOfType<AIScript>()) {
    const glm::vec3 p = ai->transform().position();
    if (p.z < std::min(start.z, end.z) - 4 || p.z > std::max(start.z, end.z) + 4) continue;
    glm::vec3 v(0.0f);
    if (ai->enemyType == EnemyType::Sideways) {
      const float moveX = ai->anim ? ai->anim->getFloat("MoveX") : 0.0f;
      v = -ai->transform().right() * moveX * AIScript::kShuffleSpeed;
    } else if (ai->enemyType == EnemyType::GoUpToPlayer && ai->TurnedOn && !ai->ReachedPlayer && ai->Player) {
      glm::vec3 to = ai->Player->transform().position() - p;
      to.y = 0;
      if (glm::length(to) > 0.01f) v = glm::normalize(to) * AIScript::kRunSpeed;
    }
    seen.push_back({p, v, kCatchReach + (ai->enemyType == EnemyType::Stationary ? kDiveReach * 0.5f : kDiveReach)});
  }
  const float wallX = [&] {
    float x = std::numeric_limits<float>::infinity();
    for (const sky::GameObject* wall : engine_.findGameObjectsWithTag("Wall"))
      x = std::min(x, std::abs(wall->transform().position().x));
    return x;
  }();

  const float maxDrag = gs->maxDragDistance;
  for (int step = -8; step <= 8; ++step) {
    const float d = maxDrag * static_cast<float>(step) / 8.0f;
    const glm::vec3 control(startX - d / maxDrag * gs->MaxX, start.y, (start.z + end.z) / 2);
    const float duration =
        gs->BaseThrowDuration + std::abs(d / maxDrag) * (gs->MaxThrowDuration - gs->BaseThrowDuration);
    float clearance = std::numeric_limits<float>::infinity();
    for (int s = 1; s <= kCurveSamples; ++s) {
      const float u = static_cast<float>(s) / kCurveSamples;
      const glm::vec3 point = TrajectoryScript::GetBezierPoint(u, start, control, end);
      const float when = kThrowWindUp + u * duration;
      for (const Seen& o : seen) clearance = std::min(clearance, glm::distance(point, o.at + o.velocity * when) - o.reach);
      clearance = std::min(clearance, wallX - std::abs(point.x) - kWallMargin);
    }
    // Prefer the gentler bend when two are as safe (a shorter flight gives the opponents less time).
    const bool better = clearance > best.clearance + 0.05f ||
                        (std::abs(clearance - best.clearance) <= 0.05f && std::abs(d) < std::abs(best.drag));
    if (better) best = {d, clearance};
  }
  return best;
}

void AutoplayBot::aim() {
  sky::Input& input = engine_.input();
  switch (phase_) {
    case Phase::Idle:
      if (!readyToAim()) return;
      phase_ = Phase::Thinking;
      wait_ = skill_ == BotSkill::Careful ? random_.range(12, 30) : random_.range(4, 40);
      return;
    case Phase::Thinking: {
      if (!readyToAim()) {
        phase_ = Phase::Idle;
        return;
      }
      if (--wait_ > 0) return;
      const GameScript* gs = GameScript::instance;
      const float maxDrag = gs ? gs->maxDragDistance : 400.0f;
      if (skill_ == BotSkill::Careful)
        dragTarget_ = std::clamp(chooseCarefulDrag().drag + random_.range(-12.0f, 12.0f), -maxDrag, maxDrag);
      else
        dragTarget_ = random_.range(-maxDrag, maxDrag);
      pressX_ = std::clamp(540.0f - dragTarget_ / 2, 60.0f, sky::Input::kScreenWidth - 60.0f);
      const glm::vec2 down(pressX_, kPressY);
      // A screen over the field (a result or reward screen the session has not closed yet) takes
      // the finger; the bot does not aim through it, nor press what lies there.
      if (engine_.ui().hitTest(down)) {
        phase_ = Phase::Idle;
        return;
      }
      input.pointerDown(down);
      dragNow_ = 0;
      dragFrames_ = random_.range(6, 14);
      phase_ = Phase::Dragging;
      return;
    }
    case Phase::Dragging: {
      if (dragFrames_ > 0) {
        dragNow_ += (dragTarget_ - dragNow_) / static_cast<float>(dragFrames_);
        --dragFrames_;
        input.pointerMove({pressX_ + dragNow_, kPressY});
        return;
      }
      input.pointerUp({pressX_ + dragTarget_, kPressY});
      ++throws_;
      phase_ = Phase::Released;
      releasedFrames_ = 0;
      return;
    }
    case Phase::Released: {
      // Wait for the disc to leave the hand; a throw that never comes is let go of after a while.
      const GameScript* gs = GameScript::instance;
      ++releasedFrames_;
      if (!gs || !gs->Aiming || releasedFrames_ > seconds(3.0f) || GameManager::GameOver) phase_ = Phase::Idle;
      return;
    }
  }
}

void AutoplayBot::watchResults() {
  const GameManager* gm = GameManager::instance;
  if (!gm) return;
  const bool match = shown(gm->GameWonUI.get()) || shown(gm->GameOverUI.get());
  const bool penalty = shown(gm->PenalityWonUI.get()) || shown(gm->PenalityLostUI.get());
  if (match && !matchShown_) ++matchesSeen_;
  if (penalty && !penaltyShown_) ++penaltiesSeen_;
  matchShown_ = match;
  penaltyShown_ = penalty;
}

void AutoplayBot::act() {
  watchResults();
  const auto& controls = botControls();
  const bool due = penaltyDue();
  bool pressed = false;
  for (size_t i = 0; i < controls.size(); ++i) {
    sky::GameObject* c = control(i);
    const BotWhen when = controls[i].when;
    if (!shown(c) || (when == BotWhen::PenaltyDue && !due) || (when == BotWhen::NoPenaltyDue && due)) {
      shownFrames_[i] = 0;
      continue;
    }
    ++shownFrames_[i];
    if (!pressed && phase_ != Phase::Dragging && shownFrames_[i] >= seconds(controls[i].wait)) {
      const glm::vec2 centre = engine_.ui().rectOf(*c).center();
      pressed = engine_.ui().press(centre);
      if (pressed) {
        ++presses_;
        shownFrames_[i] = 0;
      }
    }
  }
  if (!pressed) aim();
}

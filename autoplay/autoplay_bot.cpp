#include "autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <variant>

#include "adnet/adnet.h"
#include "content/navigation.h"
#include "content/screens/screens.h"
#include "content/store_flow.h"
#include "content/store_navigation.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/trajectory_script.h"
#include "services/admob_handler_pellmark.h"
#include "services/plugin_manager.h"
#include "store/char_unlock_tour.h"
#include "store/character_selection_page.h"
#include "store/roster.h"

namespace {

// A character unlocked by watching a video that the player does not own yet.
bool videoCharacterLocked(sky::Engine& engine, int k) {
  const std::vector<int32_t> unlocked = roster::readUnlocked(engine.prefs());
  return k >= 0 && k < static_cast<int>(GameManager::CharacterUnlockType.size()) &&
         GameManager::CharacterUnlockType[static_cast<size_t>(k)] == 2 && !roster::isUnlocked(unlocked, k);
}

bool anyVideoCharacterLocked(sky::Engine& engine, const BotControl&) {
  for (int k = 0; k < static_cast<int>(GameManager::CharacterUnlockType.size()); ++k)
    if (videoCharacterLocked(engine, k)) return true;
  return false;
}

// What a finger at the control's centre touches is the control (not a widget drawn over it).
bool onTop(sky::Engine& engine, const sky::GameObject& control) {
  const sky::GameObject* hit = engine.ui().hitTest(engine.ui().rectOf(control).center());
  return hit && (hit == &control || hit->transform().isChildOf(control.transform()));
}

// The roster's video control unlocks the character it shows; one left over from an earlier visit
// can stand beside a character the player owns.
bool videoForShownCharacter(sky::Engine& engine, const BotControl&) {
  return videoCharacterLocked(engine, CharacterSelectionPage::ClickedCharacter);
}

// The roster entry is tapped when its character is one to unlock by video and the roster does not
// offer a video for the character shown.
bool tapForVideo(sky::Engine& engine, const BotControl& c) {
  const int* k = std::get_if<int>(&c.arg);
  const CharacterSelectionPage* page = CharacterSelectionPage::instance;
  const sky::GameObject* offer = page ? page->WatchVideoBtn.get() : nullptr;
  const bool offered = offer && offer->activeInHierarchy() && onTop(engine, *offer) &&
                       videoForShownCharacter(engine, c);
  return k && !offered && videoCharacterLocked(engine, *k);
}

}  // namespace

const std::vector<BotControl>& botControls() {
  // Screens that open over others come first, and a video offer before the way on it stands beside.
  // Offline no video is ever loaded, so a run depends on its seed alone.
  static const std::vector<BotControl> controls = [] {
    const std::string chestBoxes = std::string(kChestScreen) + "/ChestBoxes";
    std::vector<BotControl> c{
        // After a won match: the new league, the chest boxes (three picks), the prize cards, the
        // character-unlock panel, then the next match.
        {kUnlockScreen, kUnlockScreen, "ClaimBtnClick", {}, 0.8f},
        // To the menu for a penalty game, once the count has ended and a claim it offers is taken.
        {kUnlockScreen, kMenuObject, "LoosePointBtn", {}, CharUnlockTour::kFillSeconds + 1.0f, BotWhen::PenaltyDue},
        {kUnlockScreen, kSessionObject, "NewGame", {}, 0.8f, BotWhen::NoPenaltyDue},
        {kPrizeCardsScreen, kPrizeCardsScreen, "OpenBtnClick", 1, 0.8f},
        {kPrizeCardsScreen, kPrizeCardsScreen, "OpenBtnClick_Video", 2, 0.8f, BotWhen::Always, true},
        {kPrizeCardsScreen, kPrizeCardsScreen, "OpenBtnClick_Video", 3, 0.8f, BotWhen::Always, true},
        {kPrizeCardsScreen, kStoreFlowObject, "Open", std::string(kUnlockScreen), 2.5f},
        {"GameWonUI/NewTournamentUnlocked", "GameWonUI", "OpenChestBoxes", {}, 1.0f},
        {chestBoxes, "ChestBoxes", "OpenBox", 0, 0.6f},
        {chestBoxes, "ChestBoxes", "OpenBox", 4, 0.6f},
        {chestBoxes, "ChestBoxes", "OpenBox", 8, 0.6f},
        {kChestScreen, kChestScreen, "Get3_Btn", {}, 0.8f, BotWhen::Always, true},
        {kChestScreen, kChestScreen, "NoThanksBtn", {}, 3.0f},
        // The point and match screens.
        {"WonUI", kSessionObject, "RestartGame", {}, 0.6f},  // the match is decided
        {"WonUI", kSessionObject, "NewGame", {}, 0.6f},      // the next point
        {"LostUI", kMenuObject, "Defend_WatchVideo", {}, 0.6f, BotWhen::Always, true},
        {"LostUI", kSessionObject, "NewGame", {}, 0.8f},
        {"GameWonUI", "GameWonUI", "OpenChestBoxes", {}, 0.8f},
        {"GameLostUI", kMenuObject, "LoosePointBtn", {}, 0.8f, BotWhen::PenaltyDue},
        {"GameLostUI", kSessionObject, "NewGame", {}, 0.8f, BotWhen::NoPenaltyDue},
        {"PenalityWonUI", "PenalityWonUI", "TapToOpen", {}, 0.5f},
        {"PenalityWonUI", "PenalityWonUI", "NextBtnClicked", {}, 0.5f},
        {"PenalityLostUI", "PenalityLostUI", "NextBtnClicked", {}, 0.8f},
        {"MainMenuUI", kMenuObject, "WatchVideo_Cash", {}, 0.5f, BotWhen::Always, true},
        // A character to unlock by video: into the roster, the character, its video, and out.
        {"MainMenuUI", kMenuObject, "ShowCharacters", {}, 0.6f, BotWhen::Always, true, anyVideoCharacterLocked},
        {"CharacterSelection", "CharacterSelection", "BuyWithVideo", {}, 0.5f, BotWhen::Always, true, videoForShownCharacter},
        {"MainMenuUI", kMenuObject, "PenalityGame", {}, 0.7f, BotWhen::PenaltyDue},
        {"MainMenuUI", kMenuObject, "StartGame", {}, 0.7f},
        // Ways out when nothing better shows up for a while.
        {"CharacterSelection", kMenuObject, "HideCharacters", {}, 2.5f},
        {kUnlockScreen, kMenuObject, "LoosePointBtn", {}, 12.0f},
        {"GameWonUI", "GameWonUI", "LeaveForMenu", {}, 12.0f},
        {"GameLostUI", kMenuObject, "LoosePointBtn", {}, 12.0f},
        {"LostUI", kMenuObject, "LoosePointBtn", {}, 12.0f},
    };
    // The roster entries, tapped (once a visit) before the way out.
    for (size_t k = 0; k < GameManager::CharacterUnlockType.size(); ++k)
      if (GameManager::CharacterUnlockType[k] == 2)
        c.insert(c.end() - 5, BotControl{"CharacterSelection/AllCharactersList", "CharacterSelection", "CharacterBtn",
                                         static_cast<int>(k), 0.5f, BotWhen::Always, true, tapForVideo});
    return c;
  }();
  return controls;
}

std::string controlPath(const BotControl& c, std::string* why) {
  std::vector<const NavigationRow*> rows;
  for (const NavigationRow& r : navigationTable()) rows.push_back(&r);
  for (const NavigationRow& r : storeNavigationTable()) rows.push_back(&r);
  std::map<std::string_view, size_t> firstRow;  // each control's own action
  for (size_t i = 0; i < rows.size(); ++i) firstRow.emplace(rows[i]->control, i);
  const std::string prefix = c.screen + "/";
  std::vector<std::string_view> fits, own;
  for (size_t i = 0; i < rows.size(); ++i) {
    const NavigationRow& r = *rows[i];
    const std::string_view path = r.control;
    if (std::string_view(r.target) != c.target || std::string_view(r.op) != c.op || !(r.arg == c.arg)) continue;
    if (!path.starts_with(prefix) || path.find('/', prefix.size()) != std::string_view::npos) continue;
    if (std::find(fits.begin(), fits.end(), path) == fits.end()) fits.push_back(path);
    if (firstRow[path] == i) own.push_back(path);
  }
  if (fits.size() == 1) return std::string(fits.front());
  if (own.size() == 1) return std::string(own.front());
  if (why)
    *why = sky::str(fits.empty() ? "no control under " : "more than one control under ", c.screen, " calls ", c.target,
                    ".", c.op);
  return {};
}

namespace {

constexpr float kCatchReach = AIScript::kCatchDistance;
constexpr float kDiveReach = AIScript::kDiveStepX * 30.0f;  // what a dive adds, sideways
constexpr float kWallMargin = 0.6f;
constexpr int kCurveSamples = 24;
constexpr float kThrowWindUp = 0.25f;  // seconds from release to the disc leaving the hand

bool shown(const sky::GameObject* go) { return go && go->activeInHierarchy() && !go->destroyPending(); }

int seconds(float s) { return static_cast<int>(std::lround(s * sky::Time::kFrameRate)); }

}  // namespace

AutoplayBot::AutoplayBot(sky::Engine& engine, BotSkill skill, uint64_t seed)
    : AutoplayBot(engine, std::make_unique<sky::PointerRouter>(engine), skill, seed) {}

AutoplayBot::AutoplayBot(sky::Engine& engine, sky::PointerRouter& router, BotSkill skill, uint64_t seed)
    : AutoplayBot(engine, nullptr, skill, seed) {
  router_ = &router;
}

AutoplayBot::~AutoplayBot() = default;

AutoplayBot::AutoplayBot(sky::Engine& engine, std::unique_ptr<sky::PointerRouter> own, BotSkill skill, uint64_t seed)
    : engine_(engine),
      ownRouter_(std::move(own)),
      router_(ownRouter_.get()),
      skill_(skill),
      random_(seed ^ 0xb07b07b07ULL),
      shownFrames_(botControls().size(), 0),
      controls_(botControls().size()),
      screens_(botControls().size()),
      lookedUpAt_(botControls().size(), 0),
      taken_(botControls().size(), false) {
  for (const BotControl& c : botControls()) {
    std::string why;
    paths_.push_back(controlPath(c, &why));
    if (paths_.back().empty()) sky::log::error("autoplay: " + why + "; the bot leaves it");
  }
}

sky::GameObject* AutoplayBot::control(size_t i) {
  constexpr uint64_t kLookUpEvery = 30;  // frames; a missing control is rare (another scene, a new screen)
  if (!controls_[i] && !paths_[i].empty()) {
    const uint64_t now = engine_.time().frameCount;
    if (lookedUpAt_[i] != 0 && now - lookedUpAt_[i] < kLookUpEvery) return nullptr;
    lookedUpAt_[i] = now == 0 ? 1 : now;
    controls_[i] = findControl(engine_, paths_[i]);
    screens_[i] = findControl(engine_, botControls()[i].screen);
  }
  return controls_[i].get();
}

bool AutoplayBot::pressControl(const std::string& path) {
  const sky::GameObject* control = findControl(engine_, path);
  const auto* button = control && shown(control) ? control->getComponent<sky::Button>() : nullptr;
  if (!button || !button->interactable || !button->enabled()) return false;  // a greyed control does nothing
  const bool taken = tap(engine_.ui().rectOf(*control).center());
  if (taken) ++presses_;
  return taken;
}

// As a person's quick tap: the finger goes down and comes up at one spot before the next frame, so
// the control under it acts now (a greyed one swallows the tap). Not while another gesture on a
// shared router is under way: its release is not the bot's to give.
bool AutoplayBot::tap(glm::vec2 p) {
  if (router_->owner() != sky::PointerRouter::Owner::None || !router_->controlAt(p)) return false;
  router_->down(p);
  router_->up(p);
  return true;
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
        dragTarget_ = std::clamp(chooseCarefulDrag().drag + random_.range(-aimError_, aimError_), -maxDrag, maxDrag);
      else
        dragTarget_ = random_.range(-maxDrag, maxDrag);
      pressX_ = std::clamp(540.0f - dragTarget_ / 2, 60.0f, sky::Input::kScreenWidth - 60.0f);
      const glm::vec2 down(pressX_, kPressY);
      // A screen over the field (a result or reward screen the session has not closed yet) takes
      // the finger; the bot does not aim through it, nor press what lies there. Nor while another
      // gesture holds a shared router.
      if (engine_.ui().hitTest(down) || router_->owner() != sky::PointerRouter::Owner::None) {
        phase_ = Phase::Idle;
        return;
      }
      router_->down(down);
      dragNow_ = 0;
      dragFrames_ = random_.range(6, 14);
      phase_ = Phase::Dragging;
      return;
    }
    case Phase::Dragging: {
      if (dragFrames_ > 0) {
        dragNow_ += (dragTarget_ - dragNow_) / static_cast<float>(dragFrames_);
        --dragFrames_;
        router_->move({pressX_ + dragNow_, kPressY});
        return;
      }
      router_->up({pressX_ + dragTarget_, kPressY});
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

bool AutoplayBot::advertOnScreen() const {
  const auto* ads = engine_.service<adnet::Network>();
  return ads && ads->shown().has_value();
}

// What the offer's own show asks for: a connection and a rewarded video loaded for it.
bool AutoplayBot::videoReady() const {
  const PluginManager* pm = PluginManager::Instance;
  const AdmobHandler_Pellmark* adapter = AdmobHandler_Pellmark::Instance;
  return pm && pm->isInternetAvailable && pm->LoadedRewardedAd == ADS::ADMOB && adapter &&
         adapter->IsRewardedVideoLoaded();
}

void AutoplayBot::act() {
  watchResults();
  if (advertOnScreen()) {
    restFrames_ = seconds(0.5f);
    return;
  }
  if (restFrames_ > 0) {
    --restFrames_;
    return;
  }
  const auto& controls = botControls();
  const bool due = penaltyDue();
  bool pressed = false;
  for (size_t i = 0; i < controls.size(); ++i) {
    sky::GameObject* c = control(i);
    const BotWhen when = controls[i].when;
    if (!shown(c) || (when == BotWhen::PenaltyDue && !due) || (when == BotWhen::NoPenaltyDue && due)) {
      shownFrames_[i] = 0;
      // An offer is taken once a visit: the screen it stands on has to close first (a chest
      // screen offers three more boxes after every three, for as long as the player watches).
      if (!shown(screens_[i].get())) taken_[i] = false;
      continue;
    }
    ++shownFrames_[i];
    // A video offer is pressed where the finger reaches it (a control left over from an earlier
    // visit can lie under another).
    if (controls[i].video && (taken_[i] || !videoReady() || !onTop(engine_, *c))) continue;
    if (controls[i].worth && !controls[i].worth(engine_, controls[i])) continue;
    if (!pressed && phase_ != Phase::Dragging && shownFrames_[i] >= seconds(controls[i].wait)) {
      const glm::vec2 centre = engine_.ui().rectOf(*c).center();
      pressed = tap(centre);
      if (pressed) {
        ++presses_;
        shownFrames_[i] = 0;
        if (controls[i].video) {
          taken_[i] = true;
          ++videoPresses_;
        }
      }
    }
  }
  if (!pressed) aim();
}

#include "match/play_flow.h"

#include <algorithm>
#include <climits>

#include "base/game_enums.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_manager.h"
#include "match/ai_script.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "match/crowd_member.h"
#include "services/plugin_manager.h"

namespace {
// The point results and the lost point's delayed decision, as the session's delayed self-calls.
const sky::OpLink<GameManager> kWonUI{"WonUI"};
const sky::OpLink<GameManager> kLostUI{"LostUI"};
const sky::OpLink<GameManager> kRestartGame{"RestartGame"};

constexpr float kResultDelay = 3.0f;
constexpr float kLostRestartDelay = 4.0f;

void showInterstitial(bool levelCompleted) {
  if (!PluginManager::Instance) return;
  if (levelCompleted)
    PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  else
    PluginManager::Instance->ShowLevelFailedInterstitialAd();
}
}  // namespace

// --- from the menu

void PlayFlow::startPlay() {
  show(session_.GameUI, !GameManager::PenalityShot);
  show(BonusLevelImg, GameManager::PenalityShot);
  show(MainMenuUI, false);
  if (CameraControl::Instance) CameraControl::Instance->SetPhase(CameraPhases::Idle);
}

void PlayFlow::penaltyGame() {
  for (auto* s : {&session_.WonUIGO, &session_.LostUIGO, &session_.GameWonUI, &session_.GameOverUI, &session_.GameUI})
    show(*s, false);
  show(BonusLevelImg, true);
  removeLevel();
  GameManager::PenalityShot = true;
  buildLevel(shotsForNewPoint());
  commonPlayReset();
}

void PlayFlow::newPoint() {
  GameManager::WonTheMatch = false;
  hideResultScreens();
  show(session_.GameUI, true);
  show(BonusLevelImg, false);
  removeLevel();
  buildLevel(shotsForNewPoint());
  commonPlayReset();
  show(session_.ChestBoxesParent, false);
}

void PlayFlow::resumePoint() {
  show(session_.WonUIGO, false);
  show(session_.LostUIGO, false);
  show(session_.GameUI, !GameManager::PenalityShot);  // a penalty shows its banner, not the match's head-up display
  removeLevel();
  const SubClass* entry = session_.currentLayout();
  buildLevel(entry ? static_cast<float>(entry->ZoneNumbers.size()) : 0.0f);
  commonPlayReset();
}

void PlayFlow::removePreviousLevels() {
  GameManager::WonTheMatch = false;
  hideResultScreens();
  show(session_.PenalityWonUI, false);
  show(session_.PenalityLostUI, false);
  removeLevel();
  commonPlayReset();
}

void PlayFlow::backToMenu() {
  GameManager::WonTheMatch = false;
  for (auto* s : {&session_.WonUIGO, &session_.LostUIGO, &session_.GameWonUI, &BonusLevelImg, &session_.GameOverUI,
                  &session_.GameUI})
    show(*s, false);
  cancelPointResults();  // the point screen still due must not open over the menu
  show(session_.PenalityWonUI, false);
  show(session_.PenalityLostUI, false);
  show(session_.ChestBoxesParent, false);
  GameManager::PlayerScore = 0;
  GameManager::AIScore = 0;
  show(MainMenuUI, true);
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void PlayFlow::leavePlay() {
  if (!GameManager::Started) return;
  session_.cancelInvoke();  // the point screen due after a decided pass
  resetPlay();
  GameManager::Started = false;
  session_.engine().time().timeScale = 1.0f;
  // Left by MENU, a penalty ends as its result screens end it; otherwise the next PLAY is a penalty again.
  GameManager::PenalityShot = false;
  backToMenu();
}

void PlayFlow::endPenalty() {
  GameManager::PenalityShot = false;
  backToMenu();
}

void PlayFlow::nameTeam(std::string name) { GameManager::TeamName = std::move(name); }

bool PlayFlow::inMenu() const { return MainMenuUI && MainMenuUI->activeInHierarchy(); }

float PlayFlow::shotsForNewPoint() const {
  if (GameManager::PenalityShot)  // in 64 bits: a damaged count at the int limit must not wrap
    return static_cast<float>(
        std::max(static_cast<long long>(session_.engine().prefs().getInt(GameEnums::PENALITYSHOTSDONE)) - 1,
                 static_cast<long long>(INT_MIN)));
  const SubClass* entry = session_.currentLayout();
  return entry ? static_cast<float>(entry->ZoneNumbers.size()) : 0.0f;
}

void PlayFlow::commonPlayReset() {
  GameManager::WonTheMatch = false;
  resetPlay();
  if (CameraControl::Instance) CameraControl::Instance->Reset();
  GameManager::Charge = 0;
  session_.RefreshCharge();
}

void PlayFlow::buildLevel(float shots) { session_.StartTheLevel(shots); }

void PlayFlow::removeLevel() {
  sky::World& world = session_.world();
  GameScript* gs = GameScript::instance;
  SpawnManager* spawn = nullptr;
  if (session_.LevelInstantiated) spawn = session_.LevelInstantiated->getComponentInChildren<SpawnManager>(true);
  if (!spawn && gs) spawn = gs->spawn.get();  // the layout manager that handed over the lists
  if (spawn)
    spawn->RemovePrevious();
  else if (session_.LevelInstantiated)
    world.destroy(session_.LevelInstantiated.get());  // a level without a layout manager holds no disc

  // The controller's lists still name the old level's team-mates until the new level's first frame;
  // a reset in between must not tie the disc (which the layout manager has taken out of the old
  // level) back into a hand that is about to go.
  if (gs) {
    gs->Players.clear();
    gs->StartPoints.clear();
    gs->EndPoints.clear();
    gs->spawn = nullptr;
  }
}

void PlayFlow::hideResultScreens() {
  for (auto* s : {&session_.WonUIGO, &session_.LostUIGO, &session_.GameWonUI, &session_.GameOverUI}) show(*s, false);
}

// --- from the session

void PlayFlow::resetPlay() {
  GameManager& gm = session_;
  cancelPointResults();  // every new point (next, revive, restart, penalty) starts here
  GameManager::LastReset = gm.engine().time().time;
  GameScript* gameScript = gm.gameScript.get();
  if (gameScript) gameScript->SegmentIndex = 0;
  GameManager::GameOver = false;
  GameManager::Wonbool = false;
  show(gm.Fireworks, false);
  DiscScript* disc = gameScript ? gameScript->Disc.get() : nullptr;
  if (disc) {
    if (auto* body = disc->gameObject().getComponent<sky::RigidBody>()) body->setKinematic(true);
    disc->Dead = false;
    disc->HitWall = false;
    // A reset during a flight (the next point pressed while a pass was under way) cancels the
    // arrival below; the flight must end with it, or no later throw could start.
    disc->Flying = false;
    gm.engine().tweens().kill(disc->transform());
  }
  if (gameScript) {
    gameScript->CanAim = true;
    gameScript->StopAiming();  // a point left mid-aim (paused to the menu) leaves no curve behind
    gameScript->cancelInvoke();
  }
  GameManager::WonTheMatch = false;
  for (AIScript* ai : gm.world().findObjectsOfType<AIScript>()) ai->Reset();
  for (auto& s : gm.Spectators)
    if (s) s->Reset();
  if (gameScript) {
    for (auto& p : gameScript->Players) {
      if (!p) continue;
      p->cancelInvoke();
      p->Reset();
    }
  }
}

void PlayFlow::afterPoint(bool won) { session_.invoke(won ? kWonUI : kLostUI, kResultDelay); }

void PlayFlow::showPointWon() {
  show(GameManager::PenalityShot ? session_.PenalityWonUI : session_.WonUIGO, true);
  show(session_.GameUI, false);
  show(BonusLevelImg, false);
  showInterstitial(true);
}

void PlayFlow::showPointLost() {
  if (GameManager::AIScore >= GameManager::kWinningScore) {
    decideMatch();
  } else if (GameManager::PenalityShot) {
    show(session_.PenalityLostUI, true);
  } else {
    show(session_.LostUIGO, true);
    // A lost point's delayed decision belongs to that point: the next point's reset cancels it, or
    // run later it would decide the match while the next point's own result is still to come.
    session_.invoke(kRestartGame, kLostRestartDelay);
  }
  show(session_.GameUI, false);
  show(BonusLevelImg, false);
  showInterstitial(false);
}

void PlayFlow::decideMatch() {
  if (GameManager::PlayerScore >= GameManager::kWinningScore) {
    GameManager::WonTheMatch = true;
    session_.countWonMatch();
    clearMatch();
    show(session_.GameWonUI, true);
  } else if (GameManager::AIScore >= GameManager::kWinningScore) {
    GameManager::WonTheMatch = false;
    show(session_.GameOverUI, true);
    clearMatch();
  }
}

void PlayFlow::clearMatch() {
  GameManager& gm = session_;
  GameManager::PlayerScore = 0;
  GameManager::AIScore = 0;
  gm.showScore(gm.PlayerScoreText.get(), gm.PlayerDots, GameManager::PlayerScore);
  gm.showScore(gm.AIScoreText.get(), gm.AIDots, GameManager::AIScore);
  for (auto* ui : {&gm.WonUIGO, &gm.LostUIGO, &gm.PenalityWonUI, &gm.PenalityLostUI, &gm.GameUI}) show(*ui, false);
  GameManager::Charge = 0;
  gm.RefreshCharge();
  for (auto* strip : {&gm.ScrollPoint_1, &gm.ScrollPoint_2, &gm.ScrollPoint_3, &gm.ScrollPoint_4})
    if (*strip) (*strip)->transform().setLocalPosition({0.0f, -150.0f, 0.0f});
}

void PlayFlow::cancelPointResults() {
  for (const sky::OpLinkBase* call : {&kWonUI, &kLostUI, &kRestartGame}) session_.cancelInvoke(*call);
  session_.cancelFireworks();
}

void PlayFlow::sameGameReload() {
  removePreviousLevels();
  if (GameScript::instance) GameScript::instance->StartTheNewGame();
}

void PlayFlow::openChestBoxes() { show(session_.ChestBoxesParent, true); }

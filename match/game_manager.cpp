/*
 * Keeps the score, the clock, the shared play flags and the stored progress of a match, and pays
 * for upgrades. Won and Lost each count a point, redraw the score, pass the result to flow and
 * then slide in the new digit; the panels and the steps between points and matches are forwarded
 * to flow as well. The flags and scores are static, so other scripts such as the disc and the
 * camera read or set them without holding a reference. Levels, team and cash live in the
 * preference store and are read afresh when needed.
 */
#include "match/game_manager.h"

#include <algorithm>
#include <climits>

#include "base/game_statics.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_manager.h"
#include "match/ai_script.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "match/crowd_member.h"
#include "base/game_enums.h"
#include "base/sfx_sounds.h"
#include "base/wallet.h"
#include "services/plugin_manager.h"

namespace {
// The second fireworks sound, as a delayed self-call.
const sky::OpLink<GameManager> kPlaySound2{"PlaySound2"};
}  // namespace


float GameManager::time = 0;
double GameManager::LastReset = 0;
bool GameManager::Started = false;
bool GameManager::GameOver = false;
bool GameManager::Wonbool = false;
std::string GameManager::TeamName;
int GameManager::PlayerScore = 0;
int GameManager::AIScore = 0;
int GameManager::Charge = 0;
long long GameManager::CashPaidIn = 0;
long long GameManager::CashSpent = 0;
bool GameManager::LineVisible = false;
bool GameManager::WonTheMatch = false;
const std::array<int, 30> GameManager::CharacterUnlockType{1, 2, 1, 1, 2, 2, 1, 1, 1, 2, 1, 1, 1, 2, 2,
                                                           1, 1, 1, 1, 2, 1, 3, 3, 3, 3, 3, 3, 3, 2, 1};
// Runs parallel to CharacterUnlockType. A price above 0 stands only at entries of type 1, and
// entry 0 is the one type 1 entry with price 0; keep the two tables in step when changing either.
const std::array<int, 30> GameManager::CharacterBuyPrice{0,   0,   250, 275, 0,   0, 300, 320, 350, 0,
                                                         275, 250, 300, 0,   0,   320, 350, 320, 350, 0,
                                                         400, 0,   0,   0,   0,   0, 0,   0,   0,   420};
bool GameManager::PenalityShot = false;
bool GameManager::SecondLastPlayer = false;
int GameManager::Level = 0;

// start clears only four of these flags; the scores, Charge and the cash totals are put back here.
// A new static that changes during play needs its line here too.
void GameManager::ResetStatics() {
  time = 0;
  LastReset = 0;
  Started = GameOver = Wonbool = false;
  TeamName.clear();
  PlayerScore = AIScore = Charge = 0;
  CashPaidIn = CashSpent = 0;
  LineVisible = WonTheMatch = PenalityShot = SecondLastPlayer = false;
  Level = 0;
}
// Nothing reads this object by name: its construction during static initialisation is what hands
// ResetStatics over.
static const GameStaticsReset resetGameManager{&GameManager::ResetStatics};

namespace {

constexpr int kTeamCount = 30;    // opponent teams, indexed by "AI_DRESS"
constexpr int kShotPowerFull = 5;  // a level above this is full
constexpr int kShotPowerPrice = 50;

// The plug-in layer, reached through its static instance; skipped when absent.
void showToast(const std::string& text) {
  if (PluginManager::Instance) PluginManager::Instance->ShowToast(text);
}

// A stored sum that cannot wrap around: the wallet and the level count saturate at the int limits.
int saturatingAdd(int a, long long b) {
  return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}

}  // namespace

const sky::OpTable* GameManager::operations() const {
  static const sky::OpTable ops{
      sky::op<&GameManager::StartTheLevel>("StartTheLevel"), sky::op<&GameManager::Reset>("Reset"),
      sky::op<&GameManager::Won>("Won"),
      sky::op<&GameManager::Lost>("Lost"),
      sky::op<&GameManager::RestartGame>("RestartGame"),
      sky::op<&GameManager::NewGame>("NewGame"),
      sky::op<&GameManager::sameGameReload>("sameGameReload"),
      sky::op<&GameManager::Tryagain>("Tryagain"),
      sky::op<&GameManager::Add_Cash>("Add_Cash"),
      sky::op<&GameManager::Deduct_Cash>("Deduct_Cash"),
      sky::op<&GameManager::BuyShotPower>("BuyShotPower"),
      sky::op<&GameManager::DoubleCash>("DoubleCash"),
      sky::op<&GameManager::RefreshCharge>("RefreshCharge"),
      sky::op<&GameManager::SetPrefs>("SetPrefs"),
      sky::op<&GameManager::changeDressColor>("changeDressColor"),
      sky::op<&GameManager::ScrollPoints>("ScrollPoints"),
      sky::op<&GameManager::HideNow>("HideNow"),
      sky::op<&GameManager::LostUI>("LostUI"),
      sky::op<&GameManager::WonUI>("WonUI"),
      sky::op<&GameManager::PlaySound2>("PlaySound2"),
  };
  return &ops;
}

void GameManager::awake() {
  instance = this;
  // The portrait request. The front end meets it by drawing the 1080 x 1920 reference screen
  // letterboxed to 9:16 in any window (half size by default, the desktop's own mode in full
  // screen); it never switches a desktop monitor's mode, so it need not read the value back.
  world().requestedResolution = {1080, 1920};
}

void GameManager::onDestroy() {
  // A manager that woke later may already be registered, and its pointer must survive the end of
  // this one.
  if (instance == this) instance = nullptr;
}

void GameManager::start() {
  engine().tweens().reserve(1250, 50);
  // The scores are left alone here; only the state of the play and the match result are cleared.
  GameOver = Started = Wonbool = WonTheMatch = false;
  writeEnemyName();
  writeShotPowerText(engine().prefs().getInt(GameEnums::SHOT_POWER));
}

void GameManager::update() {
  // The subtraction is done in double and narrowed afterwards, which keeps small steps exact even
  // when the engine clock is large. While Started is false, time holds its last value.
  if (Started) time = static_cast<float>(engine().time().time - LastReset);
}

const SubClass* GameManager::currentLayout() const {
  return layoutEntry(ZonesDetails, engine().prefs().getInt(GameEnums::LEVELSCOMPLETED), PlayerScore);
}

void GameManager::StartGame() {
  // The origin moves to now before Started goes up, so the clock counts from about 0. Without an
  // instance the old origin stays.
  if (instance) LastReset = instance->engine().time().time;
  Started = true;
}

void GameManager::StartTheLevel(float shots) {
  auto& prefs = engine().prefs();
  // A penalty shot uses one fixed template whatever shots says, and returns before the enemy name
  // is written.
  if (PenalityShot) {
    LevelInstantiated = world().instantiate("OpponentCount_1");
    if (slider) slider->maxValue = 1;
    if (LevelInstantiated)
      LevelInstantiated->setName(
          sky::str("OpponentCount_1-PenalityLevel ", prefs.getInt(GameEnums::PENALITYSHOTSDONE)));
    return;
  }
  // Cleared first, so that a refused count leaves null, which changeDressColor tests for, and not
  // the previous level.
  LevelInstantiated = nullptr;
  const int n = static_cast<int>(shots);
  // Accepts whole counts from 1 to 8 only: 3.0 becomes 3 and passes, while 2.5 is cut to 2, no
  // longer equals shots and is refused.
  if (static_cast<float>(n) == shots && n >= 1 && n <= 8) {
    const std::string name = sky::str("OpponentCount_", n);
    LevelInstantiated = world().instantiate(name);
    // The slider gets one step more than there are zones: 3 zones give a maximum of 4.
    if (slider) slider->maxValue = static_cast<float>(n + 1);
    if (LevelInstantiated)
      LevelInstantiated->setName(
          sky::str(name, "-Level ", saturatingAdd(prefs.getInt(GameEnums::LEVELSCOMPLETED), PlayerScore)));
  } else {
    sky::log::error(sky::str("No level template for a zone count of ", shots));
  }
  writeEnemyName();
}

void GameManager::cancelPointResults() { flow.cancelPointResults(); }

// Drops the second sound that Won scheduled, if it is still waiting; a sound already playing is
// not stopped.
void GameManager::cancelFireworks() { cancelInvoke(kPlaySound2); }

bool GameManager::resultShown() const {
  for (const auto* ui : {&WonUIGO, &LostUIGO, &PenalityWonUI, &PenalityLostUI, &GameWonUI, &GameOverUI})
    if (*ui && (*ui)->activeInHierarchy()) return true;
  return false;
}

void GameManager::Reset() { flow.resetPlay(); }

void GameManager::showScore(sky::Text* text, const std::vector<sky::Ref<sky::GameObject>>& dots, int score) {
  if (text) text->text = std::to_string(score);
  // All dots go dark first, so a lower score than before also shows correctly. Score 2 then lights
  // dots 0 and 1; a score beyond the number of dots lights them all, while the text still gives
  // the full number.
  for (auto& d : dots) show(d, false);
  for (int i = 0; i < score && i < static_cast<int>(dots.size()); ++i) show(dots[static_cast<size_t>(i)], true);
}

void GameManager::Won() {
  SFX_Sounds::PlayOnMain(world(), sky::str("REACTION GOAL ", engine().random().range(0, 4) + 1));
  sky::AudioSource* fireworksSound = nullptr;
  if (Fireworks) {
    Fireworks->setActive(true);
    fireworksSound = Fireworks->getComponent<sky::AudioSource>();
    // PlaySound2 leaves the second clip on this source, so the first one has to be put back for
    // each goal.
    if (fireworksSound) fireworksSound->clip = Fireworks1Clip;
  }
  for (auto& s : Spectators)
    if (s) s->Animate();
  if (fireworksSound) fireworksSound->play();

  // Clamping before the increment keeps the result from 1 to kWinningScore: a score already at the
  // limit drops by one and comes back to it. A penalty shot passes the clamp too but adds no
  // point.
  PlayerScore = std::clamp(PlayerScore, 0, kWinningScore - 1);
  if (!PenalityShot) ++PlayerScore;
  showScore(PlayerScoreText.get(), PlayerDots, PlayerScore);
  // The delay is the length of the first clip, so the second sound starts as the first ends;
  // without a first clip the delay is 0.
  invoke(kPlaySound2, Fireworks1Clip ? Fireworks1Clip->length : 0.0f);

  // Sets the sideways motion of a single opponent to 0, the one the tag lookup returns. The
  // script's own animator is preferred, and the one on the object is the fallback.
  if (sky::GameObject* opponent = world().findWithTag("Opponent")) {
    auto* ai = opponent->getComponent<AIScript>();
    sky::Animator* anim = ai && ai->anim ? ai->anim.get() : opponent->getComponent<sky::Animator>();
    if (anim) anim->setFloat("MoveX", 0);
  }
  Wonbool = true;
  flow.afterPoint(true);
  // Must come before the tween below, which takes the strip's position as its end point. At score
  // 2 the strip is placed at y 50; the tween then starts it at -50, the place of score 1, and
  // slides it up to 50 after the delay.
  ScrollPoints();
  if (ScrollPoint_1) {
    sky::Transform& strip = ScrollPoint_1->transform();
    engine().tweens().localMoveY(strip, strip.localPosition().y - 100, 1.0f).from().ease(sky::Ease::InOutSine).delay(1.5f);
  }
}

void GameManager::Lost() {
  // Same clamp and penalty rule as in Won, for the opponents' score.
  AIScore = std::clamp(AIScore, 0, kWinningScore - 1);
  if (!PenalityShot) ++AIScore;
  showScore(AIScoreText.get(), AIDots, AIScore);
  flow.afterPoint(false);
  // Every opponent script found dances, whereas Won touches just one opponent.
  for (AIScript* ai : world().findObjectsOfType<AIScript>()) ai->Dance();
  SFX_Sounds::PlayOnMain(world(), sky::str("REACTION GOAL MISS ", engine().random().range(0, 2) + 1));
  ScrollPoints();
  // Only this strip slides after a loss. ScrollPoint_2 shows the same score but is put straight
  // into place by ScrollPoints.
  if (ScrollPoint_4) {
    sky::Transform& strip = ScrollPoint_4->transform();
    engine().tweens().localMoveY(strip, strip.localPosition().y - 100, 1.0f).from().ease(sky::Ease::InOutSine).delay(1.5f);
  }
}

void GameManager::ScrollPoints() {
  // The digit strip of score s stands at y = 100 s - 150.
  auto place = [](int score, const sky::Ref<sky::GameObject>& a, const sky::Ref<sky::GameObject>& b) {
    // Scores outside 1 to 3, 0 included, leave the strips where they are. Within the range the
    // heights are -50, 50 and 150.
    if (score < 1 || score > 3) return;
    const glm::vec3 p(0.0f, 100.0f * static_cast<float>(score) - 150.0f, 0.0f);
    if (a) a->transform().setLocalPosition(p);
    if (b) b->transform().setLocalPosition(p);
  };
  place(PlayerScore, ScrollPoint_1, ScrollPoint_3);
  place(AIScore, ScrollPoint_2, ScrollPoint_4);
}

void GameManager::WonUI() { flow.showPointWon(); }

void GameManager::LostUI() { flow.showPointLost(); }

void GameManager::RestartGame() { flow.decideMatch(); }

void GameManager::countWonMatch() {
  auto& prefs = engine().prefs();
  // The three progress values of a won match survive or vanish together.
  sky::PrefBatch batch(prefs);
  // Saturates at the int limit, so a huge stored count cannot turn negative.
  increaseLevel = saturatingAdd(prefs.getInt(GameEnums::LEVELSCOMPLETED), kLevelsPerWin);
  prefs.setInt(GameEnums::LEVELSCOMPLETED, increaseLevel);
  ladder::countWin(prefs);
  int dress = prefs.getInt(GameEnums::AI_DRESS);
  if (dress < 0 || dress >= kTeamCount) {
    sky::log::error(sky::str("Stored AI_DRESS ", dress, " is outside 0..29; the next team is 0"));
    // Stands in for a damaged value: the increment below makes it 30, which wraps to team 0 as the
    // message says.
    dress = kTeamCount - 1;
  }
  ++dress;
  // The teams go round in a circle: 28 is followed by 29, and 29 becomes 30 and is stored as 0.
  prefs.setInt(GameEnums::AI_DRESS, dress > kTeamCount - 1 ? 0 : dress);
}

void GameManager::HideNow() { flow.clearMatch(); }

void GameManager::PlaySound2() {
  if (!Fireworks) return;
  if (auto* sound = Fireworks->getComponent<sky::AudioSource>()) {
    sound->clip = Fireworks2Clip;
    sound->play();
  }
}

void GameManager::NewGame() { flow.newPoint(); }

void GameManager::sameGameReload() { flow.sameGameReload(); }

void GameManager::Tryagain() { world().loadScene("GameScene"); }

void GameManager::writeEnemyName() {
  if (!EnemyNameText) return;
  const int dress = engine().prefs().getInt(GameEnums::AI_DRESS);
  if (dress < 0 || dress >= kTeamCount) sky::log::error(sky::str("Stored AI_DRESS ", dress, " is outside 0..29"));
  // Checked against the real length of the name list and not kTeamCount, so a shorter list gives
  // an empty label and no read past its end.
  const bool known = dress >= 0 && dress < static_cast<int>(opponentTeamNames.size());
  EnemyNameText->text = known ? opponentTeamNames[static_cast<size_t>(dress)] : std::string();
}

void GameManager::writeShotPowerText(int level) {
  // The price the purchase would ask: it counts a damaged level below 1 as 1.
  if (ShotPowerText)
    ShotPowerText->text = level > kShotPowerFull ? "Full" : std::to_string(std::max(level, 1) * kShotPowerPrice);
}

// --- wallet

void GameManager::Add_Cash(int addCash) {
  // A running total of payments, separate from the stored balance. DoubleCash does not enter it.
  CashPaidIn += addCash;
  Wallet::change(engine().prefs(), Purse::Cash, addCash);  // the balance labels hear of it
  showToast(sky::str(addCash, " Cash Added"));
}

int GameManager::Cash(const sky::PrefStore& prefs) { return Wallet::balance(prefs, Purse::Cash); }

void GameManager::Deduct_Cash(int deductCash) {
  CashSpent += deductCash;
  // Widened before the sign is changed, because negating the lowest int would overflow.
  Wallet::change(engine().prefs(), Purse::Cash, -static_cast<long long>(deductCash));
}

void GameManager::BuyShotPower() {
  auto& prefs = engine().prefs();
  int level = prefs.getInt(GameEnums::SHOT_POWER);
  if (level < 1) {  // a damaged value must not make the price negative
    sky::log::error(sky::str("Stored SHOT_POWER ", level, " is below 1; counting it as 1"));
    level = 1;
  }
  // In long long because a level of 100 million would cost 5 billion, more than an int holds.
  const long long price = static_cast<long long>(level) * kShotPowerPrice;  // a damaged huge level too
  // The cash test comes before the full-level test, so a player at full level who is short of cash
  // gets both messages.
  if (Cash(prefs) < price) {
    showToast("Not Enough Cash");
    if (level > kShotPowerFull) showToast("You Have Full Shot Power");
    return;
  }
  // Level 5 can still be bought from: it costs 250 and leads to level 6, the first one counted as
  // full. Past this test the level is 1 to 5, so the price fits the int that Deduct_Cash takes.
  if (level > kShotPowerFull) {
    showToast("You Have Full Shot Power");
    if (ShotPowerText) ShotPowerText->text = "Full";
    return;
  }
  {
    sky::PrefBatch batch(prefs);  // the charge and the new level survive or vanish together
    Deduct_Cash(static_cast<int>(price));  // at most the full level's
    prefs.setInt(GameEnums::SHOT_POWER, level + 1);
  }
  // Shows the price of the next purchase: going from level 2 to 3 costs 100 and leaves 150 on the
  // label.
  writeShotPowerText(level + 1);
  showToast("Shot Power Increased");
}

void GameManager::DoubleCash() {
  // A fixed 50 for the Shop purse; the Cash balance plays no part in it.
  Wallet::change(engine().prefs(), Purse::Shop, 50);
}

void GameManager::RefreshCharge() {
  // A Charge of 5 fills the bar and 2 gives 0.4. The cast matters, since integer division would
  // show 0 for everything below 5.
  if (FillCharge) FillCharge->fillAmount = static_cast<float>(Charge) / 5.0f;
}

void GameManager::changeDressColor() {
  // There is nobody to dress before StartTheLevel has run, or after it refused a zone count.
  if (!LevelInstantiated) return;
  auto* spawn = LevelInstantiated->getComponentInChildren<SpawnManager>(true);
  if (!spawn) return;
  for (auto& p : spawn->PlayersList)
    if (p) p->ChangeJersey();
}

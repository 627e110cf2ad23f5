/*
 * Connects the menu's buttons, switches and balance labels to the running session, the wallet and
 * the stored preferences. awake subscribes to the wallet, and onDestroy has to end that
 * subscription. The play buttons forward to the flow of GameManager::instance and skip that step
 * while there is no session. A revive can also arrive through the store: update polls a key there
 * and turns it into ResumeGame. The sound and vibration buttons write the store first, and
 * setSoundStatus then reads it back to set the volume and the icons.
 */
#include "progress/main_menu.h"

#include "base/game_statics.h"
#include "base/wallet.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "match/camera_control.h"
#include "match/game_manager.h"
#include "progress/amount_text.h"
#include "progress/balance_count_up.h"
#include "base/game_enums.h"
#include "services/admob_handler_pellmark.h"
#include "services/plugin_manager.h"

// Being static, the flag outlives a single MainMenu, so a menu created later in the same process
// still takes the resume branch in StartGame until ResetStatics clears it.
bool MainMenu::TempBool = false;
void MainMenu::ResetStatics() { TempBool = false; }
static const GameStaticsReset resetMainMenu{&MainMenu::ResetStatics};

namespace {

constexpr int kFirstRunCurrency = 2130706432;
constexpr const char* kReviveKey = "RewaredVideoFinished";

// Shows child 0 when first is true and child 1 otherwise, so a switch shows one look at a time. A
// missing object or child is skipped.
void showChildren(const sky::Ref<sky::GameObject>& go, bool first) {
  if (!go) return;
  sky::Transform& t = go->transform();
  if (t.childCount() > 0) t.child(0)->gameObject().setActive(first);
  if (t.childCount() > 1) t.child(1)->gameObject().setActive(!first);
}

// Hides every dot before lighting the first score of them, so a lower score leaves no old dots
// lit. With three dots, a score of 2 lights dots 0 and 1, and a score of 5 lights all three.
void showDots(const std::vector<sky::Ref<sky::GameObject>>& dots, int score) {
  for (auto& d : dots) show(d, false);
  for (int i = 0; i < score && i < static_cast<int>(dots.size()); ++i) show(dots[static_cast<size_t>(i)], true);
}

}  // namespace

const sky::OpTable* MainMenu::operations() const {
  static const sky::OpTable ops{
      sky::op<&MainMenu::StartGame>("StartGame"),
      sky::op<&MainMenu::PenalityGame>("PenalityGame"),
      sky::op<&MainMenu::OpenNewGame>("OpenNewGame"),
      sky::op<&MainMenu::ResumeGame>("ResumeGame"),
      sky::op<&MainMenu::removePreviousLevels>("removePreviousLevels"),
      sky::op<&MainMenu::LoosePointBtn>("LoosePointBtn"),
      sky::op<&MainMenu::Defend_WatchVideo>("Defend_WatchVideo"),
      sky::op<&MainMenu::Defend_VideoSuccess>("Defend_VideoSuccess"),
      sky::op<&MainMenu::WatchVideo_Cash>("WatchVideo_Cash"),
      sky::op<&MainMenu::WatchVideoSuccess_Coins>("WatchVideoSuccess_Coins"),
      sky::op<&MainMenu::ShowCharacters>("ShowCharacters"),
      sky::op<&MainMenu::HideCharacters>("HideCharacters"),
      sky::op<&MainMenu::ShowSettings>("ShowSettings"),
      sky::op<&MainMenu::SoundBtnClick>("SoundBtnClick"),
      sky::op<&MainMenu::VibrateBtnClick>("VibrateBtnClick"),
      sky::op<&MainMenu::ChangeTeamName>("ChangeTeamName"),
      sky::op<&MainMenu::ResetHeaderScore>("ResetHeaderScore"),
      sky::op<&MainMenu::setSoundStatus>("setSoundStatus"),
      sky::op<&MainMenu::RefreshCurrency>("RefreshCurrency"),
      sky::op<&MainMenu::CharPercentFill>("CharPercentFill"),
  };
  return &ops;
}

void MainMenu::awake() {
  instance = this;
  // The balance counts up again whenever the match wallet changes, and after every purchase in
  // the shops; a gift to the shop balance leaves it alone.
  walletSubscription_ = Wallet::listen(engine().prefs(), [this](Purse purse, long long change, int) {
    if (purse == Purse::Cash || change < 0) RefreshCurrency();
  });
}

// The wallet callback captured this, so it must be unlistened before the object goes. instance is
// cleared only if it still points here; a newer menu that has already registered itself keeps its
// place.
void MainMenu::onDestroy() {
  Wallet::unlisten(walletSubscription_);
  if (instance == this) instance = nullptr;
}

void MainMenu::start() {
  sky::PrefStore& prefs = engine().prefs();
  if (!prefs.hasKey("Level", sky::PrefKind::Int)) prefs.setInt("Level", 1);
  levelNo = prefs.getInt("Level");
  // A missing key reads as 1, so a new store enters the block. The 0 that closes it is written in
  // the same batch as the values, so the mark cannot be stored without them.
  if (prefs.getInt("FirstRun", 1) == 1) {
    sky::PrefBatch batch(prefs);
    prefs.setInt("Bought0Items", 1);
    prefs.setInt("SelectedDisc", 0);
    prefs.setInt(Wallet::key(Purse::Shop), kFirstRunCurrency);
    prefs.setInt("FirstRun", 0);
  }
  ChangeTeamName("MY TEAM");
  RefreshCurrency();
  setSoundStatus();
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void MainMenu::update() {
  if (engine().prefs().getInt(kReviveKey) == 1) ResumeGame();
}

float MainMenu::shotsForNewPoint() const {
  return GameManager::instance ? GameManager::instance->flow.shotsForNewPoint() : 0.0f;
}

void MainMenu::commonPlayReset() {
  if (GameManager::instance) GameManager::instance->flow.commonPlayReset();
}

void MainMenu::StartGame() {
  // The main camera's source: the menu's tune stops, the sound effects play on it from now on.
  if (auto* source = CameraControl::Instance ? CameraControl::Instance->gameObject().getComponent<sky::AudioSource>() : nullptr) {
    source->stop();
    source->loop = false;
  }
  GameManager::StartGame();
  if (PlayerNameText) PlayerNameText->text = GameManager::TeamName;
  if (GameManager::instance) GameManager::instance->flow.startPlay();
  // Runs after the session has started, because it copies the scores as they stand at that moment.
  ResetHeaderScore();
  // The first start in a process skips this; each later one also goes through ResumeGame, which
  // clears a waiting revive mark too.
  if (TempBool) ResumeGame();
  TempBool = true;
  if (PluginManager::Instance) PluginManager::Instance->RequestInterstitial();
  if (AdmobHandler_Pellmark::Instance) AdmobHandler_Pellmark::Instance->ShowAdaptiveBannerView();
}

void MainMenu::PenalityGame() {
  if (GameManager::instance) GameManager::instance->flow.penaltyGame();
}

void MainMenu::OpenNewGame() {
  if (GameManager::instance) GameManager::instance->flow.newPoint();
}

void MainMenu::ResumeGame() {
  // Cleared before the point is resumed; otherwise update would find 1 again on the next frame and
  // resume over and over. The mark is used up even when there is no session.
  engine().prefs().setInt(kReviveKey, 0);
  if (GameManager::instance) GameManager::instance->flow.resumePoint();
}

void MainMenu::removePreviousLevels() {
  if (GameManager::instance) GameManager::instance->flow.removePreviousLevels();
}

void MainMenu::LoosePointBtn() {
  if (GameManager::instance) GameManager::instance->flow.backToMenu();
}

void MainMenu::Defend_WatchVideo() {
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(RewardType_Pellmark::Revive);
}

void MainMenu::Defend_VideoSuccess() { ResumeGame(); }

// Only asks for the video. The 50 cash is paid separately, in WatchVideoSuccess_Coins.
void MainMenu::WatchVideo_Cash() {
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(RewardType_Pellmark::Coins);
}

void MainMenu::WatchVideoSuccess_Coins() {
  if (GameManager::instance) GameManager::instance->Add_Cash(50);
}

void MainMenu::ShowCharacters() { show(CharacterSelection, true); }

void MainMenu::HideCharacters() {
  show(CharacterSelection, false);
  if (GameManager::instance) GameManager::instance->changeDressColor();
}

void MainMenu::ShowSettings() {
  // One method both opens and closes the popup: showSettings starts false, so the first call opens
  // it and the second closes it.
  showSettings = !showSettings;
  show(SettingsPopup, showSettings);
  setSoundStatus();
}

void MainMenu::SoundBtnClick() {
  sky::PrefStore& prefs = engine().prefs();
  // Any stored value other than 0 counts as on and flips to 0. The write has to come before
  // setSoundStatus, which takes the state from the store.
  prefs.setInt(GameEnums::SOUNDSTATUS, prefs.getInt(GameEnums::SOUNDSTATUS) == 0 ? 1 : 0);
  setSoundStatus();
}

void MainMenu::VibrateBtnClick() {
  sky::PrefStore& prefs = engine().prefs();
  prefs.setInt(GameEnums::VIBRATESTATUS, prefs.getInt(GameEnums::VIBRATESTATUS) == 0 ? 1 : 0);
  setSoundStatus();
}

void MainMenu::ChangeTeamName(std::string Name) { PlayFlow::nameTeam(std::move(Name)); }

void MainMenu::ResetHeaderScore() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->PlayerScoreText) gm->PlayerScoreText->text = std::to_string(GameManager::PlayerScore);
  if (gm->AIScoreText) gm->AIScoreText->text = std::to_string(GameManager::AIScore);
  showDots(gm->AIDots, GameManager::AIScore);
  showDots(gm->PlayerDots, GameManager::PlayerScore);
}

void MainMenu::setSoundStatus() {
  const sky::PrefStore& prefs = engine().prefs();
  const bool sound = prefs.getInt(GameEnums::SOUNDSTATUS) != 0;
  const bool vibrate = prefs.getInt(GameEnums::VIBRATESTATUS) != 0;
  // Muting works on the listener, so sounds keep playing at volume 0 and are heard again once the
  // switch is back on. The vibration setting changes only its icons here.
  engine().audio().listenerVolume = sound ? 1.0f : 0.0f;
  for (auto* b : {&SoundBtn, &PauseSoundBtn}) showChildren(*b, sound);
  for (auto* b : {&VibrateBtn, &PauseVibrateBtn}) showChildren(*b, vibrate);
}

void MainMenu::RefreshCurrency() {
  // Each count starts again from 0; the one before would otherwise overwrite it.
  engine().tweens().kill(countUp_);
  countUp_ = StartBalanceCountUp(*this);
}

// Writes an amount, not a percentage: the number is formatted once and copied to each money label
// that is set.
void MainMenu::CharPercentFill(int newValue) {
  const std::string text = amountText(newValue);
  for (const sky::Ref<sky::Text>* t : {&moneyText, &moneyText1, &moneyText2})
    if (*t) (*t)->text = text;
}

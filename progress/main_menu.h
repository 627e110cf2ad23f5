// The menu layer of the game scene: first-start bookkeeping, the balance display, starting play
// (matches and the penalty game), rebuilding the level for a new, revived or penalty point, the
// way back to the menu, the menu's rewarded videos, the sound and vibration switches, and the
// roster and settings screens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui.h"

class MainMenu : public sky::Behaviour {
 public:
  // The menu screen, the head-up display, the penalty banner and the result screens are shown and
  // hidden by the session's play flow (match/play_flow.h), which holds them.
  sky::Ref<sky::Text> PlayerNameText;
  sky::Ref<sky::GameObject> CharacterSelection;
  sky::Ref<sky::GameObject> SettingsPopup;
  sky::Ref<sky::Text> moneyText;
  sky::Ref<sky::Text> moneyText1;
  sky::Ref<sky::Text> moneyText2;
  int levelNo = 1;
  static inline sky::Instance<MainMenu> instance;
  sky::Ref<sky::GameObject> SoundBtn, VibrateBtn;  // child 0 the "on" look, child 1 the "off" look
  sky::Ref<sky::GameObject> PauseSoundBtn, PauseVibrateBtn;  // the same switches on the pause panel
  static bool TempBool;                            // set by the first StartGame of the process
  static void ResetStatics();                      // see base/game_statics.h
  bool showSettings = false;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;

  void StartGame();
  void PenalityGame();
  void OpenNewGame();
  void ResumeGame();
  void removePreviousLevels();
  void LoosePointBtn();
  void Defend_WatchVideo();
  void Defend_VideoSuccess();
  void WatchVideo_Cash();
  void WatchVideoSuccess_Coins();
  void ShowCharacters();
  void HideCharacters();
  void ShowSettings();
  void SoundBtnClick();
  void VibrateBtnClick();
  void ChangeTeamName(std::string Name);
  void ResetHeaderScore();
  void setSoundStatus();
  void RefreshCurrency();
  void CharPercentFill(int newValue);

  // The shots argument of the level for a new point (PlayFlow::shotsForNewPoint); 0 without a session.
  float shotsForNewPoint() const;

 private:
  void commonPlayReset();
  sky::TweenId countUp_{};
  int walletSubscription_ = 0;
};

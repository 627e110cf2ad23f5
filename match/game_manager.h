// The match session: match-wide state read by every part of match play, the field of each play,
// scoring, the point and match results and the progress a won match writes; also the wallet.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "base/league_ladder.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "match/play_flow.h"
#include "match/sub_class.h"

class GameScript;
class SpectatorsScript;
class CameraControl;
class DiscScript;
class TrajectoryScript;

class GameManager : public sky::Behaviour {
 public:
  static constexpr int kLevelsPerWin = 3;  // a won match adds this to "levelscompleted"
  static constexpr int kWinningScore = 3;  // a match goes to three points
  sky::Ref<sky::GameObject> WonUIGO;
  sky::Ref<sky::GameObject> GameWonUI;
  sky::Ref<sky::GameObject> GameOverUI;
  sky::Ref<sky::GameObject> GameUI;
  sky::Ref<sky::GameObject> PenalityWonUI;
  sky::Ref<sky::GameObject> PenalityLostUI;
  sky::Ref<sky::GameObject> HelpNew;
  sky::Ref<sky::GameObject> AwesomeTextAnim;
  sky::Ref<sky::GameObject> LostUIGO;
  std::vector<sky::Ref<SpectatorsScript>> Spectators;  // the crowd, handed over by the scene builder
  static float time;                                   // play clock, seconds since LastReset
  static double LastReset;                             // engine time of the last start or reset
  sky::Ref<GameScript> gameScript;                     // handed over by the scene builder
  static bool Started;
  static bool GameOver;
  static bool Wonbool;
  sky::Ref<sky::GameObject> Fireworks;  // carries an audio source
  static std::string TeamName;
  std::vector<std::string> Names;
  sky::Ref<sky::Text> EnemyNameText;
  sky::Ref<sky::Text> ShotPowerText;
  sky::Ref<sky::Text> PlayerScoreText;
  std::vector<sky::Ref<sky::GameObject>> PlayerDots;
  sky::Ref<sky::Text> AIScoreText;
  std::vector<sky::Ref<sky::GameObject>> AIDots;
  const sky::AudioClip* Fireworks1Clip = nullptr;
  const sky::AudioClip* Fireworks2Clip = nullptr;
  static int PlayerScore;
  static int AIScore;
  sky::Ref<sky::Image> FillCharge;
  static int Charge;  // hammer-shot charge 0..5
  sky::Ref<sky::Slider> slider;
  sky::Ref<CameraControl> cameraMain;
  sky::Ref<DiscScript> Disc;
  sky::Ref<TrajectoryScript> Trajectory;
  static inline sky::Instance<GameManager> instance;
  static bool LineVisible;
  sky::Ref<sky::Text> LevelNumberText;
  std::vector<std::string> opponentTeamNames;  // 30 names, indexed by "AI_DRESS"
  sky::Ref<sky::GameObject> OpponentCount_1, OpponentCount_2, OpponentCount_3, OpponentCount_4;
  sky::Ref<sky::GameObject> OpponentCount_5, OpponentCount_6, OpponentCount_7, OpponentCount_8;
  sky::Ref<sky::GameObject> LevelInstantiated;
  sky::Ref<sky::GameObject> ScrollPoint_1, ScrollPoint_2, ScrollPoint_3, ScrollPoint_4;
  std::vector<std::string> Zones;  // zone template names; layout entries hold 1-based indexes
  std::vector<SubClass> ZonesDetails;
  static bool WonTheMatch;
  static const std::array<int, 30> CharacterUnlockType;
  static const std::array<int, 30> CharacterBuyPrice;
  static inline const std::array<std::string, 7>& TournamentNames = ladder::kLeagueNames;
  sky::Ref<sky::GameObject> ChestBoxesParent;
  static bool PenalityShot;
  std::vector<std::string> PenalityZones;  // goalkeeper zone template names
  static bool SecondLastPlayer;
  static constexpr int GamesInTournament = ladder::kGamesPerLeague;
  int increaseLevel = 0;
  static int Level;
  // Every amount asked to be paid into and taken out of the wallet since the program started (the
  // run's report sets them against the stored balance).
  static long long CashPaidIn, CashSpent;
  // Every static above back to its value at the start of the process (see base/game_statics.h).
  static void ResetStatics();

  // The layout entry of the current play ("levelscompleted" - 1 + PlayerScore, bounded as
  // match/sub_class.h describes), or null for an empty table.
  const SubClass* currentLayout() const;

  // The play's lifecycle: every show and hide of the play's screens goes through it.
  PlayFlow flow{*this};

  void StartTheLevel(float shots);
  static void StartGame();
  void Reset();
  void Won();
  void Lost();
  void RestartGame();
  void NewGame();
  void sameGameReload();
  void Tryagain();
  // Drops the result calls still waiting from the point that is ending (its point screen, match
  // decision and second fireworks sound), so none of them lands on the next point or the menu.
  void cancelPointResults();
  // A point, match or penalty result screen stands over the field.
  bool resultShown() const;

  // Wallet and shot power.
  // The match wallet (base/wallet.h): read through Cash, changed only through Add_Cash and Deduct_Cash.
  static int Cash(const sky::PrefStore& prefs);
  void Add_Cash(int addCash);
  void Deduct_Cash(int deductCash);
  void BuyShotPower();
  void DoubleCash();
  void RefreshCharge();
  void SetPrefs() {}
  void changeDressColor();
  // The progress a won match writes: "levelscompleted", "TOURNAMENT_GAMES" and "AI_DRESS".
  void countWonMatch();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;

 private:
  friend class PlayFlow;
  void cancelFireworks();  // the second fireworks sound still due
  void ScrollPoints();
  void HideNow();
  void LostUI();
  void WonUI();
  void PlaySound2();
  void showScore(sky::Text* text, const std::vector<sky::Ref<sky::GameObject>>& dots, int score);
  void writeShotPowerText(int level);
  void writeEnemyName();
};

// The match-won screen: the league bar fills by the quarter of this win, the star of the new game
// appears, and after the fourth game of a league the trophy animation plays, the ladder advances
// and the next league is announced. OpenChestBoxes leads on to the chest boxes, and so does MENU.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

namespace sky {
class Animator;
}

class GameWonScript : public sky::Behaviour {
 public:
  static constexpr float kBarDelay = 1.5f;
  static constexpr float kBarDuration = 2.0f;
  static constexpr float kTrophySeconds = 3.2f;

  sky::Ref<sky::Image> ScrollBar;
  sky::Ref<sky::GameObject> Star_1, Star_2, Star_3;
  sky::Ref<sky::GameObject> Trofy;  // child i is the trophy of league i + 1
  sky::Ref<sky::GameObject> trofyTint;
  sky::Ref<sky::GameObject> NewTournamentUnlocked;
  sky::Ref<sky::GameObject> NextMatch;
  sky::Ref<sky::GameObject> NewTrofy;  // child k is shown when league k opens
  sky::Ref<sky::Animator> TrofyAnimation;
  sky::Ref<sky::Text> TournamentNameText;
  float PrevbarTmp = 0;
  int tournamentLevels = 0;
  // The headline of the announcement panel (may be empty): a new league, or the top league won again.
  sky::Ref<sky::Text> AnnouncementText;

  static constexpr const char* kNewLeagueText = "NEW LEAGUE UNLOCKED!";
  static constexpr const char* kChampionText = "CHAMPIONS! DEFEND YOUR TITLE";

  void onEnable() override;
  void CharBarFill(float newValue);
  void BoomComplete();
  void Hideanim();
  void OpenChestBoxes();
  // MENU: the menu comes after the rewards the win earned. It leads through the same chest boxes,
  // prize card and unlock step as the way on (the player's own picks, and the offers of more), and
  // the unlock panel at their end offers the menu.
  void LeaveForMenu();
  const sky::OpTable* operations() const override;
};

// A play's lifecycle, in one place: from the menu into a play, the point results, the match
// decision, the next, revived or penalty point and the way back to the menu. It is the only code
// that shows and hides the play's screens (the head-up display, the penalty banner, the point,
// match, penalty and chest screens and the menu) and the only code outside the match behaviours
// that writes the match state (the GameManager statics). The session owns it; the operations the
// menu, the session and the result screens publish forward to it.
#pragma once

#include <string>

#include "engine/core/handle.h"

namespace sky {
class GameObject;
}
class GameManager;

class PlayFlow {
 public:
  explicit PlayFlow(GameManager& session) : session_(session) {}
  PlayFlow(const PlayFlow&) = delete;
  PlayFlow& operator=(const PlayFlow&) = delete;

  // The menu layer's screens the play shows and hides; the result screens and the head-up display
  // are the session's own fields. Set by the scene builder.
  sky::Ref<sky::GameObject> MainMenuUI;
  sky::Ref<sky::GameObject> BonusLevelImg;  // the penalty banner

  // From the menu.
  void startPlay();             // Play pressed: the clock runs, the play's display replaces the menu
  void penaltyGame();           // a penalty shot against the goalkeeper
  void newPoint();              // the next point (after a point or a match result)
  void resumePoint();           // the same point again (a revive, or Play after the first start)
  void removePreviousLevels();  // the field cleared, no new level built
  void backToMenu();            // the match given up, the menu shown
  void leavePlay();             // the pause panel's MENU: a running play reset and left
  void endPenalty();            // a penalty result screen's way out
  static void nameTeam(std::string name);
  void commonPlayReset();  // the tail of every new, revived or penalty point

  // From the session.
  void resetPlay();                  // the scene back to the start of a play
  void afterPoint(bool won);         // the point screen (or decision) a few seconds after a point
  void showPointWon();               // the point-won (or penalty-won) screen
  void showPointLost();              // the point-lost (or penalty-lost) screen, or the decision
  void decideMatch();                // a side at three points: the match screen
  void clearMatch();                 // both scores, the charge and the digit strips back to 0
  void cancelPointResults();         // the result calls still due from the point that is ending
  void sameGameReload();             // the current play rebuilt
  void openChestBoxes();             // the match-won screen's chests

  bool inMenu() const;  // the menu screen shows
  // The shots argument of the level for a new point: the zone count of the current layout entry,
  // or in penalty mode "PENALITYSHOTSDONE" - 1.
  float shotsForNewPoint() const;

 private:
  void removeLevel();
  void buildLevel(float shots);
  void hideResultScreens();  // the point and match screens

  GameManager& session_;
};

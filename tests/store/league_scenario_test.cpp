// A fresh install played by the autoplay bot, through every screen after each won match and the
// penalty game that falls due after the fourth, until the first league is completed.
#include "../content/content_fixture.h"
#include "autoplay/autoplay_bot.h"
#include "content/navigation.h"
#include "base/game_enums.h"
#include "store/roster.h"

namespace {

TEST(LeagueScenario, FreshInstallToTheFirstLeagueCompleted) {
  content_test::Game game(7);
  sky::Engine& e = *game.engine;
  AutoplayBot bot(e, BotSkill::Careful, 7);
  bot.setPenaltyEvery(4);
  sky::PrefStore& prefs = e.prefs();
  sky::GameObject* won = findControl(e, "GameWonUI");
  sky::GameObject* unlock = findControl(e, "CharUnlockUI");
  sky::GameObject* penaltyWon = findControl(e, "PenalityWonUI");
  sky::GameObject* penaltyLost = findControl(e, "PenalityLostUI");
  ASSERT_TRUE(won && unlock && penaltyWon && penaltyLost);

  int matchesWon = 0, cashAfterFourth = -1;
  bool onWonScreen = false, penaltyShown = false, penaltyWasWon = false, penaltyLeft = false;
  const int limit = 60 * 60 * 20;  // twenty minutes of game time
  for (int frame = 0; frame < limit && !penaltyLeft; ++frame) {
    bot.act();
    e.step();
    if (won->activeInHierarchy() && !onWonScreen) ++matchesWon;
    onWonScreen = won->activeInHierarchy();
    const bool penalty = penaltyWon->activeInHierarchy() || penaltyLost->activeInHierarchy();
    if (penalty && !penaltyShown) {
      penaltyWasWon = penaltyWon->activeInHierarchy();
      cashAfterFourth = prefs.getInt(GameEnums::GAMECASH);
    }
    penaltyLeft = penaltyShown && !penalty;
    penaltyShown = penalty;
  }
  ASSERT_TRUE(penaltyLeft) << "after " << matchesWon << " won matches";
  EXPECT_EQ(matchesWon, 4);
  EXPECT_EQ(prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 2);
  EXPECT_EQ(prefs.getInt(GameEnums::TOURNAMENT_GAMES), 0);
  // Each won match paid three chest boxes and one prize card from the pool 10..40; a won penalty 50.
  EXPECT_GE(cashAfterFourth, 4 * (10 + 15 + 16 + 10));
  EXPECT_LE(cashAfterFourth, 4 * (40 + 35 + 30 + 40));
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), cashAfterFourth + (penaltyWasWon ? 50 : 0));
  EXPECT_EQ(prefs.getInt(GameEnums::PENALITYSHOTSDONE), penaltyWasWon ? 2 : 1);
  // Four showings of the unlock panel: the first tournament character claimed before the way to
  // the penalty game was taken; the selection is untouched.
  const auto unlocked = roster::readUnlocked(prefs);
  for (int k = 1; k < roster::kCharacters; ++k) EXPECT_EQ(roster::isUnlocked(unlocked, k), k == 21) << k;
  EXPECT_EQ(prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE), 0);
  EXPECT_EQ(prefs.getInt(GameEnums::CURRENT_TOUR_CHAR), 2);
  EXPECT_EQ(prefs.getInt(GameEnums::SELECTEDCHARACTER), 1);
  // Penalty mode is over and the menu is back.
  EXPECT_FALSE(GameManager::PenalityShot);
  EXPECT_TRUE(findControl(e, "MainMenuUI")->activeInHierarchy());
}

}  // namespace

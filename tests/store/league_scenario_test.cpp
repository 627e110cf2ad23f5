// A fresh install played by the autoplay bot, through every screen after each won match, until
// the first league is completed.
#include "../content/content_fixture.h"
#include "content/autoplay_bot.h"
#include "content/navigation.h"
#include "progress/game_enums.h"
#include "store/roster.h"

namespace {

TEST(LeagueScenario, FreshInstallToTheFirstLeagueCompleted) {
  content_test::Game game(7);
  sky::Engine& e = *game.engine;
  AutoplayBot bot(e, BotSkill::Careful, 7);
  sky::PrefStore& prefs = e.prefs();
  sky::GameObject* won = findControl(e, "GameWonUI");
  sky::GameObject* unlock = findControl(e, "CharUnlockUI");
  ASSERT_TRUE(won && unlock);

  int matchesWon = 0;
  bool onWonScreen = false;
  const int limit = 60 * 60 * 20;  // twenty minutes of game time
  for (int frame = 0; frame < limit; ++frame) {
    bot.act();
    e.step();
    if (won->activeInHierarchy() && !onWonScreen) ++matchesWon;
    onWonScreen = won->activeInHierarchy();
    // Done when league 2 is open and the player has left the fourth win's last screen.
    if (prefs.getInt(GameEnums::CURRENT_TOURNAMENT) == 2 && !won->activeInHierarchy() && !unlock->activeInHierarchy())
      break;
  }
  ASSERT_EQ(prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 2) << "after " << matchesWon << " won matches";
  EXPECT_EQ(matchesWon, 4);
  EXPECT_EQ(prefs.getInt(GameEnums::TOURNAMENT_GAMES), 0);
  // Each won match paid three chest boxes and one prize card from the pool 10..40.
  const int cash = prefs.getInt(GameEnums::GAMECASH);
  EXPECT_GE(cash, 4 * (10 + 15 + 16 + 10));
  EXPECT_LE(cash, 4 * (40 + 35 + 30 + 40));
  // Four showings of the unlock panel: the first tournament character claimed.
  const auto unlocked = roster::readUnlocked(prefs);
  EXPECT_TRUE(roster::isUnlocked(unlocked, 21));
  for (int k = 1; k < roster::kCharacters; ++k) EXPECT_EQ(roster::isUnlocked(unlocked, k), k == 21) << k;
  EXPECT_EQ(prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE), 0);
  EXPECT_EQ(prefs.getInt(GameEnums::CURRENT_TOUR_CHAR), 2);
  // The bot went on to the next match: the play screen is up again.
  EXPECT_TRUE(findControl(e, "GameUI")->activeInHierarchy());
}

}  // namespace

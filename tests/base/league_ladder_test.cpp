/*
 * Checks how the stored league number and games count appear on the details, lost and won screens,
 * and how four wins lead to the next league. Both numbers live in the preferences, and the screens
 * are built by hand and wired before they are shown. For a win, winMatch() must run before the won
 * screen opens, because that screen takes the new game as already counted and animates from one
 * game earlier. Scene time is then stepped past the bar and the trophy animation, where the league
 * moves on.
 */
#include "base/league_ladder.h"

#include "progress/game_lost_script.h"
#include "progress/game_won_script.h"
#include "progress/tournament_details.h"
#include "tests/progress/screen_fixture.h"

namespace {

using screen_test::Panel;
using screen_test::Scene;
using screen_test::starsOf;
using screen_test::trophyShown;

// Works for the three screen scripts because they name these fields alike. Call it before the
// panel is shown, so the script finds its parts in place.
template <class S>
S* wire(const Panel& p) {
  auto* s = p.root->addComponent<S>();
  s->ScrollBar = p.bar;
  s->Star_1 = p.stars[0];
  s->Star_2 = p.stars[1];
  s->Star_3 = p.stars[2];
  s->Trofy = p.trophies;
  s->TournamentNameText = p.name;
  return s;
}

// The won screen with every part it drives.
struct WonScreen {
  Panel panel;
  GameWonScript* script = nullptr;
  sky::GameObject *tint = nullptr, *announce = nullptr, *next = nullptr, *fresh = nullptr;
  sky::Text* headline = nullptr;

  // Builds the children the script drives and hands them over; the panel itself is opened later by
  // the test, after the preferences and the win are set.
  explicit WonScreen(Scene& s) : panel(s.panel("GameWonUI")) {
    script = wire<GameWonScript>(panel);
    tint = &s.object("trofyTint", panel.root);
    announce = &s.object("NewTournamentUnlocked", panel.root);
    headline = s.object("Text", announce).addComponent<sky::Text>();
    fresh = &s.object("NewTrofy", announce);
    // Eight trophies, numbered 0 to 7, since the top league asks for number 7 here. They start
    // hidden so that the one the script switches on can be told apart.
    for (int k = 0; k < 8; ++k) s.object(sky::str("Trophy_", k), fresh).setActive(false);
    next = &s.object("NextMatch", panel.root);
    script->trofyTint = tint;
    script->NewTournamentUnlocked = announce;
    script->NextMatch = next;
    script->NewTrofy = fresh;
    script->AnnouncementText = headline;
    script->TrofyAnimation = s.object("TrophyAnimator", panel.root).addComponent<sky::Animator>();
  }
};

// What the match session does before it opens the won screen: count the game.
void winMatch(Scene& s) {
  // The score is a static that outlives the scene, so it is set just for RestartGame, which counts
  // the game, and cleared before the screen opens.
  GameManager::PlayerScore = 3;
  s.gm->RestartGame();
  GameManager::PlayerScore = 0;
}

TEST(LeaguePanel, DetailsAndLostScreensShowTheCount) {
  struct Case {
    int games;
    const char* stars;
    float bar;
  };
  // Each game adds a quarter to the bar and the first three add a star. The fourth has no star of
  // its own: it fills the bar to 1.0 and brings out the trophy.
  const Case cases[] = {{0, "000", 0.0f}, {1, "100", 0.25f}, {2, "110", 0.5f}, {3, "111", 0.75f}, {4, "111", 1.0f}};
  for (const Case& c : cases) {
    Scene s;
    s.prefs.setInt(GameEnums::CURRENT_TOURNAMENT, 3);
    s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, c.games);
    Panel details = s.panel("TournamentDetails"), lost = s.panel("GameLostUI");
    wire<TournamentDetails>(details);
    wire<GameLostScript>(lost);
    details.trophies->setActive(false);  // the fourth game shows it
    lost.trophies->setActive(false);
    s.show(*details.root);
    s.show(*lost.root);
    for (const Panel* p : {&details, &lost}) {
      SCOPED_TRACE(sky::str(p->root->name(), " with ", c.games, " games"));
      EXPECT_EQ(starsOf(*p), c.stars);
      EXPECT_FLOAT_EQ(p->bar->fillAmount, c.bar);
      // Leagues count from 1 and the panel's trophies from 0, so league 3 shows trophy 2.
      EXPECT_EQ(trophyShown(*p->trophies), 2);
      EXPECT_EQ(p->trophies->activeSelf(), c.games == 4);
      EXPECT_EQ(p->name->text, "UST League");
    }
    EXPECT_EQ(s.prefs.getInt(GameEnums::TOURNAMENT_GAMES), c.games);  // nothing moves
  }
}

TEST(LeaguePanel, WonScreenStartsAQuarterShortAndAnimatesTheNewGame) {
  struct Case {
    int gamesBefore;
    const char* starsAtOpen;
    const char* starsAfter;
    bool nextMatch;
  };
  // With 2 games before the win, the stored count is 3 when the screen opens, yet it opens at two
  // stars and 0.5, then moves to three stars and 0.75. After the fourth win NextMatch stays
  // hidden, because the trophy comes next.
  const Case cases[] = {{0, "000", "100", true}, {1, "100", "110", true}, {2, "110", "111", true}, {3, "111", "111", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(sky::str(c.gamesBefore, " games before the win"));
    Scene s;
    s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, c.gamesBefore);
    WonScreen won(s);
    winMatch(s);
    s.show(*won.panel.root);
    const float before = 0.25f * static_cast<float>(c.gamesBefore);
    EXPECT_EQ(starsOf(won.panel), c.starsAtOpen);
    EXPECT_FLOAT_EQ(won.panel.bar->fillAmount, before);
    s.seconds(1.45f);  // the bar waits 1.5 s
    EXPECT_FLOAT_EQ(won.panel.bar->fillAmount, before);
    EXPECT_FALSE(won.next->activeSelf());
    // 3.55 s in all, enough for the wait and for the bar to gain its quarter.
    s.seconds(2.1f);
    EXPECT_FLOAT_EQ(won.panel.bar->fillAmount, before + 0.25f);
    EXPECT_EQ(starsOf(won.panel), c.starsAfter);
    EXPECT_EQ(won.next->activeSelf(), c.nextMatch);
  }
}

TEST(LeaguePanel, FourthWinPresentsTheTrophyThenOpensTheNextLeague) {
  Scene s;
  s.prefs.setInt(GameEnums::CURRENT_TOURNAMENT, 2);
  s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, 3);
  WonScreen won(s);
  winMatch(s);
  s.show(*won.panel.root);
  EXPECT_FALSE(won.script->TrofyAnimation->enabled());
  // The bar has filled by now and the trophy animation is running; the league must not move until
  // it ends.
  s.seconds(3.6f);
  EXPECT_TRUE(won.tint->activeSelf());
  EXPECT_TRUE(won.script->TrofyAnimation->enabled());
  EXPECT_FALSE(won.next->activeSelf());
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 2);  // not before the animation ends
  // At 6.8 s the animation is over: league 2 with 4 games has become league 3 with 0.
  s.seconds(3.2f);
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 3);
  EXPECT_EQ(s.prefs.getInt(GameEnums::TOURNAMENT_GAMES), 0);
  EXPECT_FALSE(won.tint->activeSelf());
  EXPECT_FALSE(won.script->TrofyAnimation->enabled());
  EXPECT_TRUE(won.announce->activeSelf());
  // The announcement's trophy number equals the new league, 3, while the details panel below shows
  // 2 for the same league.
  EXPECT_EQ(trophyShown(*won.fresh), 3);
  EXPECT_EQ(won.headline->text, GameWonScript::kNewLeagueText);
  // The advance is decided by the stored count alone: the animation ending again advances nothing.
  won.script->Hideanim();
  // The count went back to 0 with the first advance, so the second call finds no finished league.
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 3);

  // The next league's screens start empty.
  Panel details = s.panel("TournamentDetails");
  wire<TournamentDetails>(details);
  s.show(*details.root);
  EXPECT_EQ(details.name->text, "UST League");
  EXPECT_EQ(starsOf(details), "000");
  EXPECT_FLOAT_EQ(details.bar->fillAmount, 0.0f);
  EXPECT_EQ(trophyShown(*details.trophies), 2);

  // Leaving the announcement closes it and opens the chest screen.
  won.script->OpenChestBoxes();
  EXPECT_FALSE(won.announce->activeSelf());
  EXPECT_TRUE(s.chests->activeSelf());
}

// Without a new win the screen still opens one game short: a stored 2 shows one star and 0.25. It
// stays there for the full 8 s, NextMatch stays hidden and the count is untouched.
TEST(LeaguePanel, WonScreenWithoutAWonMatchNeverAnimates) {
  Scene s;
  s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, 2);
  WonScreen won(s);
  s.show(*won.panel.root);
  s.seconds(8);
  EXPECT_FLOAT_EQ(won.panel.bar->fillAmount, 0.25f);
  EXPECT_EQ(starsOf(won.panel), "100");
  EXPECT_FALSE(won.next->activeSelf());
  EXPECT_EQ(s.prefs.getInt(GameEnums::TOURNAMENT_GAMES), 2);
}

TEST(LeaguePanel, AnInterruptedAdvanceIsMadeByTheNextWin) {
  // The game closed during the trophy animation: the count stayed at 4 in league 1.
  Scene s;
  s.prefs.setInt(GameEnums::CURRENT_TOURNAMENT, 1);
  s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, 4);
  WonScreen won(s);
  winMatch(s);
  s.show(*won.panel.root);
  // The overdue advance comes before the new win is counted: league 1 with 4 games becomes league
  // 2 with 0, then 1. It is already done when the screen opens, with no animation time stepped.
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 2);
  EXPECT_EQ(s.prefs.getInt(GameEnums::TOURNAMENT_GAMES), 1);
  EXPECT_EQ(won.panel.name->text, "Euro League");
  s.seconds(3.6f);
  EXPECT_EQ(starsOf(won.panel), "100");  // the win counts as game 1 of the new league
  EXPECT_TRUE(won.next->activeSelf());
  s.seconds(4);
  // 7.6 s have passed, longer than a full trophy animation takes in the fourth-win test.
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 2);  // and is not advanced twice
}

// There is no league after 7, so a fourth win there resets the count to 0 and keeps the league.
// The announcement uses the champion text and trophy 7, and the details panel goes on showing
// trophy 6.
TEST(LeaguePanel, TheTopLeagueIsKeptAsChampion) {
  Scene s;
  s.prefs.setInt(GameEnums::CURRENT_TOURNAMENT, 7);
  s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, 3);
  WonScreen won(s);
  winMatch(s);
  s.show(*won.panel.root);
  s.seconds(7);
  EXPECT_EQ(s.prefs.getInt(GameEnums::CURRENT_TOURNAMENT), 7);
  EXPECT_EQ(s.prefs.getInt(GameEnums::TOURNAMENT_GAMES), 0);
  EXPECT_EQ(trophyShown(*won.fresh), 7);
  EXPECT_EQ(won.headline->text, GameWonScript::kChampionText);
  Panel details = s.panel("TournamentDetails");
  wire<TournamentDetails>(details);
  s.show(*details.root);
  EXPECT_EQ(details.name->text, "Gold Aus League");
  EXPECT_EQ(trophyShown(*details.trophies), 6);
}

TEST(LeaguePanel, DamagedCountersShowASafeLeague) {
  struct Case {
    int league, games;
    const char* name;
    int trophy;
  };
  // A league above the range shows the last one and a league below it the first: 8 gives trophy 6,
  // 0 and -3 give trophy 0. A games count of -5 must not pull the bar below empty.
  const Case cases[] = {{8, 0, "Gold Aus League", 6}, {0, 1, "Premiere League", 0}, {-3, -5, "Premiere League", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(sky::str(c.league, "/", c.games));
    Scene s;
    // Set up before the panel opens so that the error logged for the damaged value is caught.
    sky::log::Capture log;
    s.prefs.setInt(GameEnums::CURRENT_TOURNAMENT, c.league);
    s.prefs.setInt(GameEnums::TOURNAMENT_GAMES, c.games);
    Panel lost = s.panel("GameLostUI");
    wire<GameLostScript>(lost);
    s.show(*lost.root);
    EXPECT_EQ(lost.name->text, c.name);
    EXPECT_EQ(trophyShown(*lost.trophies), c.trophy);
    EXPECT_GE(lost.bar->fillAmount, 0.0f);
    EXPECT_GE(log.errorCount(), 1);
  }
}

}  // namespace

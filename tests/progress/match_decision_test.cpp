/*
 * Plays out the end of a match through GameManager::RestartGame and checks what it writes to the
 * prefs and shows on screen. Scores go in through static GameManager members and progress through
 * the scene's PrefStore. A decided match sets the scores back to 0, so each pass of a loop has to
 * set up its win again. The last test covers StartTheLevel, which turns the stored AI_DRESS into
 * the opponent's name.
 */
#include "../match/match_fixture.h"

namespace {

using match_test::MatchScene;

class MatchDecisionTest : public ::testing::Test {
 protected:
  MatchScene scene;
  // Has to stay below scene: members are initialised in declaration order, and this reference is
  // taken from scene's engine.
  sky::PrefStore& prefs = scene.engine.prefs();
  void SetUp() override { scene.engine.steps(2); }
};

TEST_F(MatchDecisionTest, WonMatchWritesTheProgressOfAWin) {
  struct Case {
    int dress, dressAfter;
  };
  // The team index moves on by one per win and wraps after 29: 0 becomes 1, 28 becomes 29, 29
  // becomes 0.
  for (const Case& c : {Case{0, 1}, Case{28, 29}, Case{29, 0}}) {
    prefs.setInt(GameEnums::LEVELSCOMPLETED, 4);
    prefs.setInt(GameEnums::TOURNAMENT_GAMES, 1);
    prefs.setInt(GameEnums::AI_DRESS, c.dress);
    GameManager::PlayerScore = 3;
    GameManager::AIScore = 2;
    GameManager::Charge = 3;
    scene.gm->RestartGame();
    EXPECT_TRUE(GameManager::WonTheMatch);
    EXPECT_EQ(prefs.getInt(GameEnums::LEVELSCOMPLETED), 7);
    EXPECT_EQ(scene.gm->increaseLevel, 7);
    EXPECT_EQ(prefs.getInt(GameEnums::TOURNAMENT_GAMES), 2);
    EXPECT_EQ(prefs.getInt(GameEnums::AI_DRESS), c.dressAfter) << c.dress;
    EXPECT_EQ(GameManager::PlayerScore, 0);
    EXPECT_EQ(GameManager::AIScore, 0);
    EXPECT_EQ(GameManager::Charge, 0);
    EXPECT_TRUE(scene.gm->GameWonUI->activeSelf());
    EXPECT_FLOAT_EQ(scene.gm->ScrollPoint_2->transform().localPosition().y, -150);
    // Hidden again so that the next pass can't succeed on a screen left open by this one.
    scene.gm->GameWonUI->setActive(false);
  }
}

TEST_F(MatchDecisionTest, LostOrUndecidedMatchWritesNothing) {
  const auto before = prefs.keys();
  std::vector<int> values;
  for (auto& k : before) values.push_back(prefs.getInt(k));

  // At 2-1 neither side has three points, so the call must leave scores and screens alone.
  GameManager::PlayerScore = 2;
  GameManager::AIScore = 1;
  scene.gm->RestartGame();
  EXPECT_FALSE(scene.gm->GameOverUI->activeSelf());
  EXPECT_FALSE(scene.gm->GameWonUI->activeSelf());
  EXPECT_EQ(GameManager::PlayerScore, 2) << "nothing happens below three points";

  GameManager::AIScore = 3;
  scene.gm->RestartGame();
  EXPECT_FALSE(GameManager::WonTheMatch);
  EXPECT_TRUE(scene.gm->GameOverUI->activeSelf());
  EXPECT_EQ(GameManager::PlayerScore, 0);
  EXPECT_EQ(GameManager::AIScore, 0);
  // Compares the keys as well as the values, so a loss that adds a new pref is caught too.
  ASSERT_EQ(prefs.keys(), before);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(prefs.getInt(before[i]), values[i]) << before[i];
}

TEST_F(MatchDecisionTest, DamagedTeamIndexStartsTheCycleAgain) {
  sky::log::Capture log;
  for (int bad : {99, -4}) {
    prefs.setInt(GameEnums::AI_DRESS, bad);
    GameManager::PlayerScore = 3;
    scene.gm->RestartGame();
    EXPECT_EQ(prefs.getInt(GameEnums::AI_DRESS), 0) << bad;
  }
  // Checked once after both passes, so it proves a log entry for at least one of the two bad
  // values.
  EXPECT_TRUE(log.contains("AI_DRESS"));
}

TEST_F(MatchDecisionTest, OpponentNameFollowsTheTeamIndex) {
  sky::log::Capture log;
  prefs.setInt(GameEnums::AI_DRESS, 0);
  scene.gm->StartTheLevel(2);
  EXPECT_EQ(scene.gm->EnemyNameText->text, "Team 0");
  // The label still holds "Team 0" here, so this also catches a stale name being kept for an index
  // out of range.
  prefs.setInt(GameEnums::AI_DRESS, 99);
  scene.gm->StartTheLevel(2);
  EXPECT_EQ(scene.gm->EnemyNameText->text, "");
  EXPECT_TRUE(log.contains("AI_DRESS 99"));
}

}  // namespace

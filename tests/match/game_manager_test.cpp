/*
 * Checks how a match session picks the level for a play, counts points, shows result screens and
 * returns to a fresh play. The tests set the static score and mode fields and the stored counts,
 * call the session directly, then move the engine forward and read back names, texts and active
 * flags. Result screens and match decisions arrive by delayed calls, so a test has to run game
 * time past the delay before it looks for them. The scores are static and outlive a single call,
 * so a test sets them just before the call that reads them.
 */
#include <climits>

#include "match_fixture.h"
#include "progress/main_menu.h"

namespace {

using match_test::MatchScene;

// GoogleTest builds a new fixture object for each test, and the MatchScene constructor resets the
// game statics, so no score or flag leaks from one test to the next. SetUp leaves a level built
// and play started.
class SessionTest : public ::testing::Test {
 protected:
  MatchScene scene;
  void SetUp() override { scene.play(); }
  // Gives an empty string when no level is built, so a comparison fails cleanly instead of
  // dereferencing an empty reference.
  std::string levelName() const { return scene.gm->LevelInstantiated ? scene.gm->LevelInstantiated->name() : ""; }
  // Next play through the session's own operations (the menu does the same with OpenNewGame).
  void nextPlay() {
    // Needs a built level, as the reference is used unchecked. The old level is removed and a
    // frame run before the new game begins, and the two closing steps give the new level its
    // frames, as play() does at the start.
    scene.gm->LevelInstantiated->getComponent<SpawnManager>()->RemovePrevious();
    scene.engine.step();
    scene.gs->StartTheNewGame();
    GameManager::StartGame();
    scene.gm->Reset();
    scene.engine.steps(2);
  }
};

TEST_F(SessionTest, PlaysWalkTheLayoutTable) {
  // Entry k has k + 2 zones (fixture), so the template name tells the entry.
  EXPECT_EQ(levelName(), "OpponentCount_2-Level 1");
  // Score 1 moves the play from entry 0 to entry 1, which has 1 + 2 = 3 zones, and raises the
  // level number in the name from 1 to 2.
  GameManager::PlayerScore = 1;  // the player's team scored
  nextPlay();
  EXPECT_EQ(levelName(), "OpponentCount_3-Level 2");
  nextPlay();  // a lost point: same score, same entry
  EXPECT_EQ(levelName(), "OpponentCount_3-Level 2");
  EXPECT_EQ(scene.engine.findObjectsOfType<SpawnManager>().size(), 1u) << "one level at a time";
}

TEST_F(SessionTest, LayoutPastTheTableCyclesThroughItsEnd) {
  sky::log::Capture log;
  // A stored count of 1 is entry 0, so 7 is entry 6, one past the last index 5, and is expected to
  // wrap to 0. With two points scored it becomes 6 + 2 = 8, and 8 mod 6 gives entry 2.
  scene.engine.prefs().setInt(GameEnums::LEVELSCOMPLETED, 7);  // entry 6 of a 6-entry table
  GameManager::PlayerScore = 0;
  ASSERT_NE(scene.gm->currentLayout(), nullptr);
  EXPECT_EQ(scene.gm->currentLayout(), &scene.gm->ZonesDetails[0]);
  GameManager::PlayerScore = 2;
  EXPECT_EQ(scene.gm->currentLayout(), &scene.gm->ZonesDetails[2]);
}

TEST_F(SessionTest, StartTheLevelPicksTheTemplateByZoneCount) {
  scene.gm->StartTheLevel(3);
  EXPECT_EQ(levelName(), "OpponentCount_3-Level 1");
  // A normal level expects zones + 1, here 3 + 1 = 4; the penalty level below expects 1.
  EXPECT_FLOAT_EQ(scene.gm->slider->maxValue, 4);
  {
    sky::log::Capture log;
    // The fixture registers templates for 1 to 8 zones, so 0 and 9 match none, and 2.5 is not a
    // whole count. All three must leave no level behind, and together log three errors.
    for (float bad : {0.0f, 9.0f, 2.5f}) {
      scene.gm->StartTheLevel(bad);
      EXPECT_FALSE(scene.gm->LevelInstantiated) << bad;
    }
    EXPECT_EQ(log.errorCount(), 3);
  }
  // The penalty flag outranks the zone count passed in: 5 is asked for, yet the one-zone template
  // is built, numbered from the stored penalty count of 3.
  GameManager::PenalityShot = true;
  scene.engine.prefs().setInt(GameEnums::PENALITYSHOTSDONE, 3);
  scene.gm->StartTheLevel(5);
  EXPECT_EQ(levelName(), "OpponentCount_1-PenalityLevel 3");
  EXPECT_FLOAT_EQ(scene.gm->slider->maxValue, 1);
}

// Stored counts at the int limits (a damaged store) saturate; nothing wraps (UBSan stops on it).
TEST_F(SessionTest, CountsAtTheIntLimitsSaturate) {
  sky::log::Capture log;
  scene.engine.prefs().setInt(GameEnums::LEVELSCOMPLETED, INT_MAX);
  // The level number adds the score to the stored count, so INT_MAX + 2 would overflow; the name
  // must stop at INT_MAX.
  GameManager::PlayerScore = 2;
  scene.gm->StartTheLevel(3);
  EXPECT_EQ(levelName(), "OpponentCount_3-Level 2147483647");

  auto& menuObj = scene.engine.createObject("MainMenu");
  MainMenu* menu = menuObj.addComponent<MainMenu>();
  GameManager::PenalityShot = true;
  scene.engine.prefs().setInt(GameEnums::PENALITYSHOTSDONE, INT_MIN);
  // INT_MIN is a power of two in magnitude, so the float holds it exactly and an exact comparison
  // is sound.
  EXPECT_EQ(menu->shotsForNewPoint(), static_cast<float>(INT_MIN));
  scene.engine.destroy(&menuObj);
  scene.engine.step();
}

TEST_F(SessionTest, WonPointAtTwoShowsThePointScreenAndWaitsForTheDecision) {
  GameManager::PlayerScore = 2;
  GameManager::Charge = 2;
  scene.gm->Won();
  EXPECT_EQ(GameManager::PlayerScore, 3);
  EXPECT_EQ(scene.gm->PlayerScoreText->text, "3");
  for (auto& dot : scene.gm->PlayerDots) EXPECT_TRUE(dot->activeSelf());
  EXPECT_TRUE(GameManager::Wonbool);
  EXPECT_FLOAT_EQ(scene.gm->ScrollPoint_1->transform().localPosition().y, 50) << "the strip rises from 50 to 150";
  // 2.9 s and then 0.2 s more bracket the 3 s delay of the point screen: still hidden before it,
  // shown just after.
  scene.runFor(2.9f);
  EXPECT_FALSE(scene.gm->WonUIGO->activeSelf());
  scene.runFor(0.2f);
  EXPECT_TRUE(scene.gm->WonUIGO->activeSelf());
  EXPECT_FALSE(scene.gm->GameUI->activeSelf());
  EXPECT_FLOAT_EQ(scene.gm->ScrollPoint_1->transform().localPosition().y, 150);
  EXPECT_FLOAT_EQ(scene.gm->ScrollPoint_3->transform().localPosition().y, 150);
  EXPECT_EQ(scene.engine.prefs().getInt(GameEnums::LEVELSCOMPLETED), 1) << "decided only by RestartGame";

  GameManager::PlayerScore = 3;  // a score already at 3 never passes it
  scene.gm->Won();
  EXPECT_EQ(GameManager::PlayerScore, 3);
}

TEST_F(SessionTest, LostPointsAndTheMatchLost) {
  scene.gm->Lost();
  EXPECT_EQ(GameManager::AIScore, 1);
  EXPECT_EQ(scene.gm->AIScoreText->text, "1");
  scene.runFor(3.05f);
  EXPECT_TRUE(scene.gm->LostUIGO->activeSelf());
  // Takes the clock to about 7.1 s after the loss, past the 3 s screen delay and the decision that
  // follows it.
  scene.runFor(4.05f);  // the scheduled RestartGame decides nothing at 0-1
  EXPECT_FALSE(scene.gm->GameOverUI->activeSelf());
  EXPECT_EQ(GameManager::AIScore, 1);

  // Hidden by hand, so that finding it inactive after the next loss proves that loss did not open
  // it.
  scene.gm->LostUIGO->setActive(false);
  // The next loss makes it three and ends the match, after which the decision puts the opponent's
  // score back to 0.
  GameManager::AIScore = 2;
  scene.gm->Lost();
  scene.runFor(3.05f);
  EXPECT_FALSE(scene.gm->LostUIGO->activeSelf()) << "straight to the match decision";
  EXPECT_TRUE(scene.gm->GameOverUI->activeSelf());
  EXPECT_EQ(GameManager::AIScore, 0);
}

TEST_F(SessionTest, PenaltyResultsKeepTheScores) {
  GameManager::PenalityShot = true;
  GameManager::PlayerScore = 1;
  GameManager::AIScore = 1;
  scene.gm->Won();
  scene.gm->Lost();
  EXPECT_EQ(GameManager::PlayerScore, 1);
  EXPECT_EQ(GameManager::AIScore, 1);
  scene.runFor(3.05f);
  EXPECT_TRUE(scene.gm->PenalityWonUI->activeSelf());
  EXPECT_TRUE(scene.gm->PenalityLostUI->activeSelf());
  EXPECT_FALSE(scene.gm->WonUIGO->activeSelf());
  EXPECT_FALSE(scene.gm->LostUIGO->activeSelf());
}

TEST_F(SessionTest, ResetReturnsToTheStartOfAPlay) {
  scene.press(540);
  scene.drag(700);
  scene.release(700);
  // The fixture's animation set has only an idle state and raises no events, so the test makes the
  // release call itself.
  scene.mate(0)->ThrowDisc();
  scene.runFor(0.3f);
  // Killing the disc loses the point, which is where the opponent's score of 1 checked below comes
  // from.
  scene.disc->Kill();
  GameManager::Charge = 3;
  // Read after the kill, so the later check compares Reset against the scale it actually found.
  const float scale = scene.engine.time().timeScale;
  scene.gm->Reset();
  EXPECT_EQ(scene.gs->SegmentIndex, 0);
  EXPECT_TRUE(scene.gs->CanAim);
  EXPECT_FALSE(scene.gs->Aiming);
  EXPECT_FALSE(scene.disc->Dead);
  EXPECT_TRUE(scene.disc->gameObject().getComponent<sky::RigidBody>()->isKinematic());
  EXPECT_FALSE(GameManager::GameOver);
  EXPECT_FALSE(scene.gs->isInvoking("ShotReached"));
  EXPECT_TRUE(GameManager::Started) << "Reset keeps the play running";
  EXPECT_EQ(GameManager::Charge, 3);
  EXPECT_EQ(GameManager::AIScore, 1);
  EXPECT_FLOAT_EQ(scene.engine.time().timeScale, scale);
  scene.engine.step();
  EXPECT_TRUE(scene.disc->transform().isChildOf(*scene.mate(0)->Hand)) << "the first team-mate has it again";
}

TEST_F(SessionTest, PlayClockRunsOnlyWhileStarted) {
  scene.runFor(1.0f);
  // The extra 1/60 is the single frame play() runs after StartGame.
  EXPECT_NEAR(GameManager::time, 1.0f + 1.0f / 60, 0.02f);
  GameManager::Started = false;
  const float frozen = GameManager::time;
  scene.runFor(1.0f);
  EXPECT_FLOAT_EQ(GameManager::time, frozen);
}

// A result call belongs to its point: however the point ends, nothing it still had waiting (the
// point screen, the match decision) may show over the next point or the menu.
TEST_F(SessionTest, ResultCallsOfAnEndedPointNeverLand) {
  auto& menuObj = scene.engine.createObject("MainMenu");
  MainMenu* menu = menuObj.addComponent<MainMenu>();
  scene.engine.step();
  struct Ending {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the menu is passed
    // in, and the restart case reaches the session through its static instance.
    void (*end)(MainMenu&);
  };
  const Ending endings[] = {
      {"next point", [](MainMenu& m) { m.OpenNewGame(); }},
      {"revive", [](MainMenu& m) { m.ResumeGame(); }},
      {"restart", [](MainMenu&) { GameManager::instance->sameGameReload(); }},
      {"menu", [](MainMenu& m) { m.LoosePointBtn(); }},
  };
  enum class Pending { WonScreen, LostScreenThatDecides, DecisionAfterLostScreen };
  for (const Ending& e : endings) {
    for (Pending p : {Pending::WonScreen, Pending::LostScreenThatDecides, Pending::DecisionAfterLostScreen}) {
      SCOPED_TRACE(testing::Message() << e.name << " with pending call " << static_cast<int>(p));
      // Won() raises 2 to 3 and Lost() does the same for the opponent, so those two cases have a
      // match decision coming. The third stays at 0-1.
      GameManager::PlayerScore = p == Pending::WonScreen ? 2 : 0;
      GameManager::AIScore = p == Pending::LostScreenThatDecides ? 2 : 0;
      if (p == Pending::WonScreen) scene.gm->Won();
      else scene.gm->Lost();
      // 1 s stops before the 3 s screen call, leaving it pending; 3.05 s stops just after it, with
      // the screen up and only the decision still due.
      scene.runFor(p == Pending::DecisionAfterLostScreen ? 3.05f : 1.0f);
      e.end(*menu);
      scene.engine.steps(2);
      // Clears whatever the ending left showing, so a screen found active later can only have come
      // from a late call.
      for (auto* screen : {&scene.gm->WonUIGO, &scene.gm->LostUIGO}) (*screen)->setActive(false);
      // The next point is under way; had the old decision stayed due, a won match would open here.
      GameManager::PlayerScore = 3;
      // Longer than the 3 s screen delay plus the roughly 4 s to the decision, so a surviving call
      // would have fired by now.
      scene.runFor(8.0f);
      EXPECT_FALSE(scene.gm->WonUIGO->activeSelf());
      EXPECT_FALSE(scene.gm->LostUIGO->activeSelf());
      EXPECT_FALSE(scene.gm->GameWonUI->activeSelf());
      EXPECT_FALSE(scene.gm->GameOverUI->activeSelf());
      GameManager::PlayerScore = GameManager::AIScore = 0;
    }
  }
  scene.engine.destroy(&menuObj);
  scene.engine.step();
}

TEST_F(SessionTest, AScoredPointCelebratesWithFireworksCrowdAndSounds) {
  auto& fireworks = scene.engine.createObject("Fireworks");
  // Starts inactive, so finding it active later shows that Won() switched it on.
  fireworks.setActive(false);
  auto* bang = fireworks.addComponent<sky::AudioSource>();
  scene.gm->Fireworks = &fireworks;
  scene.gm->Fireworks1Clip = scene.engine.audio().addClip("Fireworks1", 0.6f);
  scene.gm->Fireworks2Clip = scene.engine.audio().addClip("Fireworks2", 1.0f);
  auto* fan = scene.engine.createObject("Fan").addComponent<SpectatorsScript>();
  scene.gm->Spectators.emplace_back(fan);
  auto& opponent = scene.engine.createObject("Opponent");
  opponent.setTag("Opponent");
  auto* anim = opponent.addComponent<sky::Animator>(match_test::opponentParameters());
  scene.engine.step();
  // Set away from zero first; otherwise the later check for 0 would pass without Won() doing
  // anything.
  anim->setFloat("MoveX", 1);

  scene.gm->Won();
  ASSERT_NE(scene.cameraSound->clip, nullptr);
  EXPECT_EQ(scene.cameraSound->clip->name.rfind("REACTION GOAL ", 0), 0u) << scene.cameraSound->clip->name;
  // The prefix is 14 characters long, so the search for the clip's digit starts right behind it.
  EXPECT_NE(scene.cameraSound->clip->name.find_first_of("1234", 14), std::string::npos);
  EXPECT_TRUE(fireworks.activeSelf());
  EXPECT_EQ(bang->clip, scene.gm->Fireworks1Clip);
  EXPECT_EQ(bang->playCount(), 1u);
  EXPECT_TRUE(fan->isInvoking("PlayAnimation")) << "the crowd starts jumping";
  EXPECT_EQ(anim->getFloat("MoveX"), 0.0f) << "the opponent stops shuffling";
  // Just over the first clip's 0.6 s, so the second clip has taken over and the play count has
  // gone from 1 to 2.
  scene.runFor(0.65f);  // the first clip's length
  EXPECT_EQ(bang->clip, scene.gm->Fireworks2Clip);
  EXPECT_EQ(bang->playCount(), 2u);
  scene.gm->Reset();
  EXPECT_FALSE(fireworks.activeSelf()) << "the next play starts quiet";
}

TEST_F(SessionTest, SameGameReloadRebuildsThePlayFromItsStart) {
  auto& menuObj = scene.engine.createObject("MainMenu");
  menuObj.addComponent<MainMenu>();
  scene.engine.step();
  scene.press(540);
  scene.release(540);
  scene.mate(0)->ThrowDisc();
  scene.runFor(0.3f);
  scene.disc->Kill();
  scene.runFor(3.05f);
  ASSERT_TRUE(scene.gm->LostUIGO->activeSelf());
  // This reference turns false once its object is destroyed, which lets the test tell a rebuilt
  // level from a reused one of the same name.
  const sky::Ref<sky::GameObject> oldLevel(scene.gm->LevelInstantiated.get());

  scene.gm->sameGameReload();
  EXPECT_FALSE(scene.gm->LostUIGO->activeSelf());
  EXPECT_FALSE(GameManager::Started || GameManager::GameOver || GameManager::Wonbool);
  scene.engine.steps(2);
  EXPECT_FALSE(oldLevel) << "the old level is gone";
  EXPECT_EQ(scene.engine.findObjectsOfType<SpawnManager>().size(), 1u);
  EXPECT_EQ(levelName(), "OpponentCount_2-Level 1") << "the same layout entry: the score is 0-1";
  EXPECT_EQ(GameManager::AIScore, 1) << "the score stands";
  EXPECT_FALSE(scene.disc->Dead);
  EXPECT_TRUE(scene.disc->transform().isChildOf(*scene.mate(0)->Hand));
  EXPECT_EQ(scene.gs->SegmentIndex, 0);
  scene.engine.destroy(&menuObj);
  scene.engine.step();
}

}  // namespace

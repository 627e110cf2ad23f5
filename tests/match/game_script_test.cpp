/*
 * Follows GameScript through its cycle of press, drag, release, throw event, flight and catch, on
 * a level with two segments and three team-mates. Pointer input only shapes the curve and the
 * flight time; the disc leaves when the thrower's event is raised, which the tests do by hand
 * because the fixture's animations have only an idle state. Arrival then advances SegmentIndex,
 * and aiming opens again after the catch time. The remaining tests break into this cycle with a
 * kill, a second throw, a hammer shot or bad level data. Waits made with runFor count scaled game
 * time, so slow motion lengthens them in real time.
 */
#include <cmath>

#include "match_fixture.h"

namespace {

using match_test::MatchScene;

class AimingTest : public ::testing::Test {
 protected:
  MatchScene scene;
  void SetUp() override { scene.play(); }

  // Press, drag by dx pixels (no hold frame when dx is nullopt), release, and let the thrower's
  // throw event fire.
  void aimAndThrow(float dx) {
    scene.press(540);
    scene.drag(540 + dx);
    scene.release(540 + dx);
    // The thrower of a segment is the team-mate with the same index, so the helper works for any
    // pass as long as SegmentIndex has already advanced.
    scene.mate(scene.gs->SegmentIndex)->ThrowDisc();
  }
};

TEST_F(AimingTest, LevelOfTheFirstEntryIsHandedOver) {
  ASSERT_TRUE(scene.gm->LevelInstantiated);
  EXPECT_EQ(scene.gm->LevelInstantiated->name(), "OpponentCount_2-Level 1");
  // Two zones give two segments, and one more team-mate than segments, since each pass needs a
  // receiver: Players[i] throws to Players[i + 1].
  EXPECT_EQ(scene.gs->segmentCount(), 2);
  EXPECT_EQ(scene.gs->Players.size(), 3u);
  EXPECT_FLOAT_EQ(scene.gm->slider->maxValue, 3);
  EXPECT_TRUE(scene.disc->transform().isChildOf(*scene.mate(0)->Hand)) << "the first team-mate holds the disc";
}

TEST_F(AimingTest, DragBendsTheCurveAndSetsTheFlightTime) {
  // Expected values follow from the drag as a share of 400 px, capped at 1. A drag of 200 px is
  // half, so x = -4 * 0.5 = -2 and the time is 1 + 0.5 * (2 - 1) = 1.5 s. At 600 px the cap gives
  // -4 and 2 s. The curve bends against the drag, but the time depends only on its size.
  struct Case {
    float dx, controlX, duration;
  };
  // MaxX 4, base 1 s, full bend 2 s, maxDragDistance 400.
  for (const Case& c : {Case{200, -2, 1.5f}, Case{600, -4, 2}, Case{-100, 1, 1.25f}, Case{0, 0, 1}}) {
    scene.press(540);
    scene.drag(540 + c.dx);
    EXPECT_FLOAT_EQ(scene.controlPoint->position().x, c.controlX) << c.dx;
    // Segment 0 runs from z = 1 to z = 39 in the fixture, and (1 + 39) / 2 = 20.
    EXPECT_FLOAT_EQ(scene.controlPoint->position().z, 20) << "the control point sits at the segment's middle";
    scene.release(540 + c.dx);
    EXPECT_FLOAT_EQ(scene.gs->ThrowDuration, c.duration) << c.dx;
    EXPECT_TRUE(scene.gs->CanAim && scene.gs->Aiming) << "still aiming until the throw event";
    // Another press during the throw animation is no new aim; the next hold bends again.
    scene.engine.input().pointerDown({540, 600});
    scene.engine.input().pointerUp({540, 600});
    scene.engine.steps(2);
    scene.gs->Aiming = false;  // start the next case from Ready
  }
}

TEST_F(AimingTest, SideFlagsFollowTheControlPoint) {
  scene.press(540);
  scene.drag(640);  // x = -1
  EXPECT_TRUE(GameScript::isAimingInLeftDir);
  EXPECT_FALSE(GameScript::isAimingInRightDir);
  scene.drag(440);  // x = +1
  EXPECT_TRUE(GameScript::isAimingInRightDir);
  EXPECT_FALSE(GameScript::isAimingInLeftDir);
  // Dragging back to the press point has to clear both flags; neither side may keep its value from
  // the previous frame.
  scene.drag(540);  // exactly 0
  EXPECT_FALSE(GameScript::isAimingInRightDir);
  EXPECT_FALSE(GameScript::isAimingInLeftDir);
}

TEST_F(AimingTest, QuickTapKeepsAStraightCurveButThePreviousDrag) {
  scene.gs->curDragDistance = 400;  // left over from an earlier aim
  scene.press(540);
  // The release is 360 px away, which would give 1.9 s if it were measured. Drags are read only in
  // held frames, so the curve stays straight and the old 400 px still sets the full 2 s.
  scene.release(900);  // no held frame in between
  EXPECT_FLOAT_EQ(scene.controlPoint->position().x, 0);
  EXPECT_FLOAT_EQ(scene.gs->ThrowDuration, 2);
}

TEST_F(AimingTest, TimeScaleOverAPassAndTheFinalPass) {
  auto& time = scene.engine.time();
  scene.press(540);
  EXPECT_FLOAT_EQ(time.timeScale, 0.5f);
  EXPECT_EQ(scene.cam->CameraPhase, CameraPhases::Aiming);
  scene.drag(540);
  scene.release(540);
  EXPECT_FLOAT_EQ(time.timeScale, 1);
  scene.mate(0)->ThrowDisc();
  EXPECT_TRUE(scene.disc->Flying);
  EXPECT_FALSE(scene.gs->CanAim);
  EXPECT_FLOAT_EQ(time.timeScale, 1) << "the receiver of segment 0 is not Final";
  scene.runFor(1.0f);
  // One more frame so that the arrival is handled even if the flight's last frame falls just short
  // of it.
  scene.engine.step();
  EXPECT_EQ(scene.gs->SegmentIndex, 1);
  EXPECT_FALSE(scene.disc->Flying);
  scene.runFor(0.25f);  // CatchDuration
  EXPECT_TRUE(scene.gs->CanAim);

  // The pass to the Final receiver runs at 0.2: one second of flight lasts five of real time.
  scene.press(540);
  scene.drag(540);
  scene.release(540);
  scene.mate(1)->ThrowDisc();
  EXPECT_FLOAT_EQ(time.timeScale, 0.2f);
  const double realStart = time.unscaledTime;
  while (scene.gs->SegmentIndex == 1) scene.engine.step();
  // A flight of 1 s at time scale 0.2 takes 1 / 0.2 = 5 s of unscaled time. The tolerance of two
  // frames covers the frame steps at both ends.
  EXPECT_NEAR(time.unscaledTime - realStart, 5.0, 2.0 / 60);
  EXPECT_FLOAT_EQ(time.timeScale, 1);
  EXPECT_EQ(scene.cam->CameraPhase, CameraPhases::GameOver);

  // 0.2 s after the last catch the play is won and the last thrower dances.
  EXPECT_FALSE(GameManager::Wonbool);
  scene.runFor(0.2f);
  scene.engine.step();
  EXPECT_TRUE(GameManager::GameOver);
  EXPECT_TRUE(GameManager::Wonbool);
  EXPECT_EQ(GameManager::PlayerScore, 1);
  const float dance = scene.mate(1)->anim->getFloat("Dance");
  EXPECT_GE(dance, 1);
  EXPECT_LE(dance, 19);
}

TEST_F(AimingTest, DiscFliesTheCurveAtConstantSpeed) {
  scene.press(540);
  scene.drag(740);
  scene.engine.step();
  // Copied by value, because the throw empties Points and the end of the curve is still needed
  // after the flight.
  const std::vector<glm::vec3> curve = scene.traj->Points;
  ASSERT_EQ(curve.size(), 51u);
  scene.release(740);
  scene.mate(0)->ThrowDisc();
  EXPECT_TRUE(scene.traj->Points.empty()) << "the curve is undrawn at the throw";
  EXPECT_FALSE(GameManager::LineVisible);
  scene.runFor(scene.gs->ThrowDuration);
  EXPECT_NEAR(glm::distance(scene.disc->transform().position(), curve.back()), 0.0f, 0.05f);
}

TEST_F(AimingTest, SecondThrowEventDuringAFlightIsIgnored) {
  aimAndThrow(0);
  scene.gs->ThrowDisc();
  // Just past the 1 s flight of a straight throw, so the first arrival has happened.
  scene.runFor(1.1f);
  EXPECT_EQ(scene.gs->SegmentIndex, 1) << "one flight, one segment";
}

TEST_F(AimingTest, ChargeFiveGivesAHammerShotAfterTheCatch) {
  GameManager::Charge = 5;
  for (auto& fire : {&scene.engine.createObject("Fire1"), &scene.engine.createObject("Fire2")}) {
    // The flames start switched off, so finding them on later shows that the hammer shot lit them.
    fire->setActive(false);
    scene.disc->FireEffects.emplace_back(fire);
  }
  aimAndThrow(0);
  // 1 s of flight plus 0.25 s of catch time, after which the next thrower is ready.
  scene.runFor(1.25f);
  ASSERT_EQ(scene.gs->SegmentIndex, 1);
  EXPECT_TRUE(scene.gs->CanAim);
  // The "HammerShot" animation's event lets the disc go along the lob.
  scene.mate(1)->HammerThrowDisc();
  EXPECT_EQ(GameManager::Charge, 0);
  EXPECT_FLOAT_EQ(scene.gm->FillCharge->fillAmount, 0);
  EXPECT_TRUE(scene.disc->FireEffects[0]->activeSelf());
  // This pass also goes to the Final receiver, where an ordinary throw would run at 0.2. The
  // hammer shot keeps normal speed.
  EXPECT_FLOAT_EQ(scene.engine.time().timeScale, 1);
  float top = 0;
  while (scene.disc->Flying) {
    top = std::max(top, scene.disc->transform().position().y);
    scene.engine.step();
  }
  EXPECT_NEAR(top, 1.2f + 10, 0.05f) << "both ends at 1.2: the lob tops out 10 above them";
  EXPECT_EQ(scene.gs->SegmentIndex, 2);
  scene.engine.step();
  EXPECT_FALSE(scene.disc->FireEffects[0]->activeSelf()) << "the flames last the flight";
  EXPECT_FALSE(scene.disc->FireEffects[1]->activeSelf());
}

TEST_F(AimingTest, ChargeFourLeadsToANormalAim) {
  GameManager::Charge = 4;
  aimAndThrow(0);
  scene.runFor(1.25f);
  EXPECT_TRUE(scene.gs->CanAim);
  EXPECT_FALSE(scene.disc->Flying);
  // A further second of waiting shows that the hammer shot is not merely late: a charge of 4 is
  // below the 5 it takes, and is kept.
  scene.runFor(1.0f);
  EXPECT_FALSE(scene.disc->Flying) << "no hammer shot";
  EXPECT_EQ(GameManager::Charge, 4);
}

TEST_F(AimingTest, KilledDiscLeavesTheSegmentAlone) {
  aimAndThrow(0);
  scene.runFor(0.5f);
  scene.disc->Kill();
  // Runs well past the moment the 1 s flight would have arrived. The kill must have stopped that
  // arrival, or the segment would advance for a dead disc.
  scene.runFor(1.0f);
  EXPECT_EQ(scene.gs->SegmentIndex, 0);
  EXPECT_EQ(GameManager::AIScore, 1);
  EXPECT_FALSE(scene.gs->CanAim) << "stays in flight until the reset";
  scene.gm->Reset();
  EXPECT_TRUE(scene.gs->CanAim);
  EXPECT_FALSE(scene.disc->Dead);
}

TEST_F(AimingTest, InputIsIgnoredBeforeStartAndAfterTheEnd) {
  GameManager::Started = false;
  scene.press(540);
  EXPECT_FALSE(scene.gs->Aiming);
  // Started is restored so that the second press is refused because of GameOver alone.
  GameManager::Started = true;
  GameManager::GameOver = true;
  scene.press(540);
  EXPECT_FALSE(scene.gs->Aiming);
}

TEST_F(AimingTest, BrokenLevelDataTurnsAimingOffWithOneErrorLine) {
  sky::log::Capture log;
  scene.gs->Players.resize(2);  // no receiver for segment 1
  scene.gs->SegmentIndex = 1;
  scene.press(540);
  // The fault persists over several frames but may be logged only once, not once per frame.
  scene.engine.steps(3);
  EXPECT_FALSE(scene.gs->Aiming);
  EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(AimingTest, AKillInTheLastReceiversCatchWindowScoresOnlyForTheOpponents) {
  aimAndThrow(0);
  scene.runFor(1.25f);
  aimAndThrow(0);
  while (scene.gs->SegmentIndex == 1) scene.engine.step();
  // The last receiver has caught; until the catch time has passed the play is not decided.
  EXPECT_FALSE(GameManager::GameOver);
  EXPECT_TRUE(scene.gs->isInvoking("AbleToShoot"));
  scene.disc->Kill();  // snatched from his hand
  // Longer than the 0.2 s after which the win would be declared, so a catch call that survived the
  // kill would have scored for the player by now.
  scene.runFor(0.5f);
  EXPECT_EQ(GameManager::AIScore, 1);
  EXPECT_EQ(GameManager::PlayerScore, 0);
  EXPECT_FALSE(GameManager::Wonbool);
  EXPECT_FALSE(scene.gm->isInvoking("WonUI"));
}

TEST_F(AimingTest, APressDuringTheHammerWindUpLeavesNoCurveBehind) {
  GameManager::Charge = 5;
  aimAndThrow(0);
  scene.runFor(1.25f);
  ASSERT_EQ(scene.gs->SegmentIndex, 1);
  scene.press(540);  // the thrower is winding up the hammer shot
  scene.drag(600);
  ASSERT_TRUE(GameManager::LineVisible);
  scene.mate(1)->HammerThrowDisc();
  while (scene.disc->Flying) scene.engine.step();
  // The extra frame gives the aim code a chance to draw again after landing; the curve must still
  // be gone then.
  scene.engine.step();
  EXPECT_FALSE(GameManager::LineVisible) << "the second-last team-mate may run with the disc";
  EXPECT_TRUE(scene.traj->Points.empty());
  EXPECT_FALSE(scene.traj->Draw);
}

}  // namespace

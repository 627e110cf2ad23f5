// AIScript: shuffling, running at the team-mate, catching, snatching, jumping, the goalkeeper,
// jerseys and vibration.
#include <cmath>

#include "tests/match/match_fixture.h"

using match_test::MatchScene;

namespace {

sky::Material jersey(std::string name) {
  sky::Material m;
  m.name = std::move(name);
  return m;
}

// A null animator counts as not triggered, so EXPECT_FALSE(triggered(...)) alone does not prove
// that an animator exists.
bool triggered(sky::Animator* a, const char* name) { return a && a->getTrigger(name); }

// An opponent far to the side of the team-mates' line unless placed otherwise.
AIScript* addOpponent(MatchScene& s, glm::vec3 pos, EnemyType type = EnemyType::Stationary) {
  auto& go = s.engine.createObject("Opponent");
  go.setTag("Opponent");
  go.transform().setPosition(pos);
  go.addComponent<sky::Animator>(match_test::opponentParameters());
  // The collider is a trigger, so it reports overlaps without pushing bodies apart. Tests that
  // need a longer reach widen its radius before play starts.
  auto* trigger = go.addComponent<sky::SphereCollider>();
  trigger->radius = 0.8f;
  trigger->isTrigger = true;
  auto& hand = s.engine.createObject("Hand", &go.transform());
  hand.transform().setLocalPosition({0.4f, 1.5f, 0.2f});
  auto* ai = go.addComponent<AIScript>();
  ai->enemyType = type;
  ai->Hand = &hand.transform();
  // The period of the sideways walk in seconds. The first turn comes after half of it, so at 1 s.
  ai->TimeUntilChange = 2;
  // The range TryCatch measures against. The tests for escaped jumps place the disc relative to
  // this value.
  ai->CatchRange = 2;
  return ai;
}

// The disc out of every hand, flying at pos.
void discAt(MatchScene& s, glm::vec3 pos, bool flying = true) {
  // Detach before placing: a disc still parented to a hand would be carried along when that hand
  // moves.
  s.disc->transform().setParent(nullptr);
  s.disc->transform().setPosition(pos);
  s.disc->Flying = flying;
}

float moveX(AIScript* ai) { return ai->anim->getFloat("MoveX"); }

}  // namespace

TEST(Opponents, SidewaysTurnsWhenThePlayClockPassesHalfThePeriodThenEveryPeriod) {
  MatchScene s;
  AIScript* ai = addOpponent(s, {50, 0, 20}, EnemyType::Sideways);
  ai->startMove = 1;
  s.play();
  ASSERT_EQ(moveX(ai), 1.0f);
  std::vector<float> turns;
  float last = moveX(ai);
  float x = ai->transform().position().x;
  float movedWhileFirstDirection = 0;
  // With a period of 2 the turns fall just after 1, 3 and 5 s. Stopping at 5.5 leaves room for the
  // third and ends well before a fourth at 7.
  while (GameManager::time < 5.5f) {
    s.engine.step();
    if (moveX(ai) != last) {
      turns.push_back(GameManager::time);
      last = moveX(ai);
    }
    // Overwritten each frame until the first turn is recorded, so it ends up holding the distance
    // walked up to the frame before that turn. The two-frame tolerance below absorbs the
    // difference.
    if (turns.empty()) movedWhileFirstDirection = ai->transform().position().x - x;
  }
  ASSERT_EQ(turns.size(), 3u);
  const float dt = sky::Time::kFixedStep;
  EXPECT_GT(turns[0], 1.0f);
  EXPECT_LE(turns[0], 1.0f + dt + 1e-4f);
  for (size_t i = 1; i < turns.size(); ++i) {
    EXPECT_GT(turns[i] - turns[i - 1], 2.0f - 1e-4f) << "turn " << i;
    EXPECT_LE(turns[i] - turns[i - 1], 2.0f + dt + 1e-4f) << "turn " << i;
  }
  // MoveX +1 walks to the opponent's own left (-x when it faces +z) at 1.5 units per second.
  EXPECT_NEAR(movedWhileFirstDirection, -1.5f * turns[0], 2 * 1.5f * dt);
}

TEST(Opponents, SidewaysStandsStillOnceTheDiscIsDeadOrTheTeamHasScored) {
  // Pass 0 kills the disc and pass 1 sets the won flag, each in a fresh scene, so that either
  // condition has to stop the walk by itself.
  for (int stop = 0; stop < 2; ++stop) {
    SCOPED_TRACE(stop ? "scored" : "dead");
    MatchScene s;
    AIScript* ai = addOpponent(s, {50, 0, 20}, EnemyType::Sideways);
    ai->startMove = -1;
    s.play();
    s.engine.steps(5);
    const float before = ai->transform().position().x;
    // MoveX -1 walks towards +x. Without this check the equality below would also hold for an
    // opponent that had not moved at all.
    EXPECT_GT(before, 50.0f) << "it was moving";
    (stop ? GameManager::Wonbool : s.disc->Dead) = true;
    s.engine.steps(30);
    EXPECT_EQ(ai->transform().position().x, before);
  }
}

TEST(Opponents, StartMoveOfTheSceneStaysAndADrawnOneIsKeptAcrossResets) {
  MatchScene s;
  AIScript* fixed = addOpponent(s, {50, 0, 20}, EnemyType::Sideways);
  fixed->startMove = -1;
  // startMove is left unset here, so the opponent draws its own direction, which must come out as
  // +1 or -1.
  AIScript* drawn = addOpponent(s, {60, 0, 20}, EnemyType::Sideways);
  s.play();
  const float chosen = drawn->startMove;
  EXPECT_TRUE(chosen == 1.0f || chosen == -1.0f);
  for (int i = 0; i < 3; ++i) {
    s.gm->Reset();
    EXPECT_EQ(fixed->startMove, -1.0f);
    EXPECT_EQ(moveX(fixed), -1.0f);
    EXPECT_EQ(drawn->startMove, chosen);
    EXPECT_EQ(moveX(drawn), chosen);
    // Minus half the period of 2. Counted from -1, a full period has passed once the play clock
    // exceeds 1 s, which gives the early first turn after a reset too.
    EXPECT_EQ(fixed->LastChangeTime, -1.0f);
  }
}

TEST(Opponents, RunnerWaitsForItsZoneThenRunsAtTheTeamMateAndShufflesInFrontOfHim) {
  MatchScene s;
  s.play();
  PlayerScript* mate = s.mate(1);
  const glm::vec3 m = mate->transform().position();
  AIScript* ai = addOpponent(s, m + glm::vec3(0, 0, 6), EnemyType::GoUpToPlayer);
  // The opponent was added after play(), so it gets a frame of its own before the test hands it a
  // team-mate.
  s.engine.step();
  ai->Player = mate;  // known, but the zone is off
  s.runFor(1.0f);
  EXPECT_EQ(ai->transform().position(), m + glm::vec3(0, 0, 6));

  ai->Enable(mate);
  s.runFor(1.0f);
  // It starts 6 away and runs 2 units per second for 1 s, which leaves 4.
  EXPECT_NEAR(glm::distance(ai->transform().position(), m), 4.0f, 0.05f) << "2 units per second";
  EXPECT_EQ(ai->anim->getFloat("MoveY"), 1.0f);
  // 2.5 s of running would cover 5 of the 6 units, so by now the opponent must have switched from
  // running to shuffling.
  s.runFor(1.5f);
  EXPECT_TRUE(ai->ReachedPlayer);
  const float reached = glm::distance(ai->transform().position(), m);
  EXPECT_LE(reached, AIScript::kReachDistance);
  // One frame of running covers about 0.033 units, so stopping on the first frame within reach
  // cannot overshoot by 0.05.
  EXPECT_GT(reached, AIScript::kReachDistance - 0.05f);

  const glm::vec3 before = ai->transform().position();
  s.runFor(0.5f);
  const glm::vec3 after = ai->transform().position();
  // Half a second at 1.5 units per second gives 0.75. The wide tolerance allows for the path
  // bending, because the opponent keeps turning to its team-mate as it shuffles.
  EXPECT_NEAR(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 0.75f, 0.1f) << "1.5 units per second";
  const glm::vec3 toMate = glm::normalize(m - after);
  // A dot product above 0.99 means the facing is within about 8 degrees of the direction to him.
  EXPECT_GT(glm::dot(ai->transform().forward(), toMate), 0.99f) << "it faces its team-mate";
}

// Shipped opponents stand with their origin at hand height, team-mates with theirs at the feet.
TEST(Opponents, RunnersAndTheGoalkeeperMeasureOnTheirOwnHeight) {
  constexpr float kHand = 1.2f;
  MatchScene s;
  s.play();
  PlayerScript* mate = s.mate(1);
  const glm::vec3 m = mate->transform().position();
  AIScript* ai = addOpponent(s, m + glm::vec3(0, kHand, 6), EnemyType::GoUpToPlayer);
  s.engine.step();
  ai->Enable(mate);
  s.runFor(1.0f);
  // The team-mate's origin lies 1.2 lower. Running straight at that point would pull the opponent
  // down, so its height has to stay out of the movement.
  EXPECT_FLOAT_EQ(ai->transform().position().y, m.y + kHand) << "it runs on the pitch, not into it";
  EXPECT_NEAR(ai->transform().position().z, m.z + 4.0f, 0.05f) << "2 units per second along the ground";
  s.runFor(3.0f);
  ASSERT_TRUE(ai->ReachedPlayer);
  const glm::vec3 p = ai->transform().position();
  EXPECT_FLOAT_EQ(p.y, m.y + kHand);
  // Measured on the ground only. With 1.2 of height between the origins the 3D distance is longer,
  // and a reach test on it would let the opponent come closer than the lower bound allows.
  const float reach = glm::length(glm::vec2(p.x - m.x, p.z - m.z));
  EXPECT_LE(reach, AIScript::kReachDistance);
  EXPECT_GT(reach, AIScript::kReachDistance - 0.05f);
  EXPECT_NEAR(ai->transform().forward().y, 0.0f, 1e-4f) << "it faces him upright";

  AIScript* keeper = addOpponent(s, s.mate(0)->transform().position() + glm::vec3(0, kHand, 9.9f), EnemyType::Sideways);
  keeper->isGoalKeeper = true;
  keeper->Enable(s.mate(0));
  s.engine.step();
  EXPECT_EQ(keeper->enemyType, EnemyType::GoUpToPlayer) << "9.9 along the ground";
}

TEST(Opponents, TurnOnZoneSwitchesOnTheZoneOfTheCurrentThrowerOnly) {
  MatchScene s;
  // Each zone instance gets two opponents, so the loops below show that the switch reaches all
  // children of a zone and not just the first. The template must be registered before play()
  // creates the zones.
  s.engine.registerTemplate("Guarded", [](sky::World& w) -> sky::GameObject& {
    auto& zone = w.createObject("Guarded");
    for (int i = 0; i < 2; ++i) {
      auto& o = w.createObject("Opponent", &zone.transform());
      o.setTag("Opponent");
      o.addComponent<AIScript>();
    }
    return zone;
  });
  s.gm->Zones = {"Guarded"};
  s.play();
  auto* spawn = s.engine.findObjectOfType<SpawnManager>();
  ASSERT_EQ(spawn->ZoneInstances.size(), 2u);  // the first layout entry has two zones (fixture)
  auto opponents = [&](size_t zone) { return spawn->ZoneInstances[zone]->getComponentsInChildren<AIScript>(); };
  // The camera's idle phase at the level's start switched on zone 0 for the first thrower.
  for (AIScript* ai : opponents(0)) {
    EXPECT_TRUE(ai->TurnedOn);
    EXPECT_EQ(ai->Player.get(), s.mate(0));
  }
  for (AIScript* ai : opponents(1)) EXPECT_FALSE(ai->TurnedOn);
  // Zone 1 belongs to the second thrower, so its opponents must be given mate 1 as their target.
  s.gs->SegmentIndex = 1;
  s.gs->TurnOnZone();
  for (AIScript* ai : opponents(1)) {
    EXPECT_TRUE(ai->TurnedOn);
    EXPECT_EQ(ai->Player.get(), s.mate(1));
  }
  // Index 2 lies past the two zone instances. The call must leave zone 1 with its earlier target.
  s.gs->SegmentIndex = 2;  // the last receiver's segment has no zone: nothing happens
  s.gs->TurnOnZone();
  for (AIScript* ai : opponents(1)) EXPECT_EQ(ai->Player.get(), s.mate(1));
}

TEST(Opponents, CatchesTheDiscWithinCatchDistance) {
  struct Case {
    float distance;
    bool caught;
  };
  // The limit itself still counts as a catch: 1.35 is caught and 1.36 is not. Any change to the
  // comparison or the distance shows up in one of these two cases.
  for (const Case c : {Case{1.35f, true}, Case{1.36f, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.distance);
    MatchScene s;
    // At x = 0 the offset is exact: the measured distance is c.distance to the last bit.
    AIScript* ai = addOpponent(s, {0, 0, 20});
    s.play();
    // Slow motion is set beforehand so that the check for 1.0 proves the catch restores normal
    // speed.
    s.engine.time().timeScale = 0.2f;
    discAt(s, {c.distance, 0, 20});
    // The counter adds up over the whole scene, so only the difference across the step belongs to
    // the catch.
    const auto vibrations = s.engine.audio().vibrations();
    s.engine.step();
    EXPECT_EQ(s.disc->Dead, c.caught);
    EXPECT_EQ(ai->CaughtDisc, c.caught);
    EXPECT_EQ(GameManager::GameOver, c.caught);
    EXPECT_EQ(s.engine.audio().vibrations() - vibrations, c.caught ? 1u : 0u);
    if (c.caught) {
      EXPECT_FALSE(s.disc->Flying);
      EXPECT_EQ(s.engine.time().timeScale, 1.0f);
      EXPECT_EQ(s.disc->transform().position(), ai->Hand->position());
      EXPECT_EQ(s.disc->transform().parent(), nullptr) << "only the goalkeeper holds on to it";
    }
  }
}

TEST(Opponents, OnlyTheFirstOpponentTakesTheDisc) {
  MatchScene s;
  AIScript* first = addOpponent(s, {50, 0, 20});
  AIScript* second = addOpponent(s, {51, 0, 20});
  s.play();
  // The disc is 0.5 from both opponents, so both could catch it in the same frame. Once the first
  // has it the play is over, and the second must neither take it nor add a point.
  discAt(s, {50.5f, 0, 20});
  s.engine.step();
  EXPECT_TRUE(first->CaughtDisc);
  EXPECT_FALSE(second->CaughtDisc);
  EXPECT_EQ(GameManager::AIScore, 1) << "scored once";
}

TEST(Opponents, ADeliveredDiscCannotBeTakenBack) {
  // The last receiver holds the disc and the play is scored: an opponent at his side scores nothing.
  MatchScene s;
  AIScript* ai = addOpponent(s, {50, 0, 20});
  s.play();
  // At 0.5 the disc is well within catching distance, so the finished play is the only thing that
  // holds the opponent back.
  GameManager::GameOver = true;
  discAt(s, {50.5f, 0, 20});
  s.engine.steps(3);
  EXPECT_FALSE(s.disc->Dead);
  EXPECT_FALSE(ai->CaughtDisc);
  EXPECT_EQ(GameManager::AIScore, 0);
}

TEST(Opponents, SnatchesTheDiscFromATeamMateItTouches) {
  MatchScene s;
  // Starts far from the thrower so that nothing happens until the test moves it into place.
  AIScript* ai = addOpponent(s, {50, 0, 0});
  ai->gameObject().getComponent<sky::SphereCollider>()->radius = 1.2f;  // reaches the team-mate's
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* mate = s.mate(0);
  mate->Hand->setLocalPosition({0.5f, 1.2f, 0});
  mate->Tie();
  // A walking value is set first, so the zero expected below shows that the snatch itself stops
  // the walk.
  ai->anim->setFloat("MoveX", 1);
  // Exactly 1.0 from the disc on the ground and 1.56 in 3D: no catch, only the snatch.
  ai->transform().setPosition({1.5f, 0, 0});
  const auto vibrations = s.engine.audio().vibrations();
  s.engine.step();
  EXPECT_TRUE(s.disc->Dead);
  EXPECT_TRUE(ai->CaughtDisc);
  EXPECT_EQ(moveX(ai), 0.0f);
  EXPECT_FALSE(mate->gameObject().getComponent<sky::SphereCollider>()->enabled());
  EXPECT_TRUE(triggered(mate->anim.get(), "Lose"));
  EXPECT_EQ(s.engine.audio().vibrations(), vibrations) << "a snatch does not vibrate";
}

TEST(Opponents, NoSnatchBeyondOneUnitOnTheGround) {
  MatchScene s;
  s.play();
  const glm::vec3 d = s.disc->transform().position();
  // Just outside the limit: the snatch test above succeeds at exactly 1.0 on the ground.
  AIScript* ai = addOpponent(s, {d.x + 1.05f, 0, d.z});
  s.engine.steps(3);
  EXPECT_FALSE(s.disc->Dead);
  EXPECT_FALSE(ai->CaughtDisc);
}

TEST(Opponents, JumpSideFollowsTheDiscSide) {
  struct Case {
    float dx, dz;
    const char* trigger;
  };
  // The side is the sign of the disc's x offset; a disc right above the opponent has no ground
  // direction, so the angle is not a number and the jump goes left.
  for (const Case c : {Case{0.5f, -2, "CatchR"}, Case{-0.5f, -2, "CatchL"}, Case{0.0f, -2, "CatchR"},
                       Case{0.0f, 0, "CatchL"}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
    MatchScene s;
    AIScript* ai = addOpponent(s, {50, 0, 20});
    s.play();
    discAt(s, {50 + c.dx, 1.5f, 20 + c.dz});
    // Called directly instead of through a physics step, so the disc is still exactly where it was
    // placed and the recorded offset can be compared without tolerance.
    ai->onTriggerEnter(*s.disc->gameObject().getComponent<sky::SphereCollider>());
    // Compared as strings because comparing two char pointers would compare addresses.
    const char* other = std::string(c.trigger) == "CatchR" ? "CatchL" : "CatchR";
    EXPECT_TRUE(triggered(ai->anim.get(), c.trigger));
    EXPECT_FALSE(triggered(ai->anim.get(), other));
    EXPECT_EQ(ai->hitDirectionXZ, glm::vec2(c.dx, c.dz));
  }
}

TEST(Opponents, NoJumpAtADiscThatIsNotFlying) {
  MatchScene s;
  AIScript* ai = addOpponent(s, {50, 0, 20});
  s.play();
  // The same place as the CatchR case above, so only the missing flying flag prevents the jump.
  discAt(s, {50.5f, 1.5f, 18}, false);
  ai->onTriggerEnter(*s.disc->gameObject().getComponent<sky::SphereCollider>());
  EXPECT_FALSE(triggered(ai->anim.get(), "CatchR"));
  EXPECT_FALSE(triggered(ai->anim.get(), "CatchL"));
}

// The angle is signed and runs from the first vector to the second, positive when turning from +z
// towards +x. Length does not matter, and (0.3, -0.3) lies 135 degrees, or three times 45, from
// +z.
TEST(Opponents, AngleBetweenGroundVectors) {
  EXPECT_NEAR(AIScript::CalcAngleXZ({0, 1}, {1, 0}), 1.5707963f, 1e-6f);
  EXPECT_NEAR(AIScript::CalcAngleXZ({0, 1}, {-1, 0}), -1.5707963f, 1e-6f);
  EXPECT_NEAR(AIScript::CalcAngleXZ({0, 1}, {0, 3}), 0.0f, 1e-6f);
  EXPECT_NEAR(AIScript::CalcAngleXZ({0, 1}, {0.3f, -0.3f}), 3 * 0.7853982f, 1e-5f);
  EXPECT_EQ(AIScript::CalcAngleXZ({0.1f, 0.7f}, {0.1f, 0.7f}), 0.0f) << "rounding never gives NaN";
  // A zero vector has no direction. The jump side relies on this NaN: a disc right above the
  // opponent ends in a left jump.
  EXPECT_TRUE(std::isnan(AIScript::CalcAngleXZ({0, 0}, {1, 0})));
}

TEST(Opponents, EscapedJumpChargesTheHammerShot) {
  struct Case {
    float beyondRange;
    int charge, expected;
    int vibrate;
  };
  // Charge rises by one per escape and stops at 5, so 4 becomes 5 and 5 stays. Exactly at the
  // range is no escape, and switching vibration off still leaves the charge.
  for (const Case c : {Case{0.1f, 0, 1, 1}, Case{0.1f, 4, 5, 1}, Case{0.1f, 5, 5, 1}, Case{0.0f, 2, 2, 1},
                       Case{-0.5f, 2, 2, 1}, Case{0.1f, 1, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.beyondRange << " charge " << c.charge << " vibrate " << c.vibrate);
    MatchScene s;
    s.engine.audio().addClip("football_setdown_grass", 0.4f);
    auto& praise = s.engine.createObject("Awesome");
    praise.setActive(false);
    s.gm->AwesomeTextAnim = &praise;
    s.engine.prefs().setInt(GameEnums::VIBRATESTATUS, c.vibrate);
    AIScript* ai = addOpponent(s, {50, 0, 20});
    s.play();
    GameManager::Charge = c.charge;
    // At beyondRange 0 the disc is 2.0 away on the ground but 2.5 in 3D. Since that case is no
    // escape, the range must ignore the height of 1.5.
    discAt(s, {50 + ai->CatchRange + c.beyondRange, 1.5f, 20});
    const auto vibrations = s.engine.audio().vibrations();
    ai->TryCatch();
    const bool escaped = c.beyondRange > 0;
    EXPECT_EQ(GameManager::Charge, c.expected);
    EXPECT_EQ(praise.activeSelf(), escaped);
    EXPECT_EQ(s.engine.audio().vibrations() - vibrations, escaped && c.vibrate ? 1u : 0u);
    if (escaped) {
      EXPECT_FLOAT_EQ(s.gm->FillCharge->fillAmount, c.expected / 5.0f);
    }
    // Checked outside the branch, because the landing sound plays whether or not the disc escaped.
    ASSERT_NE(s.cameraSound->clip, nullptr);
    EXPECT_EQ(s.cameraSound->clip->name, "football_setdown_grass");
  }
}

TEST(Opponents, AJumpAfterThePlayIsDecidedIsNoEscape) {
  for (bool caught : {true, false}) {
    SCOPED_TRACE(caught ? "caught by another opponent" : "delivered");
    MatchScene s;
    auto& praise = s.engine.createObject("Awesome");
    praise.setActive(false);
    s.gm->AwesomeTextAnim = &praise;
    AIScript* ai = addOpponent(s, {50, 0, 20});
    s.play();
    // Three units beyond the range would count as an escape if the disc were still in play.
    discAt(s, {50 + ai->CatchRange + 3, 1.5f, 20});
    if (caught) s.disc->Kill();
    else GameManager::GameOver = true;
    // Read after the play is decided, so that only the effect of TryCatch is compared.
    const int charge = GameManager::Charge;
    ai->TryCatch();  // the dive lands wide of a disc that is no longer in play
    EXPECT_EQ(GameManager::Charge, charge);
    EXPECT_FALSE(praise.activeSelf()) << "no \"NICE CATCH!\" for the side that lost the point";
  }
}

TEST(Opponents, JumpDivesTowardsTheDiscForHalfASecond) {
  MatchScene s;
  AIScript* ai = addOpponent(s, {50, 0, 20});
  s.play();
  discAt(s, {49, 1.5f, 20});
  ai->TryCatch();
  EXPECT_TRUE(ai->diveLeft);
  EXPECT_FALSE(ai->diveRight);
  s.engine.steps(3);
  // Each frame moves 0.05 sideways and 0.02 towards -z, so three frames lead from (50, 20) to
  // (49.85, 19.94).
  EXPECT_NEAR(ai->transform().position().x, 50 - 3 * 0.05f, 1e-4f) << "per frame, not per second";
  EXPECT_NEAR(ai->transform().position().z, 20 - 3 * 0.02f, 1e-4f);
  // Together with the three frames before, this passes the half second of the dive, so both flags
  // and movement must have ended.
  s.runFor(0.5f);
  EXPECT_FALSE(ai->diveLeft);
  const glm::vec3 stopped = ai->transform().position();
  s.engine.steps(5);
  EXPECT_EQ(ai->transform().position(), stopped);
}

TEST(Opponents, GoalkeeperWakesNearItsTeamMateHoldsTheCaughtDiscAndResetsToSideways) {
  MatchScene s;
  s.play();
  PlayerScript* mate = s.mate(0);
  const glm::vec3 m = mate->transform().position();
  AIScript* keeper = addOpponent(s, m + glm::vec3(0, 0, 20), EnemyType::Sideways);
  keeper->isGoalKeeper = true;
  keeper->startMove = 1;
  // The goalkeeper is switched on while still 20 away, which shows that being enabled does not
  // wake it: the distance does.
  keeper->Enable(mate);
  s.engine.step();
  EXPECT_EQ(keeper->enemyType, EnemyType::Sideways) << "20 away";
  keeper->transform().setPosition(m + glm::vec3(0, 0, 9.5f));
  s.engine.step();
  EXPECT_EQ(keeper->enemyType, EnemyType::GoUpToPlayer);

  // About 0.71 away in 3D, inside the catching distance of 1.35.
  discAt(s, keeper->transform().position() + glm::vec3(0.5f, 0.5f, 0));
  s.engine.step();
  ASSERT_TRUE(keeper->CaughtDisc);
  EXPECT_EQ(s.disc->transform().parent(), keeper->Hand.get());
  EXPECT_FALSE(keeper->gameObject().getComponent<sky::SphereCollider>()->enabled());
  // Moving the hand after the catch shows that the disc is really attached and was not just placed
  // there once.
  keeper->Hand->setLocalPosition({0.9f, 1.0f, 0});
  EXPECT_EQ(s.disc->transform().position(), keeper->Hand->position()) << "follows the hand";

  keeper->Reset();
  EXPECT_EQ(keeper->enemyType, EnemyType::Sideways);
  EXPECT_TRUE(keeper->gameObject().getComponent<sky::SphereCollider>()->enabled());
  // Reset returns the goalkeeper to its first place, 20 away, and to walking sideways, but leaves
  // the zone switched on.
  EXPECT_TRUE(keeper->TurnedOn);
  EXPECT_FALSE(keeper->CaughtDisc);
  EXPECT_EQ(keeper->transform().position(), m + glm::vec3(0, 0, 20));
}

TEST(Opponents, NoVibrationWhenItIsSwitchedOff) {
  MatchScene s;
  s.engine.prefs().setInt(GameEnums::VIBRATESTATUS, 0);
  AIScript* ai = addOpponent(s, {50, 0, 20});
  s.play();
  // At a distance of 1 the catch does happen, and with the setting on it would vibrate once.
  discAt(s, {51, 0, 20});
  s.engine.step();
  ASSERT_TRUE(ai->CaughtDisc);
  EXPECT_EQ(s.engine.audio().vibrations(), 0u);
}

TEST(Opponents, DanceAndResetDriveTheDanceFloat) {
  MatchScene s;
  AIScript* ai = addOpponent(s, {50, 0, 20});
  s.play();
  // The dance is drawn at random, so it is repeated: each draw must be a whole number from 1 to
  // 19, while 0 is the value Reset leaves for no dance.
  for (int i = 0; i < 50; ++i) {
    ai->Dance();
    const float v = ai->anim->getFloat("Dance");
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 19.0f);
    ASSERT_EQ(v, std::floor(v));
  }
  ai->Reset();
  EXPECT_EQ(ai->anim->getFloat("Dance"), 0.0f);
}

TEST(Opponents, WearTheJerseyOfTheStoredOpponentTeam) {
  struct Case {
    int dress, worn;
    bool corrupt;
  };
  // With 30 jerseys the valid indices are 0 to 29. Values outside, such as 99 and -3, fall back to
  // jersey 0 and are logged as corrupt, while a stored 0 gives the same jersey without a message.
  for (const Case c : {Case{7, 7, false}, Case{0, 0, false}, Case{99, 0, true}, Case{-3, 0, true}}) {
    SCOPED_TRACE(c.dress);
    MatchScene s;
    s.engine.prefs().setInt(GameEnums::AI_DRESS, c.dress);
    AIScript* ai = addOpponent(s, {50, 0, 20});
    auto& body = s.engine.createObject("Body", &ai->transform());
    ai->MaterialRenderer = body.addComponent<sky::MeshRenderer>();
    for (int i = 0; i < 30; ++i) ai->JerseyArray.push_back(jersey(sky::str("jersey_", i)));
    // Must exist before the step, since the jersey is chosen and the message logged during that
    // first frame.
    sky::log::Capture cap;
    s.engine.step();
    EXPECT_EQ(ai->MaterialRenderer->material.name, sky::str("jersey_", c.worn));
    EXPECT_EQ(cap.contains(sky::str("Corrupt AI_DRESS ", c.dress)), c.corrupt);
  }
}

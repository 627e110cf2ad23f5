// SpectatorsScript: staggered endless jumps on a score, and the way back to the resting place.
#include "tests/match/match_fixture.h"

namespace {

// A row of fans resting at height 2 with a fixed random seed, so each run draws the same delays.
// The closing step gives them the first frame in which they take their resting place, so tests can
// animate them at once.
struct Crowd {
  sky::Engine engine;
  std::vector<SpectatorsScript*> members;

  explicit Crowd(int count, uint64_t seed) {
    engine.random().setSeed(seed);
    for (int i = 0; i < count; ++i) {
      auto& go = engine.createObject(sky::str("Fan", i));
      go.transform().setPosition({static_cast<float>(i), 2.0f, 30.0f});
      auto* fan = go.addComponent<SpectatorsScript>();
      fan->JumpHeight = 0.5f;
      fan->Duration = 0.25f;
      members.push_back(fan);
    }
    engine.step();
  }
};

}  // namespace

TEST(Spectators, AnimatedTogetherTheyStartJumpingAtDifferentMomentsWithinTheMaximumDelay) {
  Crowd crowd(2, 7);
  crowd.engine.time().timeScale = 0.5f;  // the delay runs on scaled time
  const double t0 = crowd.engine.time().time;
  for (auto* fan : crowd.members) fan->Animate();
  std::vector<double> startedAt(2, -1);
  // Runs slightly past the longest delay so that even the latest fan has started. A start time of
  // -1 means the fan has not risen above 2 yet.
  while (crowd.engine.time().time - t0 < SpectatorsScript::kMaxDelay + 0.1) {
    crowd.engine.step();
    for (size_t i = 0; i < 2; ++i)
      if (startedAt[i] < 0 && crowd.members[i]->transform().position().y > 2.0f)
        startedAt[i] = crowd.engine.time().time - t0;
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(startedAt[i], crowd.members[i]->Delay, 2 * sky::Time::kFixedStep) << i;
    EXPECT_GE(crowd.members[i]->Delay, 0.0f);
    EXPECT_LE(crowd.members[i]->Delay, SpectatorsScript::kMaxDelay);
  }
  EXPECT_NE(crowd.members[0]->Delay, crowd.members[1]->Delay);
}

TEST(Spectators, JumpsUpAndDownWithoutEnd) {
  Crowd crowd(1, 1);
  SpectatorsScript* fan = crowd.members[0];
  fan->Delay = 0;
  // Starting the jump directly bypasses Animate, keeping the delay at 0.
  fan->call("PlayAnimation");
  float top = 2.0f, bottomAfterTop = 10.0f;
  for (int frame = 0; frame < 5 * 60; ++frame) {  // 5 s: ten jumps of 0.5 s
    crowd.engine.step();
    const float y = fan->transform().position().y;
    top = std::max(top, y);
    // Tracked only after the fan has come near the top. Otherwise its resting height before the
    // first jump would already count as coming back down.
    if (top > 2.45f) bottomAfterTop = std::min(bottomAfterTop, y);
  }
  EXPECT_NEAR(top, 2.5f, 1e-3);
  EXPECT_NEAR(bottomAfterTop, 2.0f, 0.02f);
  EXPECT_GT(crowd.engine.tweens().activeCount(), 0) << "still jumping";
}

TEST(Spectators, ResetPutsEveryMemberBackOnItsFirstFramePlace) {
  Crowd crowd(3, 3);
  for (auto* fan : crowd.members) fan->Animate();
  crowd.engine.steps(70);  // mid-jump for all of them
  for (auto* fan : crowd.members) fan->Reset();
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(crowd.members[i]->transform().position(), glm::vec3(static_cast<float>(i), 2.0f, 30.0f));
  // 30 frames are 0.5 s, the length of one whole jump up and down, so a jump still running would
  // show.
  crowd.engine.steps(30);
  for (auto* fan : crowd.members) EXPECT_EQ(fan->transform().position().y, 2.0f) << "the jumps stay stopped";
}

/*
 * Pins down the behaviour of the tween engine: easing curves, transform and value tweens, paths,
 * loops, delays, sequences, killing, and growth of the reserve. Most tests tick a TweenManager by
 * hand over a bare World, so time moves only when a test says so and midpoints can be worked out
 * exactly. The one on time scale runs a whole Engine instead, because scaling happens before the
 * manager is ticked. Linear easing is chosen wherever a position partway through is compared with
 * a simple fraction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"

using namespace sky;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Objects and tweens live in separate members. Members are destroyed in reverse order, so the
// manager goes before the world that holds its targets.
class TweenTest : public ::testing::Test {
 protected:
  Transform& object(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
    Transform& t = world.createObject(name).transform();
    t.setPosition(at);
    return t;
  }
  // Ticks `seconds` of scaled time in steps of `step`.
  void run(float seconds, float step = kFrame) {
    // Rounding matters because float division can land just under a whole number, and a plain cast
    // would then lose a frame: 0.3 s in steps of 0.1 must be 3 ticks.
    const int frames = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < frames; ++i) tw.update(step);
  }
  World world;
  TweenManager tw;
};

// Compares each axis on its own, so a failure names the axis that is off. The checks do not stop
// the test, and callers in loops add a SCOPED_TRACE to tell which sample failed.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Ease, CurvesByNameAtStartMiddleAndEnd) {
  struct Case {
    const char* name;
    float mid;
  };
  // The middle value tells the curves apart, since all of them share their ends. An Out curve
  // mirrors its In curve, so the two middles add up to 1, as with 0.25 and 0.75 for Quad. Back and
  // Elastic leave the 0 to 1 range on purpose, hence -0.0877 and 1.0877. InOut curves pass through
  // 0.5.
  const Case cases[] = {
      {"Linear", 0.5f},         {"InSine", 0.2928932f},  {"OutSine", 0.7071068f},   {"InOutSine", 0.5f},
      {"InQuad", 0.25f},        {"OutQuad", 0.75f},      {"InOutQuad", 0.5f},       {"InCubic", 0.125f},
      {"OutCubic", 0.875f},     {"InOutCubic", 0.5f},    {"InQuart", 0.0625f},      {"OutQuart", 0.9375f},
      {"InOutQuart", 0.5f},     {"InQuint", 0.03125f},   {"OutQuint", 0.96875f},    {"InOutQuint", 0.5f},
      {"InExpo", 0.03125f},     {"OutExpo", 0.96875f},   {"InOutExpo", 0.5f},       {"InCirc", 0.1339746f},
      {"OutCirc", 0.8660254f},  {"InOutCirc", 0.5f},     {"InBack", -0.0876975f},   {"OutBack", 1.0876975f},
      {"InOutBack", 0.5f},      {"InElastic", -0.015625f}, {"OutElastic", 1.015625f}, {"InOutElastic", 0.5f},
      {"InBounce", 0.234375f},  {"OutBounce", 0.765625f}, {"InOutBounce", 0.5f},
  };
  // A curve added to the engine without a row here fails this count.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kEaseCount)) << "every curve is in the table";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto e = parseEase(c.name);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(easeName(*e), c.name);
    // The ends are compared exactly, because a tween that finishes must land on its end value
    // without rounding error.
    EXPECT_EQ(ease(*e, 0.0f), 0.0f);
    EXPECT_EQ(ease(*e, 1.0f), 1.0f);
    EXPECT_NEAR(ease(*e, 0.5f), c.mid, 1e-5f);
  }
  // Names are case-sensitive, and an empty name matches no curve.
  EXPECT_FALSE(parseEase("inoutsine").has_value());
  EXPECT_FALSE(parseEase("").has_value());
  // In-out curves are symmetric about the middle.
  EXPECT_NEAR(ease(Ease::InOutElastic, 0.25f), 0.0119694f, 1e-5f);
  EXPECT_NEAR(ease(Ease::InOutElastic, 0.75f), 1 - 0.0119694f, 1e-5f);
}

TEST_F(TweenTest, TransformTweensMoveTheRightPropertyAtTheirMidpoint) {
  // The parent's offset of 10 makes world and local positions differ, so a tween that writes the
  // wrong one is caught.
  Transform& parent = object("parent", {10, 0, 0});
  Transform& t = world.createObject("child", &parent).transform();
  t.setLocalPosition({1, 2, 3});
  tw.setDefaultEase(Ease::Linear);

  tw.move(t, {20, 0, 0}, 1.0f);                                    // world 11,2,3 -> 20,0,0
  tw.update(0.5f);
  expectNear(t.position(), {15.5f, 1, 1.5f});
  // Killing leaves the object where it is, so the next tween starts from this midpoint: local x is
  // 15.5 - 10 = 5.5.
  tw.kill(t);

  // Local z goes from 1.5 to 5 and stands at 3.25 halfway, while x and y must keep their values.
  tw.localMoveZ(t, 5, 1.0f);                                       // only local z changes
  tw.update(0.5f);
  expectNear(t.localPosition(), {5.5f, 1, 3.25f});
  tw.kill(t);

  tw.moveX(t, 0, 1.0f);                                            // world x 15.5 -> 0
  tw.update(0.5f);
  expectNear(t.position(), {7.75f, 1, 3.25f});

  // The moveX above is not killed, so its second half plays out during this update alongside the
  // scale, without disturbing it.
  tw.scale(t, {3, 3, 1}, 1.0f);
  tw.update(0.5f);
  expectNear(t.localScale(), {2, 2, 1});

  // 350 to 10 degrees of yaw goes through 0, not round through 180.
  t.setRotation(Transform::fromEuler({0, 350, 0}));
  tw.rotate(t, Transform::fromEuler({0, 10, 0}), 1.0f);
  tw.update(0.5f);
  // The midpoint may read as just above 0 or just below 360, so the check takes the shorter
  // distance to 0.
  const float yaw = t.eulerAngles().y;
  EXPECT_NEAR(std::min(yaw, 360 - yaw), 0.0f, 1e-2f);
  tw.update(0.5f);
  EXPECT_NEAR(t.eulerAngles().y, 10.0f, 1e-2f);
}

TEST_F(TweenTest, PathRunsAtConstantSpeedAndEndsOnTheLastPoint) {
  // Legs of 3, 4 and 1 units: 8 units in 1.6 s is 5 units per second throughout.
  Transform& disc = object("disc", {0, 0, 0});
  const glm::quat turn = Transform::fromEuler({0, 30, 0});
  disc.setRotation(turn);
  // The start is not in the list: the first leg runs from the disc's own position at the origin to
  // {3, 0, 0}.
  const std::vector<glm::vec3> points{{3, 0, 0}, {3, 0, 4}, {3, 1, 4}};
  bool done = false;
  tw.path(disc, points, 1.6f).ease(Ease::Linear).onComplete([&] { done = true; });

  struct Sample {
    float at;
    glm::vec3 where;
  };
  // Times map to distance at 5 units per second. At 0.8 s the disc has covered 4 units: the whole
  // first leg of 3 and 1 unit of the second, so it is at {3, 0, 1}. At 1.5 s it has covered 7.5,
  // half of the last leg.
  const Sample samples[] = {{0.3f, {1.5f, 0, 0}}, {0.6f, {3, 0, 0}}, {0.8f, {3, 0, 1}},
                            {1.4f, {3, 0, 4}},    {1.5f, {3, 0.5f, 4}}};
  float now = 0;
  for (const Sample& s : samples) {
    run(s.at - now, 0.1f);
    now = s.at;
    SCOPED_TRACE(s.at);
    expectNear(disc.position(), s.where);
  }
  EXPECT_FALSE(done);
  run(0.1f, 0.1f);
  tw.update(0.1f);  // rounding in the clock never leaves it short of the end
  EXPECT_TRUE(done);
  EXPECT_EQ(disc.position(), points.back());
  EXPECT_FLOAT_EQ(glm::dot(disc.rotation(), turn), 1.0f) << "the path never turns its target";
}

TEST_F(TweenTest, PathStartsFromWhereTheTargetIsWhenItBegins) {
  Transform& disc = object("disc", {0, 0, 0});
  const glm::vec3 points[] = {{0, 0, 10}};
  tw.path(disc, points, 1.0f).ease(Ease::Linear).delay(0.5f);
  // The start is read when the delay ends, not when the tween is made. Half of the way from 5 to
  // 10 is 7.5; a start read too early would give 5.
  disc.setPosition({0, 0, 5});  // moved during the delay
  tw.update(0.5f);
  tw.update(0.5f);
  expectNear(disc.position(), {0, 0, 7.5f});
}

TEST_F(TweenTest, EndlessYoyoTurnsAtBothEnds) {
  Transform& fan = object("fan", {0, 0, 0});
  const TweenId id = tw.moveY(fan, 2, 1.0f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
  float lo = 10, hi = -10;
  std::vector<float> turns;  // heights where the direction changes
  // Motion begins upward, so dir starts at 1 and the first turn recorded is the one at the top.
  float prev = 0, dir = 1;
  for (int i = 0; i < 60 * 10; ++i) {
    tw.update(kFrame);
    const float y = fan.position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    const float d = y - prev;
    // A step against the current direction marks a turn. prev is the last height before it, which
    // can miss the true end by up to one frame of motion, 2 / 60 = 0.033, hence the tolerance of
    // 0.05 below.
    if (d * dir < 0) {
      turns.push_back(prev);
      dir = -dir;
    }
    prev = y;
  }
  EXPECT_TRUE(tw.isActive(id));
  EXPECT_NEAR(hi, 2.0f, 1e-3f);
  EXPECT_NEAR(lo, 0.0f, 1e-3f);
  // Ten seconds of one-second plays turn at seconds 1 to 9; the turn at 10 may or may not fall
  // inside the run.
  ASSERT_GE(turns.size(), 9u);
  for (size_t k = 0; k < turns.size(); ++k) EXPECT_NEAR(turns[k], k % 2 == 0 ? 2.0f : 0.0f, 0.05f) << k;

  // One large step that jumps over whole plays keeps the phase: 2.25 plays from the bottom.
  Transform& other = object("other", {0, 0, 0});
  tw.moveY(other, 2, 1.0f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
  tw.update(2.25f);
  // Two whole plays go up and back down to 0, and a quarter of the next one climbs to 0.5.
  EXPECT_NEAR(other.position().y, 0.5f, 1e-4f);
  tw.update(1.0f);
  // At 3.25 plays the motion is a quarter of the way down from 2, which is 1.5.
  EXPECT_NEAR(other.position().y, 1.5f, 1e-4f);
}

TEST_F(TweenTest, CountedLoopsCompleteOnceAtTheRightEnd) {
  struct Case {
    int loops;
    LoopType type;
    float endY;
  };
  // Restart ends at the target whatever the count. Yoyo ends at the target after an odd number of
  // plays and back at the start after an even one, so 2 plays give 0 and 3 give 2.
  const Case cases[] = {{1, LoopType::Restart, 2}, {3, LoopType::Restart, 2}, {2, LoopType::Yoyo, 0},
                        {3, LoopType::Yoyo, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    Transform& t = object("t", {0, 0, 0});
    int completed = 0;
    tw.moveY(t, 2, 0.5f).loops(c.loops, c.type).onComplete([&] { ++completed; });
    // Stops 0.1 s short of the last end, so a completion fired after an earlier play would be
    // noticed.
    run(0.5f * c.loops - 0.1f);
    EXPECT_EQ(completed, 0);
    run(0.2f);
    // The extra second would expose a second completion or a position that drifts after the end.
    run(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t.position().y, c.endY);
  }
}

TEST_F(TweenTest, FromTweenStartsAtTheGivenValueAndEndsAtTheCurrentOne) {
  Transform& strip = object("strip");
  strip.setLocalPosition({0, 50, 0});
  // With from(), the given value becomes the start and the present one the end, so the strip runs
  // from -50 to 50 and passes 0 at the middle of the curve.
  tw.localMoveY(strip, 50 - 100, 1.0f).ease(Ease::InOutSine).delay(1.5f).from();
  EXPECT_FLOAT_EQ(strip.localPosition().y, -50.0f) << "jumps to the start at once";
  run(1.5f);
  EXPECT_NEAR(strip.localPosition().y, -50.0f, 1e-3f) << "waits out its delay at the start";
  run(0.5f);
  EXPECT_NEAR(strip.localPosition().y, 0.0f, 1e-2f);
  run(0.6f);
  EXPECT_FLOAT_EQ(strip.localPosition().y, 50.0f);

  // Scale-from: half size back up to the present scale, z untouched.
  strip.setLocalScale({2, 2, 7});
  tw.scale(strip, {0.5f, 0.5f, 7}, 0.25f).ease(Ease::OutBack).from();
  EXPECT_EQ(strip.localScale(), glm::vec3(0.5f, 0.5f, 7));
  run(0.3f);
  // OutBack overshoots on its way, yet the end must be exactly the scale held before the tween.
  EXPECT_EQ(strip.localScale(), glm::vec3(2, 2, 7));
}

TEST(EngineTweens, DelayAndDurationStretchWithTheTimeScale) {
  for (const float scale : {1.0f, 0.5f, 0.2f}) {
    SCOPED_TRACE(scale);
    Engine engine;
    EXPECT_GE(engine.tweens().capacity(), TweenManager::kDefaultTweens);
    Transform& t = engine.createObject("t").transform();
    bool done = false;
    engine.tweens().moveY(t, 1, 1.0f).delay(1.5f).ease(Ease::Linear).onComplete([&] { done = true; });
    // The scale is set after the tween is made, so it has to act on ticks rather than on the
    // stored delay and duration.
    engine.time().timeScale = scale;
    // 1.5 s of delay and 1 s of motion in game time are 1.5 / scale and 2.5 / scale s of frames.
    const int delayFrames = static_cast<int>(std::lround(1.5f / scale / kFrame));
    const int frames = static_cast<int>(std::lround(2.5f / scale / kFrame));
    // At scale 0.5 the delay lasts 180 frames and the whole tween 300. The checks fall at frames
    // 178, 298 and 302, so two frames of slack on either side absorb clock rounding.
    engine.steps(delayFrames - 2);
    EXPECT_EQ(t.position().y, 0.0f) << "still in its delay";
    engine.steps(frames - delayFrames);
    EXPECT_FALSE(done);
    EXPECT_GT(t.position().y, 0.9f);
    engine.steps(4);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.position().y, 1.0f);
  }
}

TEST_F(TweenTest, KillStopsInPlaceWithoutCompleting) {
  Transform& hand = object("hand", {0, 0, 0});
  auto* owner = world.createObject("panel").addComponent<Component>();
  int completed = 0, steps = 0;
  tw.moveX(hand, 110, 1.0f).onComplete([&] { ++completed; });
  tw.scale(hand, {2, 2, 2}, 1.0f).onComplete([&] { ++completed; });
  // This tween lasts 2 s so that it is still playing at 1.5 s, when the component is killed below.
  tw.value(*owner, 0.0f, 1.0f, 2.0f, [&](float) { ++steps; }).onComplete([&] { ++completed; });
  run(0.5f);
  const glm::vec3 at = hand.position();
  // Proves that the hand had moved; otherwise staying in place after the kill would show nothing.
  ASSERT_GT(at.x, 0.0f);

  EXPECT_EQ(tw.kill(hand), 2) << "every tween of the object, not the other object's";
  // Taken after the hand's tweens are killed, so the later growth can come only from the panel's
  // tween.
  const int stepsBefore = steps;
  run(1.0f);
  EXPECT_EQ(hand.position(), at);
  EXPECT_GT(steps, stepsBefore) << "the panel's value tween plays on";

  EXPECT_EQ(tw.kill(*owner), 1) << "a component's own value tweens";
  const int stepsAtKill = steps;
  run(1.0f);
  EXPECT_EQ(steps, stepsAtKill);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(TweenTest, StaleIdsAreHarmless) {
  Transform& a = object("a");
  Transform& b = object("b");
  const TweenId old = tw.moveX(a, 5, 1.0f);
  EXPECT_TRUE(tw.kill(old));
  // The recycled slot now belongs to a new tween; the old id must not reach it.
  const Tweener fresh = tw.moveX(b, 5, 1.0f).ease(Ease::Linear);
  // The index is reused, so an index alone cannot tell the old tween from the new one.
  EXPECT_EQ(fresh.id().index, old.index);
  EXPECT_FALSE(tw.isActive(old));
  EXPECT_FALSE(tw.kill(old));
  // Settings made through the old id must be dropped. If the delay of 100 reached the new tween, b
  // would still be at 0 below instead of 2.5.
  Tweener(&tw, old).delay(100).onComplete([] { FAIL(); });
  EXPECT_TRUE(tw.isActive(fresh));
  tw.update(0.5f);
  EXPECT_NEAR(b.position().x, 2.5f, 1e-4f);
}

TEST_F(TweenTest, ValueTweensDeliverTheirLastValueExactly) {
  std::vector<float> floats;
  std::vector<int> ints;
  int completed = 0;
  size_t stepsAtEnd = 0;
  tw.value(0.1f, 0.7f, 0.5f, [&](float v) { floats.push_back(v); }).onComplete([&] {
    ++completed;
    // Completion comes after the final step, so the count taken here already includes it and must
    // not grow later.
    stepsAtEnd = floats.size();
  });
  tw.valueInt(0, 1234, 2.0f, [&](int v) { ints.push_back(v); }).ease(Ease::Linear);
  // Above 16,777,216 neighbouring floats are 2 apart, so 20,000,003 cannot be held in one; the
  // value arrives only if the tween calculates more precisely. Both integer tweens fill the same
  // list, so this result is searched for, while the 2 s tween supplies the last entry.
  tw.valueInt(20'000'000, 20'000'003, 0.1f, [&](int v) { ints.push_back(v); });  // beyond float precision
  run(3.0f);
  ASSERT_FALSE(floats.empty());
  EXPECT_EQ(floats.back(), 0.7f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(floats.size(), stepsAtEnd) << "no step after the end";
  EXPECT_NEAR(static_cast<double>(floats.size()), 30.0, 1.0) << "one step per frame";
  EXPECT_EQ(ints.back(), 1234);
  EXPECT_NE(std::find(ints.begin(), ints.end(), 20'000'003), ints.end());
  EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
  GameObject& crowd = world.createObject("crowd");
  auto* owner = crowd.addComponent<Component>();
  int completed = 0, steps = 0;
  // An endless tween never finishes by itself, so a count of 0 at the end has to come from the
  // destruction.
  tw.moveY(crowd.transform(), 1, 1.0f).loops(-1, LoopType::Yoyo);
  tw.path(crowd.transform(), std::vector<glm::vec3>{{1, 1, 1}}, 1.0f).onComplete([&] { ++completed; });
  tw.value(*owner, 0.0f, 1.0f, 1.0f, [&](float) { ++steps; }).onComplete([&] { ++completed; });
  run(0.2f);
  ASSERT_EQ(tw.activeCount(), 3);
  const int stepsBefore = steps;

  log::Capture cap;
  world.destroy(crowd);
  // Carries the destruction through the end of the frame before the tweens are ticked again.
  world.runEndOfFrame();
  run(2.0f);
  EXPECT_EQ(tw.activeCount(), 0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(steps, stepsBefore);
  EXPECT_EQ(cap.errorCount(), 0);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensMidUpdate) {
  Transform& a = object("a");
  Transform& b = object("b");
  Transform& c = object("c");
  bool cDone = false;
  // Made before a's tween and twice as long, so it is halfway when a's callback kills it.
  tw.moveX(c, 1, 1.0f).onComplete([&] { cDone = true; });
  // a finishes first: it kills c and starts a fresh tween of b from its own callback.
  tw.moveX(a, 1, 0.5f).onComplete([&] {
    tw.kill(c);
    tw.moveX(b, 4, 0.5f).ease(Ease::Linear).onComplete([&] { tw.kill(b); });
  });
  // A value tween that kills itself from its step callback.
  TweenId self;
  int selfSteps = 0;
  // The step callback refers to self by reference and runs during an update, after this assignment
  // has filled the id.
  self = tw.value(0.0f, 1.0f, 1.0f, [&](float) {
    ++selfSteps;
    tw.kill(self);
  });
  run(0.5f);
  EXPECT_EQ(b.position().x, 0.0f) << "a tween made during the update starts on the next one";
  run(0.25f);
  // Halfway through, b should be at 2. It moves 8 units per second, or 0.13 a frame, so the
  // tolerance allows for starting one frame later.
  EXPECT_NEAR(b.position().x, 2.0f, 0.2f);
  run(1.0f);
  EXPECT_FALSE(cDone);
  EXPECT_EQ(b.position().x, 4.0f);
  EXPECT_EQ(selfSteps, 1);
  EXPECT_EQ(tw.activeCount(), 0);
}

TEST_F(TweenTest, SequencePlaysItsStepsInTurn) {
  Transform& t = object("t");
  std::vector<std::string> log;
  // Both tweens exist before the sequence does. Appending takes them over: the first plays at
  // once, and the second waits although it was made at the same time.
  const TweenId first = tw.moveX(t, 1, 0.5f).ease(Ease::Linear);
  const TweenId second = tw.moveY(t, 1, 0.5f).ease(Ease::Linear).onComplete([&] { log.push_back("second"); });
  tw.sequence()
      .append(first)
      .appendInterval(0.25f)
      .appendCallback([&] { log.push_back("call"); })
      .append(second)
      .onComplete([&] { log.push_back("done"); });
  // The timeline is 0 to 0.5 for the first tween, a pause until 0.75 with the call at its end,
  // then the second tween until 1.25. Each update below stops at a quarter that shows one of these
  // steps.
  tw.update(0.25f);
  EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
  EXPECT_EQ(t.position().y, 0.0f) << "the second tween is held until its turn";
  tw.update(0.5f);  // 0.25 to end the first, the 0.25 pause, then the call
  EXPECT_EQ(log, std::vector<std::string>{"call"});
  EXPECT_EQ(t.position(), glm::vec3(1, 0, 0));
  tw.update(0.25f);
  EXPECT_NEAR(t.position().y, 0.5f, 1e-4f);
  tw.update(0.25f);
  // The last tween's own completion comes before that of the sequence.
  EXPECT_EQ(log, (std::vector<std::string>{"call", "second", "done"}));
  EXPECT_EQ(t.position(), glm::vec3(1, 1, 0));

  // Killing a sequence also ends the tweens still waiting in it, uncompleted.
  const TweenId waiting = tw.moveZ(t, 9, 0.1f).onComplete([] { FAIL(); });
  const SequenceId s = tw.sequence().appendInterval(1.0f).append(waiting);
  tw.update(0.5f);
  EXPECT_TRUE(tw.kill(s));
  EXPECT_FALSE(tw.isActive(waiting));
  tw.update(1.0f);
  EXPECT_EQ(t.position().z, 0.0f);
}

TEST_F(TweenTest, CapacityIsReservedAndGrowsWhenExceeded) {
  TweenManager m;
  EXPECT_GE(m.capacity(), TweenManager::kDefaultTweens);
  EXPECT_GE(m.sequenceCapacity(), TweenManager::kDefaultSequences);
  m.reserve(2000, 60);
  EXPECT_GE(m.capacity(), 2000);
  EXPECT_GE(m.sequenceCapacity(), 60);
  log::Capture cap;
  // Filling past the actual capacity, not the requested 2000, forces growth whatever size was
  // reserved.
  const int cap0 = m.capacity();
  int sum = 0;
  for (int i = 0; i < cap0 + 10; ++i) m.valueInt(0, 1, 1.0f, [&](int v) { sum += v; });
  EXPECT_GT(m.capacity(), cap0);
  EXPECT_TRUE(cap.contains("reserving more"));
  EXPECT_EQ(cap.errorCount(), 0);
  m.update(1.0f);
  // Each tween ends by delivering 1 in this single update, so the sum proves that those made
  // before the growth survived it.
  EXPECT_EQ(sum, cap0 + 10);
}

/*
 * Exercises delayed calls, string links and routines in a bare World, then pointer input and
 * seeded random numbers on their own. The test behaviours record what ran and in which order; a
 * test schedules something, steps the world with frame() and reads those records. Time moves by
 * Time::kFixedStep per frame, so the loop counts are time budgets that hold only for a step of
 * suitable size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/core/world_frame.h"
#include "engine/log/log.h"

using namespace sky;

namespace {


// Records each operation that reaches it by name. Strings given to invoke, call and sendMessage
// are matched against the table from operations(), not against the C++ method names.
class Clock : public Behaviour {
 public:
  std::vector<double> firedAt;  // unscaled time of each call
  std::vector<std::string> said;
  void Ring() { firedAt.push_back(world().time().unscaledTime); }
  void Say(std::string text) { said.push_back(std::move(text)); }
  const OpTable* operations() const override {
    // Static, so the returned pointer stays valid and all clocks share one table.
    static const OpTable ops{op<&Clock::Ring>("Ring"), op<&Clock::Say>("Say")};
    return &ops;
  }
};

// Steps one frame before returning, so the clock has been through flushNew and runStarts before a
// test schedules on it or reads a start time.
Clock& makeClock(World& w) {
  auto* c = w.createObject("clock").addComponent<Clock>();
  frame(w);
  return *c;
}

}  // namespace

TEST(DelayedCallTest, DelayRunsOnScaledTime) {
  // A 1 s delayed call takes 1 / scale seconds of real time; at scale 0 it never comes.
  struct Case {
    float scale;
    double realSeconds;
  };
  for (Case c : {Case{1.0f, 1.0}, Case{0.5f, 2.0}, Case{0.2f, 5.0}}) {
    World w;
    Clock& clock = makeClock(w);
    w.time().timeScale = c.scale;
    const double start = w.time().unscaledTime;
    clock.invoke("Ring", 1.0f);
    // Stops at the first ring; the cap only ends a run where none comes. The slowest case needs 1
    // / 0.2 = 5 s, so 400 frames suffice as long as a step is at least 0.0125 s.
    for (int i = 0; i < 400 && clock.firedAt.empty(); ++i) frame(w);
    ASSERT_EQ(clock.firedAt.size(), 1u) << "scale " << c.scale;
    // Scheduled calls are looked at once a frame, so a ring may miss the exact due time by up to
    // one step.
    EXPECT_NEAR(clock.firedAt[0] - start, c.realSeconds, Time::kFixedStep + 1e-6) << "scale " << c.scale;
  }
  World w;
  Clock& clock = makeClock(w);
  w.time().timeScale = 0;
  clock.invoke("Ring", 0.1f);
  for (int i = 0; i < 120; ++i) frame(w);
  EXPECT_TRUE(clock.firedAt.empty());
}

TEST(DelayedCallTest, CancelOneNameOrAllAndDropWhenOwnerDies) {
  World w;
  Clock& clock = makeClock(w);
  clock.invoke("Ring", 0.1f);
  clock.invoke("Say", 0.1f, std::string("kept"));
  clock.cancelInvoke("Ring");
  EXPECT_FALSE(clock.isInvoking("Ring"));
  EXPECT_TRUE(clock.isInvoking("Say"));
  for (int i = 0; i < 12; ++i) frame(w);
  EXPECT_TRUE(clock.firedAt.empty());
  EXPECT_EQ(clock.said, std::vector<std::string>{"kept"});

  clock.invoke("Ring", 0.1f);
  clock.invoke("Say", 0.1f, std::string("dropped"));
  clock.cancelInvoke();
  for (int i = 0; i < 12; ++i) frame(w);
  EXPECT_TRUE(clock.firedAt.empty());

  clock.invoke("Ring", 0.1f);
  // The clock reference must not be used after the frames below, which is why nothing is asserted
  // on it.
  w.destroy(clock.gameObject());
  for (int i = 0; i < 12; ++i) frame(w);  // nothing left to call; must not touch freed memory
  SUCCEED();
}

TEST(DelayedCallTest, UnknownOperationLogsAndDoesNothing) {
  World w;
  Clock& clock = makeClock(w);
  log::Capture cap;
  EXPECT_FALSE(clock.call("Explode"));
  clock.invoke("Explode", 0);
  frame(w);
  // One error from call and one from invoke; the count is taken before the messages below are
  // sent.
  EXPECT_EQ(cap.errorCount(), 2);
  EXPECT_TRUE(cap.contains("Explode"));
  EXPECT_FALSE(clock.gameObject().sendMessage("Nothing"));
  // A message is delivered within the call: the ring is counted without another frame.
  EXPECT_TRUE(clock.gameObject().sendMessage("Ring"));
  EXPECT_EQ(clock.firedAt.size(), 1u);
}

namespace {
// A MessageLink finds its receiver through a function, so the scene builder leaves the clock here;
// each load overwrites it with the newest one.
GameObject* clockObject = nullptr;
GameObject* theClock() { return clockObject; }
}  // namespace

// Declared links resolve when a scene is built: the class's table for a call, the receiving
// object's behaviours for a message (a message to nothing in this scene is not checked); each
// problem is one error line, and a link that is gone is checked no more.
TEST(StringLinkTest, DeclaredLinksResolveWhenASceneIsBuilt) {
  World w;
  w.registerScene("s", [](World& world) { clockObject = &world.createObject("clock"); clockObject->addComponent<Clock>(); });
  const OpLink<Clock> ring{"Ring"};
  const MessageLink say{"Say", &theClock};
  clockObject = nullptr;
  {
    log::Capture log;
    // These two links exist only inside this block; their destruction withdraws them from later
    // checks.
    const OpLink<Clock> renamed{"Rung"};
    const MessageLink renamedMessage{"Sey", &theClock};
    w.loadSceneNow("s");
    // The second load meets the same two mismatches again and must neither list nor log them
    // twice.
    w.loadSceneNow("s");
    ASSERT_EQ(w.linkProblems().size(), 2u);
    EXPECT_NE(w.linkProblems()[0].find("\"Rung\""), std::string::npos);
    EXPECT_NE(w.linkProblems()[0].find("core/scheduling_test.cpp"), std::string::npos) << w.linkProblems()[0];
    EXPECT_NE(w.linkProblems()[1].find("no behaviour on \"clock\""), std::string::npos);
    EXPECT_EQ(log.errorCount(), 2) << "each problem once";
  }
  w.loadSceneNow("s");
  // The list keeps earlier problems across loads, so an unchanged 2 means this load added none.
  EXPECT_EQ(w.linkProblems().size(), 2u) << "the renamed links are gone";
  Clock* clock = clockObject->getComponent<Clock>();
  clock->invoke(ring, 0);
  clockObject->sendMessage(say, std::string("hi"));
  frame(w);
  EXPECT_EQ(clock->firedAt.size(), 1u);
  EXPECT_EQ(clock->said, std::vector<std::string>{"hi"});
}

TEST(DelayedCallTest, SameDueTimeRunsInScheduleOrder) {
  World w;
  Clock& clock = makeClock(w);
  for (const char* s : {"a", "b", "c"}) clock.invoke("Say", 0.5f, std::string(s));
  for (int i = 0; i < 40; ++i) frame(w);
  EXPECT_EQ(clock.said, (std::vector<std::string>{"a", "b", "c"}));
}

namespace {
// Logs each stage of a routine, so the order of entries shows where it was suspended and when it
// resumed.
class Walker : public Behaviour {
 public:
  std::vector<std::string> steps;
  bool gate = false;
  Routine inner() {
    steps.push_back("inner");
    co_await WaitSeconds{0.5f};
    steps.push_back("inner done");
  }
  Routine walk() {
    steps.push_back("begin");
    co_await NextFrame{};
    steps.push_back("next frame");
    co_await WaitSeconds{1.0f};
    steps.push_back("after 1s");
    // The condition reads a member through this, so the routine depends on its walker staying
    // alive.
    co_await WaitUntil{[this] { return gate; }};
    steps.push_back("gate");
    co_await inner();
    steps.push_back("end");
  }
};
}  // namespace

TEST(RoutineTest, WaitsForFramesSecondsConditionsAndNestedRoutines) {
  World w;
  auto* walker = w.createObject("w").addComponent<Walker>();
  frame(w);
  walker->startRoutine(walker->walk());
  EXPECT_EQ(walker->steps, std::vector<std::string>{"begin"}) << "runs at once up to the first wait";
  frame(w);
  EXPECT_EQ(walker->steps.back(), "next frame");
  w.time().timeScale = 0.5f;  // the 1 s wait is scaled time: 2 s of real time
  // At half speed the 1 s wait lasts 2 s: still pending after 100 frames, over by 130.
  for (int i = 0; i < 100; ++i) frame(w);
  EXPECT_EQ(walker->steps.back(), "next frame");
  for (int i = 0; i < 30; ++i) frame(w);
  EXPECT_EQ(walker->steps.back(), "after 1s");
  walker->gate = true;
  // One frame is enough to see the gate open, log it and enter inner() up to its own wait.
  frame(w);
  EXPECT_EQ(walker->steps.back(), "inner");
  // The nested 0.5 s wait takes 1 s at half speed; walk() goes on to "end" only once inner() has
  // finished.
  for (int i = 0; i < 70; ++i) frame(w);
  EXPECT_EQ(walker->steps, (std::vector<std::string>{"begin", "next frame", "after 1s", "gate", "inner", "inner done",
                                                     "end"}));
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(RoutineTest, StopsWhenOwnerIsDestroyedOrHidden) {
  World w;
  auto* walker = w.createObject("w").addComponent<Walker>();
  frame(w);
  walker->startRoutine(walker->walk());
  EXPECT_EQ(w.routineCount(), 1u);
  walker->gameObject().setActive(false);
  // Hiding drops the routine at once, without a frame; the destroyed case below is checked after
  // one.
  EXPECT_EQ(w.routineCount(), 0u);
  walker->gameObject().setActive(true);
  walker->startRoutine(walker->walk());
  w.destroy(walker->gameObject());
  frame(w);
  EXPECT_EQ(w.routineCount(), 0u);
}

TEST(InputTest, PressAndReleaseBetweenFramesAreEachSeenOnce) {
  Input in;
  in.pointerDown({100, 200});
  in.pointerMove({150, 200});
  in.pointerUp({160, 200});
  // Events queue up between frames, and a frame stops at the press: it reports (100, 200) although
  // the move and release are already waiting. The next frame takes those and ends at (160, 200).
  in.beginFrame();
  EXPECT_TRUE(in.pressed());
  EXPECT_TRUE(in.held());
  EXPECT_EQ(in.position(), glm::vec2(100, 200));
  in.beginFrame();
  EXPECT_TRUE(in.released());
  EXPECT_FALSE(in.held());
  EXPECT_EQ(in.position(), glm::vec2(160, 200));
  in.beginFrame();
  EXPECT_FALSE(in.pressed() || in.released() || in.held());
}

TEST(InputTest, ACancelledPressIsNeverAReleaseAndAQueuedOneNeverAPress) {
  Input in;
  in.pointerDown({100, 200});
  in.beginFrame();
  in.pointerMove({300, 200});
  in.pointerCancel();
  in.beginFrame();
  EXPECT_TRUE(in.cancelled());
  EXPECT_FALSE(in.released() || in.held() || in.pressed());
  EXPECT_EQ(in.position(), glm::vec2(300, 200));
  in.beginFrame();
  EXPECT_FALSE(in.cancelled());
  // A tap released properly, then a second press that no frame saw before the cancel.
  in.pointerDown({10, 10});
  in.pointerUp({10, 10});
  in.pointerDown({20, 20});
  in.pointerMove({30, 20});
  // The second press is still queued, so the cancel removes it without a trace. The finished tap
  // before it survives: pressed in the first frame, released in the second, nothing in the third.
  in.pointerCancel();
  in.beginFrame();
  EXPECT_TRUE(in.pressed());
  in.beginFrame();
  EXPECT_TRUE(in.released());
  in.beginFrame();
  EXPECT_FALSE(in.pressed() || in.held() || in.cancelled());
  in.pointerCancel();  // nothing held: nothing happens
  in.beginFrame();
  EXPECT_FALSE(in.cancelled());
}

TEST(RandomTest, RangesAndSeeds) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.range(0, 4);
    EXPECT_EQ(x, b.range(0, 4));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 4);
    const float f = a.range(-1.0f, 1.0f);
    // The result is dropped, but b must draw whenever a does, or the equal seeds would fall out of
    // step and the comparison above would fail in the next round.
    b.range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    differs |= c.range(0, 1000) != a.range(0, 1000);
    b.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its start";
}

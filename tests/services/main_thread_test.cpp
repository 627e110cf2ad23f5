/*
 * Checks the queue through which MainThread::Call hands work from any thread to the engine's
 * frames. Tests queue callables, step the engine and look at what ran. Work queued before the
 * first frame is dropped, so the other tests step once before they queue anything.
 */
#include "services/main_thread.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"

namespace {

class MainThreadQueue : public ::testing::Test {
 protected:
  void SetUp() override { engine.createObject("MainThread").addComponent<MainThread>(); }
  sky::Engine engine;
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  // Needs no lock: it is called from queued work alone, which runs inside step() on the test's own
  // thread.
  void record(std::string what) {
    ran.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
};

TEST_F(MainThreadQueue, WorkQueuedBeforeTheFirstFrameIsDropped) {
  MainThread::Call([this] { record("early"); });
  MainThread::Call([this](std::any) { record("early call"); }, 1);
  engine.steps(3);
  EXPECT_TRUE(ran.empty());
}

TEST_F(MainThreadQueue, CallsFromAnotherThreadRunOnTheMainThreadInOrder) {
  engine.step();
  std::thread other([this] {
    MainThread::Call([this] { record("first"); });
    MainThread::Call([this] { record("second"); });
    // The argument travels as std::any, so the cast must name the exact type put in, here int.
    MainThread::Call([this](std::any p) { record("call " + std::to_string(std::any_cast<int>(p))); }, 7);
  });
  other.join();
  EXPECT_TRUE(ran.empty());  // nothing runs off the main thread
  engine.step();  // one frame is longer than the 0.01 s between passes
  EXPECT_EQ(ran, (std::vector<std::string>{"call 7", "first", "second"}));  // one-argument calls first
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MainThreadQueue, QueuedWorkMayQueueMore) {
  engine.step();
  MainThread::Call([this] {
    record("outer");
    MainThread::Call([this] { record("inner"); });
  });
  // Two frames are allowed, so the test holds whether the inner work runs in the same pass or the
  // next.
  engine.step();
  engine.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MainThreadQueue, ManyThreadsLoseNothing) {
  engine.step();
  // A plain int is enough, as the producers only queue the increments and step() runs them on this
  // thread. The step after the joins collects what is left, giving 4 x 250 = 1000.
  int count = 0;
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&count] {
      for (int i = 0; i < 250; ++i) MainThread::Call([&count] { ++count; });
    });
  }
  for (int f = 0; f < 20; ++f) engine.step();  // drained while the producers run
  for (auto& p : producers) p.join();
  engine.step();
  EXPECT_EQ(count, 1000);
}

TEST_F(MainThreadQueue, PassesFollowGameTime) {
  engine.step();
  // With game time stopped the gap between passes never elapses, so the work waits in the queue
  // and is not lost.
  engine.time().timeScale = 0;
  MainThread::Call([this] { record("paused"); });
  engine.steps(10);
  EXPECT_TRUE(ran.empty());
  engine.time().timeScale = 1;
  engine.step();
  EXPECT_EQ(ran.size(), 1u);
}

}  // namespace

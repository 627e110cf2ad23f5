// The host's frame without a window: pause, focus and the fixed-step clock.
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "engine/engine.h"

namespace {

class PauseProbe : public sky::Behaviour {
 public:
  std::vector<bool> calls;
  void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

struct Host : ::testing::Test {
  sky::Engine engine;
  PauseProbe* probe = nullptr;
  int backs = 0;
  bool panel = false;  // the game's pause panel
  sky::BackOutcome outcome = sky::BackOutcome::PausePlay;

  std::unique_ptr<sky::GameHost> make(bool fixedFrames) {
    probe = engine.createObject("probe").addComponent<PauseProbe>();
    engine.step();
    sky::HostHooks hooks;
    hooks.onBack = [this] {
      ++backs;
      return outcome;
    };
    hooks.showPause = [this](bool on) { panel = on; };
    hooks.pauseShown = [this] { return panel; };
    return std::make_unique<sky::GameHost>(engine, std::move(hooks), fixedFrames);
  }
  static sky::HostEvent event(sky::HostEvent::Kind k, glm::vec2 at = {}) { return {k, at}; }
};

using K = sky::HostEvent::Kind;

TEST_F(Host, StepsFollowRealTimeAndAStallIsClampedNotCaughtUp) {
  auto host = make(false);
  EXPECT_EQ(host->advance(0.5 / 60, 0), 0);
  EXPECT_EQ(host->advance(0.6 / 60, 0), 1) << "the half steps add up";
  EXPECT_EQ(host->advance(2.0, 0), 4) << "a stall runs at most four steps";
  EXPECT_EQ(host->advance(0.9 / 60, 0), 0) << "and leaves nothing owed";
}

TEST_F(Host, BackInPlayPausesUntilBackAndThePanelHoldsTheClockHoweverItOpened) {
  auto host = make(false);
  host->handle(event(K::Back));
  EXPECT_TRUE(panel) << "back in play opens the game's pause panel";
  EXPECT_TRUE(host->pausedByPlayer());
  EXPECT_EQ(host->advance(1.0 / 30, 0), 0) << "a paused play does not move";
  host->handle(event(K::Back));
  EXPECT_FALSE(panel) << "back again resumes";
  EXPECT_EQ(backs, 1) << "the second back belongs to the panel, not to the screens";
  EXPECT_GT(host->advance(1.0 / 30, 0), 0);

  panel = true;  // opened by the game's own pause control
  EXPECT_TRUE(host->pausedByPlayer());
  EXPECT_EQ(host->advance(1.0 / 30, 0), 0);
  panel = false;  // its RESUME
  EXPECT_GT(host->advance(1.0 / 30, 0), 0);

  outcome = sky::BackOutcome::Handled;  // a screen took the press
  host->handle(event(K::Back));
  EXPECT_FALSE(host->pausedByPlayer());
  EXPECT_TRUE(probe->calls.empty()) << "the player's pause is not the application's";
}

TEST_F(Host, BackgroundPausesTheApplicationOnceAndHoldsTheClock) {
  auto host = make(false);
  host->handle(event(K::Background));
  host->handle(event(K::Background));
  EXPECT_TRUE(host->idle());
  EXPECT_EQ(host->advance(1.0, 0), 0);
  host->handle(event(K::Foreground));
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(host->advance(1.0 / 60 + 1e-6, 0), 1) << "time spent away is not caught up";
}

TEST_F(Host, FixedFramesStepOncePerFrameEvenInTheBackground) {
  auto host = make(true);
  EXPECT_EQ(host->advance(0, 0), 1);
  host->handle(event(K::Background));
  EXPECT_EQ(host->advance(5.0, 0), 1) << "a screenshot or benchmark run gets its frames";
  EXPECT_FALSE(host->idle());
}

}  // namespace

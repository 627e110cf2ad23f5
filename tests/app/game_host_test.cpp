// The host's frame without a window: pause, focus and the fixed-step clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "adnet/adnet.h"
#include "app/game_host.h"
#include "engine/log/log.h"
#include "engine/engine.h"

namespace {

// Feeds a sky::GameHost made-up events and frame times, then checks how many steps each advance
// runs and what happens to the pause panel, the application pause, the banner strip and the UI
// insets. The fixture's make() puts a recording probe in the engine, ties the host's hooks to the
// fixture's own fields and builds the host around that engine. Tests can then change the panel or
// the back outcome between calls, and the hooks see the new value.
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

  // Copied into the hooks by make(), so a test has to set it before calling make().
  adnet::Network* adverts = nullptr;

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
    hooks.adverts = adverts;
    return std::make_unique<sky::GameHost>(engine, std::move(hooks), fixedFrames);
  }
  static sky::HostEvent event(sky::HostEvent::Kind k, glm::vec2 at = {}) { return {k, at}; }
};

using K = sky::HostEvent::Kind;

TEST_F(Host, StepsFollowRealTimeAndAStallIsClampedNotCaughtUp) {
  auto host = make(false);
  EXPECT_EQ(host->advance(0.5 / 60, 0), 0);
  // 0.5 + 0.6 gives 1.1 steps: one runs and a tenth stays owed.
  EXPECT_EQ(host->advance(0.6 / 60, 0), 1) << "the half steps add up";
  EXPECT_EQ(host->advance(2.0, 0), 4) << "a stall runs at most four steps";
  // Two seconds are 120 steps' worth. Had the stall left even a fifth of a step behind, 0.9 more
  // would run one here.
  EXPECT_EQ(host->advance(0.9 / 60, 0), 0) << "and leaves nothing owed";
}

TEST_F(Host, BackInPlayPausesUntilBackAndThePanelHoldsTheClockHoweverItOpened) {
  auto host = make(false);
  host->handle(event(K::Back));
  EXPECT_TRUE(panel) << "back in play opens the game's pause panel";
  EXPECT_TRUE(host->pausedByPlayer());
  EXPECT_EQ(host->advance(1.0 / 30, 0), 0) << "a paused play does not move";
  // While pauseShown reports the panel up, the host closes it through showPause and does not ask
  // onBack, so backs stays at 1.
  host->handle(event(K::Back));
  EXPECT_FALSE(panel) << "back again resumes";
  EXPECT_EQ(backs, 1) << "the second back belongs to the panel, not to the screens";
  EXPECT_GT(host->advance(1.0 / 30, 0), 0);

  // Set directly, with no event: the host has to ask pauseShown rather than rely on its own record
  // of a back press.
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
  // The extra microsecond keeps rounding from leaving the time just short of one step.
  EXPECT_EQ(host->advance(1.0 / 60 + 1e-6, 0), 1) << "time spent away is not caught up";
}

TEST_F(Host, FixedFramesStepOncePerFrameEvenInTheBackground) {
  auto host = make(true);
  EXPECT_EQ(host->advance(0, 0), 1);
  host->handle(event(K::Background));
  EXPECT_EQ(host->advance(5.0, 0), 1) << "a screenshot or benchmark run gets its frames";
  EXPECT_FALSE(host->idle());
}

// A control standing along the bottom edge of the screen, as the menu's bottom row does.
sky::GameObject& bottomControl(sky::World& w) {
  auto& canvas = w.createObject("Canvas");
  canvas.addComponent<sky::Canvas>();
  auto& go = w.createObject("Go", &canvas.transform());
  auto* r = go.addComponent<sky::UIRect>();
  r->anchorMin = r->anchorMax = {0.5f, 0.0f};
  r->sizeDelta = {400, 150};
  // Measured from the bottom centre anchor, so the control covers y 25 to 175, where a bottom
  // banner will go.
  go.transform().setLocalPosition({0, 100, 0});
  go.addComponent<sky::Image>()->raycastTarget = true;
  go.addComponent<sky::Button>();
  return go;
}

TEST_F(Host, ABannerKeepsItsStripFreeOfControlsAndTakesItsOwnTaps) {
  adnet::Network net(adnet::Settings{1.0, 0, adnet::RewardPolicy::Watch, 3000, false, 1});
  auto banner = net.createBanner("banner-unit", adnet::AdSize::banner(), adnet::AdPosition::Bottom);
  banner->loadAd({});
  ASSERT_TRUE(net.waitIdle(std::chrono::seconds(2)));
  adverts = &net;
  sky::GameObject& go = bottomControl(engine);
  auto host = make(false);
  auto tap = [&](glm::vec2 p) {
    // Cleared first, so a true result can only come from this tap and not an earlier one.
    engine.ui().setSelected(nullptr);
    host->handle(event(K::PointerDown, p));
    host->handle(event(K::PointerUp, p));
    return engine.ui().selected() == &go;
  };
  // The banner is already loaded, but no advance has run yet to place it.
  EXPECT_TRUE(tap({540, 100})) << "without a banner the control stands at the bottom";
  host->advance(1.0 / 60, 0);
  ASSERT_EQ(host->adverts().banners().size(), 1u);
  const sky::Rect strip = host->adverts().banners()[0].rect;
  EXPECT_EQ(strip.min.y, 0);
  // A 320 x 50 banner widened to the 1080 canvas is 168.75 high.
  EXPECT_NEAR(strip.max.y, 1080.0f * 50 / 320, 1);
  EXPECT_GE(engine.ui().rectOf(go).min.y, strip.max.y) << "the control is lifted above the banner";
  EXPECT_FALSE(tap({540, 80})) << "a tap on the banner reaches only the banner";
  // The pointer's state is read per frame; without this the next check would pass even if the
  // press had got through.
  engine.input().beginFrame();
  EXPECT_FALSE(engine.input().pressed()) << "not even the game's pointer (a throw in play)";
  EXPECT_TRUE(tap(engine.ui().rectOf(go).center()));

  // Over a home bar the banner sits on the safe area's edge, and the control above both.
  host->setSafeArea({0, 0, 60, 90});
  host->advance(1.0 / 60, 0);
  EXPECT_EQ(host->adverts().banners()[0].rect.min.y, 60);
  EXPECT_GE(engine.ui().rectOf(go).min.y, host->adverts().banners()[0].rect.max.y);
  EXPECT_EQ(engine.ui().insets().top, 90);
}

TEST_F(Host, ASafeAreaOutOfBoundsIsKeptToAQuarterOfTheCanvas) {
  auto host = make(false);
  sky::log::Capture cap;
  host->setSafeArea({std::nanf(""), -5, 5000, 100});
  // NaN and -5 become 0, 5000 is cut to 1920 / 4 = 480, and 100 is kept. The three bad values
  // together log one error.
  EXPECT_EQ(engine.ui().insets(), (sky::Insets{0, 0, 480, 100}));
  EXPECT_EQ(cap.errorCount(), 1);
  host->setSafeArea({0, 0, 34, 47});
  EXPECT_EQ(engine.ui().insets(), (sky::Insets{0, 0, 34, 47}));
  EXPECT_EQ(cap.errorCount(), 1) << "a sound safe area is taken quietly";
}

}  // namespace

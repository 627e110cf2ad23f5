// An aim interrupted before the player lets go, on the shipped scene through the host: whatever
// ends the press (the window's focus, the page or window hidden, the application paused, the
// system taking the touch, the player's own pause), the aim is dropped and nothing is thrown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "app/game_host.h"
#include "app/sdl_events.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/player_script.h"
#include "tests/content/content_fixture.h"

namespace {

using K = sky::HostEvent::Kind;

// One game on the shipped scene behind a host that steps once per frame; SDL's events join it as
// the window turns them into the host's (a 540 x 960 window).
struct Play {
  content_test::Game game;
  sky::Engine& engine = *game.engine;
  sky::GameHost host{engine, hooks(), /*fixedFrames=*/true};
  sky::SdlEvents sdl;

  static sky::HostHooks hooks() {
    sky::HostHooks h;
    h.onBack = [] { return sky::BackOutcome::PausePlay; };  // Escape in play: the pause panel
    return h;
  }
  Play() {
    frames(2);
    MainMenu::instance->StartGame();
    frames(30);  // the camera settles behind the first thrower
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host.advance(1.0 / 60, 0);
  }
  void pumpSdl() {
    std::vector<sky::HostEvent> out;
    sdl.pump({540, 960}, {540, 960}, out);
    host.poll(out);
  }
};

void pushSdl(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) {
    e.window.event = windowEvent;
  } else if (type == SDL_MOUSEBUTTONDOWN) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270;  // the window's centre
    e.button.y = 480;
  } else if (type == SDL_MOUSEMOTION) {
    e.motion.x = 370;  // 200 reference pixels to the right
    e.motion.y = 480;
    e.motion.state = SDL_BUTTON_LMASK;
  }
  SDL_PushEvent(&e);
}

struct InterruptedAim : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

TEST_F(InterruptedAim, EachInterruptionDropsTheAimAndKeepsTheDiscInTheHand) {
  struct Case {
    const char* way;
    bool throughSdl;                            // the press comes from SDL's mouse, not the browser's touch
    std::function<void(Play&)> cut;   // ends the press
    std::function<void(Play&)> back;  // the game comes back
  };
  const Case cases[] = {
      {"the window loses focus", true,
       [](Play& t) {
         pushSdl(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
         t.pumpSdl();
       },
       [](Play& t) {
         pushSdl(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
         t.pumpSdl();
       }},
      {"the page is hidden", false, [](Play& t) { t.host.handle({K::Background}); },
       [](Play& t) { t.host.handle({K::Foreground}); }},
      {"the application is paused (a call)", true,
       [](Play& t) {
         pushSdl(SDL_APP_WILLENTERBACKGROUND);
         t.pumpSdl();
       },
       [](Play& t) {
         pushSdl(SDL_APP_DIDENTERFOREGROUND);
         t.pumpSdl();
       }},
      {"the system cancels the touch", false, [](Play& t) { t.host.handle({K::PointerCancel}); },
       [](Play&) {}},
      {"the player pauses", false, [](Play& t) { t.host.handle({K::Back}); },
       [](Play& t) { t.host.handle({K::Back}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Play p;
    GameScript* gs = GameScript::instance;
    ASSERT_NE(gs, nullptr);
    PlayerScript* thrower = gs->Players.at(0).get();
    DiscScript* disc = gs->Disc.get();
    ASSERT_TRUE(disc->transform().isChildOf(*thrower->Hand));

    if (c.throughSdl) {
      pushSdl(SDL_MOUSEBUTTONDOWN);
      p.pumpSdl();
      p.frames(2);
      pushSdl(SDL_MOUSEMOTION);
      p.pumpSdl();
    } else {
      p.host.handle({K::PointerDown, {540, 960}});
      p.frames(2);
      p.host.handle({K::PointerMove, {740, 960}});
    }
    p.frames(5);
    ASSERT_TRUE(gs->Aiming);
    ASSERT_TRUE(GameManager::LineVisible);
    ASSERT_FLOAT_EQ(p.engine.time().timeScale, 0.5f);
    ASSERT_NE(gs->curDragDistance, 0.0f) << "the drag bent the curve";

    c.cut(p);
    p.frames(3);
    c.back(p);
    p.frames(120);  // long enough for a throw animation to let go of the disc
    EXPECT_FALSE(gs->Aiming);
    EXPECT_FALSE(GameManager::LineVisible) << "the aim curve came down";
    EXPECT_FLOAT_EQ(p.engine.time().timeScale, 1.0f);
    EXPECT_EQ(CameraControl::Instance->CameraPhase, CameraPhases::Idle);
    EXPECT_FALSE(disc->Flying);
    EXPECT_TRUE(disc->transform().isChildOf(*thrower->Hand)) << "the disc stays in the hand";
    EXPECT_EQ(gs->SegmentIndex, 0);
    EXPECT_TRUE(gs->CanAim);

    // The next press aims afresh, and its release throws.
    p.host.handle({K::PointerDown, {540, 960}});
    p.frames(3);
    EXPECT_TRUE(gs->Aiming);
    p.host.handle({K::PointerUp, {540, 960}});
    p.frames(90);
    EXPECT_TRUE(disc->Flying || gs->SegmentIndex == 1) << "a released aim throws";
  }
}

}  // namespace

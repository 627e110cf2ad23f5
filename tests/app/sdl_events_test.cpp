// SDL's events as the host's: keys, focus and minimising, and the mouse as the pointer (touch's
// copies of it skipped). Only SDL's event queue is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/sdl_events.h"

namespace {

using K = sky::HostEvent::Kind;

// Helpers push hand-made events onto SDL's queue and kinds() drains it through pump_. One pump_
// serves a whole test, so a held press, lost focus or a minimised window from one call still
// counts in the next.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // The queue belongs to the process, so leftover events would turn up in the first pump's
    // result.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  static void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  static void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  }
  static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: position and device must go in through the member that matches the
    // type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    SDL_PushEvent(&e);
  }
  std::vector<K> kinds() {
    std::vector<sky::HostEvent> out;
    EXPECT_FALSE(pump_.pump({540, 960}, {540, 960}, out).quit);
    std::vector<K> k;
    for (const auto& e : out) k.push_back(e.kind);
    // Kept whole so that a test can check positions after comparing kinds.
    last_ = out;
    return k;
  }

  sky::SdlEvents pump_;
  std::vector<sky::HostEvent> last_;
};

TEST_F(SdlEventsTest, EscapeIsBackAndFocusOrMinimisingIsOneTrip) {
  key(SDLK_ESCAPE);
  EXPECT_EQ(kinds(), std::vector<K>{K::Back});
  // F11 comes back as a flag in the pump's result and not as a host event, so pump() is called
  // directly here.
  key(SDLK_F11);
  std::vector<sky::HostEvent> out;
  EXPECT_TRUE(pump_.pump({540, 960}, {540, 960}, out).toggleFullscreen);
  EXPECT_TRUE(out.empty()) << "full screen is the window's business";
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(kinds(), std::vector<K>{K::Background}) << "one pause however many reasons";
  // Restoring lifts the minimising but not the lost focus, so Foreground has to wait.
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(kinds().empty()) << "still behind other windows";
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(kinds(), std::vector<K>{K::Foreground});
}

TEST_F(SdlEventsTest, TheMouseIsThePointerAndAHeldPressIsCancelledWhenFocusGoes) {
  mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
  mouse(SDL_MOUSEMOTION, 300, 480);
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);  // a touch's mouse copy
  EXPECT_EQ(kinds(), (std::vector<K>{K::PointerDown, K::PointerMove}));
  // The press at (270, 480) is doubled on both axes, giving (540, 960).
  EXPECT_NEAR(last_[0].at.x, 540, 1) << "the window's centre is the reference screen's";
  EXPECT_NEAR(last_[0].at.y, 960, 1);
  // The press is still held, so its cancel must come before Background.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(kinds(), (std::vector<K>{K::PointerCancel, K::Background}));
  mouse(SDL_MOUSEBUTTONUP, 300, 480);
  EXPECT_TRUE(kinds().empty()) << "the cancelled gesture has no release";
}

}  // namespace

#include <gtest/gtest.h>

#include "app/input_mapping.h"
#include "demo_scene.h"
#include "engine/ui/pointer_router.h"

namespace {

TEST(FitCanvas, FillsEveryShapeFromNineByTwentyOneToTwentyOneByNine) {
  struct Case {
    glm::ivec2 drawable;
    sky::Viewport expect;
    glm::vec2 canvas;
  };
  const Case cases[] = {
      {{540, 960}, {0, 0, 540, 960}, {1080, 1920}},       // the reference shape
      {{540, 1170}, {0, 0, 540, 1170}, {1080, 2340}},     // a tall phone: taller canvas, no bars
      {{1280, 720}, {0, 0, 1280, 720}, {1920 * 16.0f / 9, 1920}},  // 16:9: wider canvas, no bars
      {{400, 1200}, {0, 133, 400, 933}, {1080, 2520}},    // beyond 9:21: bars top and bottom
      {{844, 390}, {0, 0, 844, 390}, {1920 * 844.0f / 390, 1920}},  // a phone turned sideways
      {{2400, 900}, {150, 0, 2100, 900}, {1920 * 21.0f / 9, 1920}},  // beyond 21:9: bars at the sides
      {{0, 960}, {0, 0, 0, 0}, {1080, 1920}},             // minimised
  };
  for (const Case& c : cases) {
    const sky::CanvasFit f = sky::fitCanvas(c.drawable);
    const std::string what = std::to_string(c.drawable.x) + "x" + std::to_string(c.drawable.y);
    EXPECT_EQ(f.viewport.x, c.expect.x) << what;
    EXPECT_EQ(f.viewport.y, c.expect.y) << what;
    EXPECT_EQ(f.viewport.width, c.expect.width) << what;
    EXPECT_EQ(f.viewport.height, c.expect.height) << what;
    EXPECT_NEAR(f.canvas.x, c.canvas.x, 1) << what;
    EXPECT_NEAR(f.canvas.y, c.canvas.y, 1) << what;
  }
}

TEST(WindowToReference, FlipsYScalesAndSkipsTheBars) {
  // The window's top left is the canvas's top left (0, 1920).
  auto p = sky::windowToReference({0, 0}, {540, 960}, {540, 960});
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 0);
  EXPECT_FLOAT_EQ(p->y, 1920);
  p = sky::windowToReference({270, 720}, {540, 960}, {540, 960});
  EXPECT_FLOAT_EQ(p->x, 540);
  EXPECT_FLOAT_EQ(p->y, 480);
  // HiDPI: window units are half the drawable's pixels; the same point maps to the same place.
  p = sky::windowToReference({270, 720}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(p->x, 540);
  EXPECT_FLOAT_EQ(p->y, 480);
  // A tall phone: the canvas is 2340 high, the window's bottom its 0.
  p = sky::windowToReference({270, 1170}, {540, 1170}, {540, 1170});
  EXPECT_FLOAT_EQ(p->x, 540);
  EXPECT_FLOAT_EQ(p->y, 0);
  // 16:9: the whole window is the game; its centre the canvas's centre.
  p = sky::windowToReference({960, 540}, {1920, 1080}, {1920, 1080});
  EXPECT_NEAR(p->x, 1920 * 16.0f / 9 / 2, 1);
  EXPECT_NEAR(p->y, 960, 1);
  // Wider than 21:9: the side bars are outside, and a drag that leaves the picture is held on its edge.
  EXPECT_FALSE(sky::windowToReference({100, 450}, {2400, 900}, {2400, 900}));  // in the 150 px bar
  p = sky::windowToReference({100, 450}, {2400, 900}, {2400, 900}, true);
  EXPECT_FLOAT_EQ(p->x, 0);
}

class Routing : public ::testing::Test {
 protected:
  sky::World world;
  demo::MenuStub* menu = &demo::buildMenu(world);
  sky::PointerRouter router{world};
  // Reference points: the Play control's centre, the greyed Penalty control, an empty spot.
  const glm::vec2 onPlay{540, 860}, onGreyed{540, 630}, elsewhere{540, 1300};
  void frame() { world.input().beginFrame(); }
};

// A control acts as on a phone: pressed in while the finger is on it, acting on the release inside
// it, and not at all when the finger slides off first (or the gesture is cancelled).
TEST_F(Routing, AControlActsOnTheReleaseInsideItAndNeverReachesThePointer) {
  router.down(onPlay);
  EXPECT_EQ(menu->started, 0) << "nothing happens on the press";
  ASSERT_NE(router.pressedControl(), nullptr) << "it shows pressed while held";
  router.move(onPlay + glm::vec2(40, 10));  // a wobble inside it
  router.up(onPlay + glm::vec2(40, 10));
  EXPECT_EQ(menu->started, 1);
  EXPECT_EQ(world.ui().selected(), world.find("PlayBtn"));
  EXPECT_EQ(router.pressedControl(), nullptr);
  frame();
  EXPECT_FALSE(world.input().pressed());
  EXPECT_FALSE(world.input().held());

  router.down(onPlay);
  router.move(elsewhere);
  EXPECT_EQ(router.pressedControl(), nullptr) << "off the control it no longer shows pressed";
  router.up(elsewhere);
  EXPECT_EQ(menu->started, 1) << "slid off before lifting: nothing";
  frame();
  EXPECT_FALSE(world.input().pressed()) << "and the gesture never becomes the game's";

  router.down(onPlay);
  router.move(elsewhere);
  router.move(onPlay);  // back on before lifting
  EXPECT_NE(router.pressedControl(), nullptr);
  router.up(onPlay);
  EXPECT_EQ(menu->started, 2);

  router.down(onPlay);
  router.cancel();  // focus lost while held
  EXPECT_EQ(menu->started, 2);
  // The bot's tap: a press and a release at one spot before the next frame.
  router.down(onPlay);
  router.up(onPlay);
  EXPECT_EQ(menu->started, 3);
}

TEST_F(Routing, PressElsewhereIsTheGamePointerThroughToItsRelease) {
  router.down(elsewhere);
  frame();
  EXPECT_EQ(menu->started, 0);
  EXPECT_TRUE(world.input().pressed());
  EXPECT_EQ(world.input().position(), elsewhere);
  router.move(onPlay);  // dragging over a control does not click it
  router.up(onPlay);
  frame();
  EXPECT_EQ(world.input().position(), onPlay);
  EXPECT_TRUE(world.input().released());
  EXPECT_EQ(menu->started, 0);
}

TEST_F(Routing, GreyedControlSwallowsThePressAndSecondFingerIsIgnored) {
  router.down(onGreyed);
  frame();
  EXPECT_FALSE(world.input().pressed());
  router.up(onGreyed);
  router.down(elsewhere);
  router.down(onPlay);  // a second finger while the first is down
  EXPECT_EQ(menu->started, 0);
  router.cancel();  // focus lost before a frame saw the press: the game sees neither press nor release
  frame();
  EXPECT_FALSE(world.input().pressed() || world.input().held() || world.input().released());
  EXPECT_EQ(router.owner(), sky::PointerRouter::Owner::None);
  router.down(elsewhere);
  frame();
  router.cancel();  // a press the game holds ends cancelled, not released
  frame();
  EXPECT_TRUE(world.input().cancelled());
  EXPECT_FALSE(world.input().released() || world.input().held());
}

TEST_F(Routing, HiddenScreenLetsThePressThrough) {
  world.find("Menu")->setActive(false);
  router.down(onPlay);
  frame();
  EXPECT_EQ(menu->started, 0);
  EXPECT_TRUE(world.input().pressed());
}

}  // namespace

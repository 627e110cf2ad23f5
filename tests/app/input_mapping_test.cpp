#include <gtest/gtest.h>

#include "app/input_mapping.h"
#include "demo_scene.h"

namespace {

TEST(Letterbox, FitsNineBySixteenCentred) {
  struct Case {
    glm::ivec2 drawable;
    sky::Viewport expect;
  };
  const Case cases[] = {
      {{540, 960}, {0, 0, 540, 960}},       // exact
      {{1920, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},    // tall phone: bars top and bottom
      {{0, 960}, {0, 0, 0, 0}},             // minimised
  };
  for (const Case& c : cases) {
    const sky::Viewport v = sky::letterbox(c.drawable);
    EXPECT_EQ(v.x, c.expect.x) << c.drawable.x << "x" << c.drawable.y;
    EXPECT_EQ(v.y, c.expect.y);
    EXPECT_EQ(v.width, c.expect.width);
    EXPECT_EQ(v.height, c.expect.height);
  }
}

TEST(WindowToReference, FlipsYScalesAndSkipsTheBars) {
  // The window's top left is the reference screen's top left (0, 1920).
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
  // Landscape window: the left bar is outside; the centre is the screen's centre.
  EXPECT_FALSE(sky::windowToReference({100, 540}, {1920, 1080}, {1920, 1080}));
  p = sky::windowToReference({960, 540}, {1920, 1080}, {1920, 1080});
  EXPECT_NEAR(p->x, 540, 1);
  EXPECT_NEAR(p->y, 960, 1);
  // A drag that leaves the picture is held on its edge.
  p = sky::windowToReference({100, 540}, {1920, 1080}, {1920, 1080}, true);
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

TEST_F(Routing, PressOnAControlCallsItsOperationAndNeverReachesThePointer) {
  router.down(onPlay);
  EXPECT_EQ(menu->started, 1);
  EXPECT_EQ(world.ui().selected(), world.find("PlayBtn"));
  ASSERT_NE(router.pressedControl(), nullptr);
  router.move(elsewhere);
  router.up(elsewhere);
  frame();
  EXPECT_FALSE(world.input().pressed());
  EXPECT_FALSE(world.input().held());
  EXPECT_EQ(router.pressedControl(), nullptr);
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

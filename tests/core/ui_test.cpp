/*
 * Lays out small control trees under a canvas and checks their rectangles and which control a
 * press reaches. Buttons are bound by operation name to a Menu that records the calls, so a test
 * can tell whether a press was taken, which is press()'s result, and whether it also ran
 * something. New controls are flushed before they are measured or pressed. The expected numbers
 * fit a canvas of 1080 by 1920 units with y growing upward.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"

using namespace sky;

namespace {

class Menu : public Behaviour {
 public:
  int plays = 0;
  // Starts at a value no binding here passes, so a call that never arrived shows.
  int tab = -1;
  void StartGame() { ++plays; }
  void SelectTab(int t) { tab = t; }
  const OpTable* operations() const override {
    static const OpTable ops{op<&Menu::StartGame>("StartGame"), op<&Menu::SelectTab>("SelectTab")};
    return &ops;
  }
};

// Equal anchors pin the control to one point of its parent, so size is its full size and pos its
// offset from that point.
GameObject& widget(World& w, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {}) {
  GameObject& go = w.createObject(name, parent);
  auto* r = go.addComponent<UIRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->sizeDelta = size;
  go.transform().setLocalPosition({pos.x, pos.y, 0});
  return go;
}

}  // namespace

TEST(UiTest, RectsFollowAnchorsPivotAndScale) {
  World w;
  GameObject& canvas = w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& panel = widget(w, "panel", &canvas.transform(), {0.5f, 0.5f}, {400, 200}, {0, 100});
  GameObject& corner = widget(w, "corner", &panel.transform(), {1, 1}, {50, 50});
  w.flushNew();
  Rect p = w.ui().rectOf(panel);
  // The anchor is the canvas centre (540, 960) and the offset lifts it to (540, 1060); half of 400
  // by 200 to each side gives 340 to 740 and 960 to 1160.
  EXPECT_EQ(p.min, glm::vec2(340, 960));
  EXPECT_EQ(p.max, glm::vec2(740, 1160));
  Rect c = w.ui().rectOf(corner);
  EXPECT_EQ(c.center(), glm::vec2(740, 1160));
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  p = w.ui().rectOf(panel);
  EXPECT_EQ(p.size(), glm::vec2(200, 100));
  // The panel shrinks about its centre (540, 1060), so its upper right corner, where this child is
  // anchored, moves to (540 + 100, 1060 + 50).
  EXPECT_EQ(w.ui().rectOf(corner).center(), glm::vec2(640, 1110)) << "children scale with their parent";
}

TEST(UiTest, PressClicksTopmostButtonOrFallsThrough) {
  World w;
  auto* menu = w.createObject("menu").addComponent<Menu>();
  GameObject& canvas = w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& play = widget(w, "Play", &canvas.transform(), {0.5f, 0.5f}, {300, 120});
  play.addComponent<Image>();
  play.addComponent<Button>()->bind(menu->gameObject(), "StartGame");
  GameObject& tab = widget(w, "Tab2", &canvas.transform(), {0.5f, 0.2f}, {300, 120});
  tab.addComponent<Button>()->bind(menu->gameObject(), "SelectTab", 2);
  w.flushNew();

  EXPECT_TRUE(w.ui().press({540, 960}));
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(w.ui().selected(), &play) << "the pressed control is under focus";
  // The anchor at 0.2 of the height puts this control's centre at y = 0.2 * 1920 = 384.
  EXPECT_TRUE(w.ui().press({540, 384}));
  EXPECT_EQ(menu->tab, 2);
  EXPECT_FALSE(w.ui().press({100, 1800})) << "off every control: the press goes to the game";

  // A popup panel over the Play control takes the press; a greyed control swallows it.
  GameObject& popup = widget(w, "Popup", &canvas.transform(), {0.5f, 0.5f}, {1000, 1000});
  popup.addComponent<Image>();
  w.flushNew();
  // The popup was made last and lies on top. It has no button, so the press counts as not taken,
  // yet it does not reach Play beneath.
  EXPECT_FALSE(w.ui().press({540, 960}));
  EXPECT_EQ(menu->plays, 1);
  popup.setActive(false);
  play.getComponent<Button>()->interactable = false;
  // True although nothing runs: a control that is not interactable still takes the press, so it
  // does not go on to the game.
  EXPECT_TRUE(w.ui().press({540, 960}));
  EXPECT_EQ(menu->plays, 1);
  play.setActive(false);
  EXPECT_FALSE(w.ui().press({540, 960})) << "a hidden control is not there";
}

TEST(UiTest, AClippedAwayPartOfAControlIsNotThere) {
  World w;
  auto* menu = w.createObject("menu").addComponent<Menu>();
  GameObject& canvas = w.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& box = widget(w, "box", &canvas.transform(), {0.5f, 0.5f}, {200, 200});
  box.getComponent<UIRect>()->clipChildren = true;
  GameObject& wide = widget(w, "wide", &box.transform(), {0.5f, 0.5f}, {800, 100});
  wide.addComponent<Button>()->bind(menu->gameObject(), "StartGame");
  w.flushNew();
  EXPECT_TRUE(w.ui().press({540, 960}));
  // The button spans x 140 to 940, but the box shows only 440 to 640 of it, so 800 lies on the
  // button and still misses.
  EXPECT_FALSE(w.ui().press({800, 960})) << "outside the box that clips it";
  EXPECT_EQ(menu->plays, 1);
}

TEST(UiTest, BindingToMissingOperationLogs) {
  World w;
  auto* menu = w.createObject("menu").addComponent<Menu>();
  GameObject& b = w.createObject("b");
  b.addComponent<Button>()->bind(menu->gameObject(), "Fly");
  w.flushNew();
  // Made after bind and flush, so the message it catches comes from the click: a wrong name is
  // reported when used.
  log::Capture cap;
  b.getComponent<Button>()->click();
  EXPECT_TRUE(cap.contains("Fly"));
  EXPECT_EQ(menu->plays, 0);
}

/*
 * Drives the widget motions in small engines, stepping time by hand and comparing scale, position,
 * text and visibility with exact or near values. Most tests add a component to a hidden object,
 * set its fields, show it and step to a chosen moment. They cover delay, entrance, pulse and sway,
 * and what hiding in mid-motion leaves behind.
 */
#include <gtest/gtest.h>

#include "store/animate_ui.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "match/hand_animation_script.h"
#include "store/text_animation_script.h"

namespace {

// The object starts inactive so that a test can set the component's fields before show() brings it
// to life. Its place at 100, 200 is what the motions are measured against.
struct Widget {
  sky::Engine engine;
  sky::GameObject* go = nullptr;
  Widget() {
    go = &engine.createObject("Widget");
    go->setActive(false);
    go->transform().setPosition({100, 200, 0});
  }
  void show() {
    go->setActive(true);
    engine.flushNew();
  }
  // Converts at 60 steps a second; the added half rounds to the nearest step, so 0.45 s gives 27.
  void seconds(float s) { engine.steps(static_cast<int>(s * 60 + 0.5f)); }
  sky::Transform& t() { return go->transform(); }
};

TEST(AnimateUI, WithoutFlagsItAppearsWholeAfterItsDelay) {
  Widget w;
  auto* a = w.go->addComponent<animateUI>();
  a->delay = 0.5f;
  w.show();
  EXPECT_EQ(w.t().localScale(), glm::vec3(0.0f));
  w.seconds(0.45f);
  EXPECT_EQ(w.t().localScale(), glm::vec3(0.0f));
  // Six more steps make 33, past the 30 of the delay; the check before it stood at 27.
  w.seconds(0.1f);
  EXPECT_EQ(w.t().localScale(), glm::vec3(1.0f));
  w.seconds(1);
  EXPECT_EQ(w.t().position(), glm::vec3(100, 200, 0));  // no motion
}

TEST(AnimateUI, EntrancesStartFromTheirValueAndEndWhereTheWidgetIs) {
  Widget w;
  auto* a = w.go->addComponent<animateUI>();
  a->PositionX = true;
  a->MoveFromX = -500;
  a->time = 0.5f;
  w.show();
  w.engine.steps(2);
  // Two steps in, the widget must still be near -500 and not at its resting 100.
  EXPECT_LT(w.t().position().x, 0.0f);
  w.seconds(0.6f);
  EXPECT_FLOAT_EQ(w.t().position().x, 100.0f);
}

TEST(AnimateUI, APulseWinsOverASwayAndStopsWhenHidden) {
  Widget w;
  auto* a = w.go->addComponent<animateUI>();
  a->loop = true;
  a->LoopMovenentX = true;
  a->MovementX = 50;
  a->time = 0.5f;
  w.show();
  w.seconds(0.5f);
  EXPECT_NEAR(w.t().localScale().x, 1.05f, 1e-3f);
  w.seconds(0.5f);
  EXPECT_NEAR(w.t().localScale().x, 1.0f, 1e-3f);  // and back: yo-yo
  EXPECT_FLOAT_EQ(w.t().position().x, 100.0f);   // no sway
  // Stops halfway through a rise, so the exact scale of 1 below can only come from hiding.
  w.seconds(0.25f);
  w.go->setActive(false);
  EXPECT_EQ(w.t().localScale(), glm::vec3(1.0f));
}

TEST(AnimateUI, HidingReturnsTheWidgetToItsPlaceUnderAParentThatMoved) {
  for (bool sway : {false, true}) {
    SCOPED_TRACE(sway ? "sway" : "entrance");
    Widget w;
    auto& screen = w.engine.createObject("Screen");
    w.t().setParent(&screen.transform());
    w.t().setLocalPosition({100, 200, 0});
    auto* a = w.go->addComponent<animateUI>();
    a->LoopMovenentX = sway;
    a->PositionX = !sway;
    a->MoveFromX = -500;
    a->MovementX = 50;
    a->time = 0.5f;
    w.show();
    // Twelve of the 30 steps, so either motion is still under way when the widget is hidden.
    w.seconds(0.2f);
    screen.transform().setPosition({300, 0, 0});  // the screen slides while the widget moves
    w.go->setActive(false);
    // A place remembered in world terms would give -200 here, since the screen now stands at 300.
    EXPECT_EQ(w.t().localPosition(), glm::vec3(100, 200, 0));
    EXPECT_EQ(w.t().position(), glm::vec3(400, 200, 0)) << "it rides with its screen";
  }
}

TEST(MotionHints, TheHandSweepsAndThePopTextFloatsThenReturn) {
  Widget w;
  auto* hand = w.go->addComponent<HandAnimationScript>();
  hand->Duration = 1;
  w.show();
  w.seconds(1);
  EXPECT_NEAR(w.t().position().x, HandAnimationScript::kSweepX, 1e-3f);
  // Moves the hand on from the end of its sweep, so Disable() has to bring it back.
  w.seconds(0.5f);
  hand->Disable();
  EXPECT_FALSE(w.go->activeSelf());
  EXPECT_EQ(w.t().position(), glm::vec3(100, 200, 0));

  Widget p;
  auto* pop = p.go->addComponent<TextAnimationScript>();
  auto* text = p.go->addComponent<sky::Text>();
  pop->Duration = 1;
  pop->Texts = {"WOW!"};
  p.show();
  EXPECT_EQ(text->text, "WOW!");
  p.seconds(0.5f);
  // The fixture put the object at y 200, so a value near 10 shows that the pop floats from its own
  // origin, where it also ends.
  EXPECT_NEAR(p.t().position().y, 10.0f, 0.5f);
  p.seconds(0.6f);
  EXPECT_FALSE(p.go->activeSelf());  // hid itself after Duration
  EXPECT_EQ(p.t().position(), glm::vec3(0.0f));
}

TEST(MotionHints, APraiseCutShortByItsScreenDoesNotReplayAndAScreensPopPlaysOnEveryShowing) {
  for (bool screensPop : {false, true}) {
    SCOPED_TRACE(screensPop ? "screen's pop" : "praise");
    sky::Engine engine;
    auto& screen = engine.createObject("Screen");
    auto& popObj = engine.createObject("Pop", &screen.transform());
    auto* text = engine.createObject("Text", &popObj.transform()).addComponent<sky::Text>();
    auto* pop = popObj.addComponent<TextAnimationScript>();
    pop->Duration = 1;
    pop->Texts = {"GREAT WIN!"};
    pop->ReplayOnShow = screensPop;
    popObj.setActive(screensPop);  // a praise waits to be activated
    engine.flushNew();
    // The praise is activated only after the first flush, as something shown in the middle of a
    // screen would be.
    if (!screensPop) popObj.setActive(true);
    engine.steps(30);
    screen.setActive(false);  // halfway through the float
    screen.setActive(true);
    engine.flushNew();
    EXPECT_EQ(popObj.activeInHierarchy(), screensPop) << "a praise is over once its screen hid it";
    if (!screensPop) continue;
    // Passes the 60 steps of Duration. The object itself must stay active, or the screen's next
    // showing could not play it again.
    engine.steps(70);
    EXPECT_FALSE(text->enabled()) << "done: the text is hidden";
    EXPECT_TRUE(popObj.activeSelf());
    // Emptied so that the last check proves the text is set afresh and not left over.
    text->text.clear();
    screen.setActive(false);
    screen.setActive(true);  // the next won match
    engine.flushNew();
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, "GREAT WIN!");
  }
}

}  // namespace

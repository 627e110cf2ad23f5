/*
 * Steps the aiming hint frame by frame and checks the hand's sweep and which of the two texts
 * shows. The fixture wires the objects but runs no steps, so a test can count frames from the
 * start. ShowHelp2 swaps the texts and stops the hand; HideHelp turns the root off.
 */
#include <gtest/gtest.h>

#include "store/help_text.h"

#include "engine/engine.h"

namespace {

struct Hint {
  sky::Engine engine;
  sky::GameObject* root = nullptr;
  HelpText* help = nullptr;
  sky::Transform* hand = nullptr;

  Hint() {
    root = &engine.createObject("HelpNew");
    help = root->addComponent<HelpText>();
    auto& handObj = engine.createObject("HandSymbol", &root->transform());
    hand = &handObj.transform();
    help->HandSymbol = &handObj;
    help->HelpTxt1 = &engine.createObject("Text1", &root->transform());
    help->HelpTxt2 = &engine.createObject("Text2", &root->transform());
    engine.flushNew();
  }
  float x() const { return hand->localPosition().x; }
};

TEST(AimingHint, TheHandSweepsBetweenTheEdges) {
  Hint h;
  EXPECT_TRUE(h.help->HelpTxt1->activeSelf());
  EXPECT_FALSE(h.help->HelpTxt2->activeSelf());
  // The nonzero y and z show that the sweep rewrites the whole position, setting both to 0.
  h.hand->setLocalPosition({0, 40, 3});
  // The hand moves 5 a frame: 51 frames reach 255, and the next goes back to 250. Another 101
  // frames cover 505, from 250 to -255.
  h.engine.steps(51);
  EXPECT_FLOAT_EQ(h.x(), 255.0f);
  EXPECT_EQ(h.hand->localPosition().y, 0.0f);
  EXPECT_EQ(h.hand->localPosition().z, 0.0f);
  h.engine.steps(1);
  EXPECT_FLOAT_EQ(h.x(), 250.0f);  // turned back
  h.engine.steps(101);
  EXPECT_FLOAT_EQ(h.x(), -255.0f);
  h.engine.steps(1);
  EXPECT_FLOAT_EQ(h.x(), -250.0f);
}

TEST(AimingHint, AimingFreezesTheHandForTheLifeOfTheHint) {
  Hint h;
  h.engine.steps(10);
  h.root->sendMessage("ShowHelp2");  // as the aiming code does
  const float frozen = h.x();
  h.engine.steps(20);
  EXPECT_FLOAT_EQ(h.x(), frozen);
  EXPECT_FALSE(h.help->HelpTxt1->activeSelf());
  EXPECT_TRUE(h.help->HelpTxt2->activeSelf());
  h.root->sendMessage("HideHelp");
  EXPECT_FALSE(h.root->activeSelf());
  h.root->setActive(true);  // shown again: first text, hand still frozen
  h.engine.steps(5);
  EXPECT_TRUE(h.help->HelpTxt1->activeSelf());
  EXPECT_FALSE(h.help->HelpTxt2->activeSelf());
  EXPECT_FLOAT_EQ(h.x(), frozen);
}

}  // namespace

/*
 * Deals amounts into a grid of chest boxes, opens some, and checks the cash paid, the locking of
 * the grid and the start of another round. The fixture builds the boxes under the session's chest
 * screen and sets the cash to 0, so the balance is exactly what the boxes paid. Showing the screen
 * deals the amounts, OpenBox pays from them, and the parent screen's success event readies the
 * grid for three more openings.
 */
#include "store/chest_boxes_script.h"

#include <algorithm>
#include <numeric>

#include "../progress/screen_fixture.h"
#include "store/chest_box_parent.h"

namespace {

struct ChestScreen : screen_test::Scene {
  sky::GameObject* screen = nullptr;
  ChestBoxesScript* grid = nullptr;
  chestBoxParent* parent = nullptr;

  ChestScreen() {
    screen = chests;  // the session's chest screen
    auto& panel = object("ChestBoxes", screen);
    grid = panel.addComponent<ChestBoxesScript>();
    for (int i = 0; i < ChestBoxesScript::kBoxes; ++i) {
      auto& box = object(sky::str("Box_", i), &panel);
      box.addComponent<sky::Button>();
      // Child order matters: open() reads child 1, so Opened has to be added second.
      object("Closed", &box);
      object("Opened", &box).setActive(false);
      grid->Box_Parent.emplace_back(&box);
      grid->Bonus_Text.push_back(object("Amount", &box).addComponent<sky::Text>());
    }
    grid->get3xBtn = &object("get3xBtn", screen);
    grid->NoThanksBtn = &object("NoThanksBtn", screen);
    parent = screen->addComponent<chestBoxParent>();
    parent->chestBoxes = &panel;
    prefs.setInt(GameEnums::GAMECASH, 0);
  }
  bool open(int i) const { return grid->Box_Parent[static_cast<size_t>(i)]->transform().child(1)->gameObject().activeSelf(); }
  bool interactable(int i) const { return grid->Box_Parent[static_cast<size_t>(i)]->getComponent<sky::Button>()->interactable; }
  int cash() { return prefs.getInt(GameEnums::GAMECASH); }
};

TEST(ChestBoxes, TheDealIsACyclicShuffleEveryTime) {
  ChestScreen c;
  std::vector<int32_t> before = c.grid->GainedCash;
  for (int deal = 0; deal < 50; ++deal) {
    c.screen->setActive(false);
    c.show(*c.screen);
    const std::vector<int32_t>& now = c.grid->GainedCash;
    // A shuffle made of one cycle leaves no position fixed, which an ordinary shuffle does not
    // promise. The check compares values, so it relies on the amounts being distinct.
    for (size_t i = 0; i < now.size(); ++i) EXPECT_NE(now[i], before[i]) << "deal " << deal << ", box " << i;
    EXPECT_EQ(c.grid->StoreAddCash, now);
    EXPECT_EQ(c.grid->Bonus_Text[4]->text, std::to_string(now[4]));
    std::vector<int32_t> a = now, b = before;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);  // the same amounts
    before = now;
  }
}

TEST(ChestBoxes, ThreeOpeningsPayTheirBoxesThenLockTheGrid) {
  ChestScreen c;
  c.show(*c.screen);
  EXPECT_FALSE(c.grid->get3xBtn->activeSelf());
  // A reference, not a copy: it follows the grid's own list, so the sums below hold only while no
  // new deal happens.
  const auto& dealt = c.grid->StoreAddCash;
  c.grid->OpenBox(1);
  c.grid->OpenBox(1);  // the same box again pays nothing
  c.grid->OpenBox(5);
  EXPECT_EQ(c.cash(), dealt[1] + dealt[5]);
  // The repeated tap on box 1 did not count as an opening: two of the three are used, so the grid
  // is still live.
  EXPECT_TRUE(c.interactable(0));
  c.grid->OpenBox(8);
  EXPECT_EQ(c.cash(), dealt[1] + dealt[5] + dealt[8]);
  EXPECT_TRUE(c.open(1) && c.open(5) && c.open(8));
  EXPECT_FALSE(c.open(0));
  for (int i = 0; i < ChestBoxesScript::kBoxes; ++i) EXPECT_FALSE(c.interactable(i)) << i;
  EXPECT_TRUE(c.grid->get3xBtn->activeSelf());
  EXPECT_TRUE(c.grid->NoThanksBtn->activeSelf());
  const int paid = c.cash();
  // Box 0 was never opened, so it is the lock that keeps it from paying.
  c.grid->OpenBox(0);  // locked
  c.grid->OpenBox(12);
  EXPECT_EQ(c.cash(), paid);
}

TEST(ChestBoxes, AGrantedVideoDealsAgainAndNoThanksCloses) {
  ChestScreen c;
  c.show(*c.screen);
  for (int i : {0, 1, 2}) c.grid->OpenBox(i);
  c.parent->Get3_SuccessEvent();
  EXPECT_EQ(c.grid->BoxesOpenCount, 0);
  for (int i = 0; i < ChestBoxesScript::kBoxes; ++i) {
    EXPECT_TRUE(c.interactable(i));
    EXPECT_FALSE(c.open(i));
  }
  EXPECT_FALSE(c.grid->get3xBtn->activeSelf());
  EXPECT_FALSE(c.grid->NoThanksBtn->activeSelf());
  c.parent->Get3_Btn();  // no plug-in layer: nothing happens
  c.parent->NoThanksBtn();
  EXPECT_FALSE(c.screen->activeSelf());
}

}  // namespace

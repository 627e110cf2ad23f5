#include "store/best_prize_script.h"

#include "../progress/screen_fixture.h"

namespace {

struct PrizeCards : screen_test::Scene {
  sky::GameObject* panel = nullptr;
  bestPrizeScript* cards = nullptr;

  PrizeCards() {
    panel = &object("BestPrizeUI");
    panel->setActive(false);
    cards = panel->addComponent<bestPrizeScript>();
    for (auto* f : {&cards->open1, &cards->open2, &cards->open3, &cards->video1, &cards->video2, &cards->video3,
                    &cards->card1, &cards->card2, &cards->card3, &cards->CardOpen1, &cards->CardOpen2, &cards->CardOpen3})
      *f = &object("part", panel);
    for (int i = 0; i < 3; ++i) cards->Bonus_Text.push_back(object("Amount", panel).addComponent<sky::Text>());
    prefs.setInt(GameEnums::GAMECASH, 0);
  }
  std::string shown(std::initializer_list<sky::Ref<sky::GameObject>*> parts) const {
    std::string out;
    for (auto* p : parts) out += (*p)->activeSelf() ? '1' : '0';
    return out;
  }
  int cash() { return prefs.getInt(GameEnums::GAMECASH); }
};

TEST(PrizeCards, TheFreeCardPaysAndOffersTheOthersForVideos) {
  PrizeCards p;
  p.show(*p.panel);
  auto& c = *p.cards;
  EXPECT_EQ(p.shown({&c.open1, &c.open2, &c.open3, &c.video1, &c.video2, &c.video3}), "111000");
  EXPECT_EQ(c.Bonus_Text[1]->text, std::to_string(c.StoreAddCash[1]));
  c.OpenBtnClick(2);
  EXPECT_EQ(p.cash(), c.StoreAddCash[1]);
  EXPECT_EQ(p.shown({&c.open1, &c.open2, &c.open3, &c.video1, &c.video2, &c.video3}), "000101");
  EXPECT_EQ(p.shown({&c.card1, &c.card2, &c.card3, &c.CardOpen1, &c.CardOpen2, &c.CardOpen3}), "101010");
  c.OpenBtnClick(1);  // the free turn is spent
  EXPECT_EQ(p.cash(), c.StoreAddCash[1]);
}

TEST(PrizeCards, EachCardPaysOncePerDeal) {
  PrizeCards p;
  p.show(*p.panel);
  auto& c = *p.cards;
  c.OpenBtnClick(1);
  c.VideoSuccess_3();
  c.VideoSuccess_3();  // a reward delivered twice
  c.VideoSuccess_1();  // the card already turned for free
  EXPECT_EQ(p.cash(), c.StoreAddCash[0] + c.StoreAddCash[2]);
  EXPECT_FALSE(c.video3->activeSelf());
  EXPECT_TRUE(c.video2->activeSelf());
  c.OpenBtnClick_Video(2);  // no plug-in layer: the card stays face down
  EXPECT_TRUE(c.card2->activeSelf());

  // A new deal turns every card face down again.
  const std::vector<int32_t> before = c.GainedCash;
  p.panel->setActive(false);
  p.show(*p.panel);
  EXPECT_EQ(p.shown({&c.card1, &c.card2, &c.card3, &c.open1, &c.video1}), "11110");
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NE(c.GainedCash[i], before[i]) << i;
}

TEST(PrizeCards, AVideoRewardBeforeTheFreeTurnLeavesTheFreeTurnForAnotherCard) {
  PrizeCards p;
  p.show(*p.panel);
  auto& c = *p.cards;
  c.VideoSuccess_2();  // a reward that arrives early (a video asked for on an earlier showing)
  EXPECT_EQ(p.cash(), c.StoreAddCash[1]);
  EXPECT_FALSE(c.open2->activeSelf()) << "the card is face up: nothing to open";
  c.OpenBtnClick(2);  // a tap on it does not spend the free turn
  EXPECT_EQ(p.cash(), c.StoreAddCash[1]);
  c.OpenBtnClick(3);
  EXPECT_EQ(p.cash(), c.StoreAddCash[1] + c.StoreAddCash[2]);
  EXPECT_EQ(p.shown({&c.video1, &c.video2, &c.video3}), "100") << "only the card still face down is offered";
}

}  // namespace

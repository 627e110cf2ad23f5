#include "../match/match_fixture.h"
#include "progress/balance_count_up.h"
#include "progress/main_menu.h"

namespace {

using match_test::MatchScene;

class WalletTest : public ::testing::Test {
 protected:
  MatchScene scene;
  sky::PrefStore& prefs = scene.engine.prefs();
  void SetUp() override { scene.engine.steps(2); }
};

TEST_F(WalletTest, BuyingShotPower) {
  struct Case {
    int cash, level;
    int cashAfter, levelAfter;
    const char* text;  // ShotPowerText afterwards; null when unchanged
  };
  const Case cases[] = {
      {249, 5, 249, 5, nullptr},  // not enough cash
      {250, 5, 0, 6, "Full"},
      {100, 1, 50, 2, "100"},
      {5000, 6, 5000, 6, "Full"},  // already full: nothing charged
      {0, 6, 0, 6, nullptr},
  };
  for (const Case& c : cases) {
    prefs.setInt(GameEnums::GAMECASH, c.cash);
    prefs.setInt(GameEnums::SHOT_POWER, c.level);
    scene.gm->ShotPowerText->text = "unchanged";
    scene.gm->BuyShotPower();
    EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), c.cashAfter) << c.cash << "/" << c.level;
    EXPECT_EQ(prefs.getInt(GameEnums::SHOT_POWER), c.levelAfter) << c.cash << "/" << c.level;
    EXPECT_EQ(scene.gm->ShotPowerText->text, c.text ? c.text : "unchanged") << c.cash << "/" << c.level;
  }
}

TEST_F(WalletTest, DamagedShotPowerNeverPaysThePlayer) {
  sky::log::Capture log;
  prefs.setInt(GameEnums::GAMECASH, 100);
  prefs.setInt(GameEnums::SHOT_POWER, -3);
  scene.gm->BuyShotPower();
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), 50);
  EXPECT_EQ(prefs.getInt(GameEnums::SHOT_POWER), 2);
  EXPECT_TRUE(log.contains("SHOT_POWER"));
}

TEST_F(WalletTest, ShotPowerTextOnTheFirstFrame) {
  EXPECT_EQ(scene.gm->ShotPowerText->text, "50");
  MatchScene full;
  full.engine.prefs().setInt(GameEnums::SHOT_POWER, 6);
  full.engine.steps(1);
  EXPECT_EQ(full.gm->ShotPowerText->text, "Full");
}

TEST_F(WalletTest, AddAndDeductChangeOnlyTheBalance) {
  prefs.setInt(GameEnums::GAMECASH, 10);
  scene.gm->Add_Cash(50);
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), 60);
  scene.gm->Deduct_Cash(100);
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), -40) << "the spender checks the balance, not the wallet";
  prefs.setInt(GameEnums::GAMECASH, 2147483600);
  scene.gm->Add_Cash(100);
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), 2147483647) << "a huge balance saturates instead of wrapping";
}

TEST_F(WalletTest, DoubleCashTouchesOnlyTheShopBalance) {
  prefs.setInt("Currency", 100);
  prefs.setInt(GameEnums::GAMECASH, 70);
  scene.gm->DoubleCash();
  EXPECT_EQ(prefs.getInt("Currency"), 150);
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), 70);
}

TEST_F(WalletTest, RefreshChargeFillsTheMeter) {
  for (int charge : {0, 2, 5}) {
    GameManager::Charge = charge;
    scene.gm->RefreshCharge();
    EXPECT_FLOAT_EQ(scene.gm->FillCharge->fillAmount, static_cast<float>(charge) / 5);
  }
}

// A display that records what the count-up writes.
class BalanceDisplay : public sky::Behaviour {
 public:
  std::vector<int> shown;
  void CharPercentFill(int v) { shown.push_back(v); }
  const sky::OpTable* operations() const override {
    static const sky::OpTable ops{sky::op<&BalanceDisplay::CharPercentFill>("CharPercentFill")};
    return &ops;
  }
};

TEST_F(WalletTest, BalanceCountsUpFromZeroInHalfASecond) {
  auto* display = scene.engine.createObject("Menu").addComponent<BalanceDisplay>();
  scene.engine.step();
  prefs.setInt(GameEnums::GAMECASH, 250);
  StartBalanceCountUp(*display);
  scene.runFor(0.25f);
  ASSERT_FALSE(display->shown.empty());
  EXPECT_NEAR(display->shown.back(), 125, 5) << "linear";
  scene.runFor(0.3f);
  EXPECT_EQ(display->shown.back(), 250);
  for (size_t i = 1; i < display->shown.size(); ++i) EXPECT_LE(display->shown[i - 1], display->shown[i]);

  display->shown.clear();
  StartBalanceCountUp(*display);  // a small change still counts from 0
  scene.engine.step();
  EXPECT_LT(display->shown.front(), 20);
}

TEST_F(WalletTest, AddCashCountsTheMenuBalanceUp) {
  auto& menuObj = scene.engine.createObject("Menu");
  auto* menu = menuObj.addComponent<MainMenu>();
  menu->moneyText = scene.engine.createObject("Money").addComponent<sky::Text>();
  scene.engine.step();
  prefs.setInt(GameEnums::GAMECASH, 100);
  scene.gm->Add_Cash(50);
  EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), 150);
  scene.engine.step();
  EXPECT_LT(std::stoi(menu->moneyText->text), 30) << "the count starts again from 0";
  scene.runFor(0.5f);
  EXPECT_EQ(menu->moneyText->text, "150");
  scene.gm->Deduct_Cash(40);
  scene.runFor(0.55f);
  EXPECT_EQ(menu->moneyText->text, "110");
}

}  // namespace

/*
 * Runs the match manager's wallet calls in a small match scene and checks the stored cash, the
 * shot power level, the texts and the toasts they leave. The tests write balances straight into
 * the preference store, make a call and read the store back. Two helper classes record what passes
 * through them: a store that counts its transactions and a display that keeps the numbers a
 * count-up writes. The counting balance moves with engine time, so those tests step the engine
 * before they look.
 */
#include <climits>
#include <functional>

#include "../match/match_fixture.h"
#include "progress/balance_count_up.h"
#include "progress/main_menu.h"
#include "base/wallet.h"
#include "tests/progress/toast_fixture.h"

namespace {

using match_test::MatchScene;

class WalletTest : public ::testing::Test {
 protected:
  MatchScene scene;
  // Bound to the store the engine holds at construction, so scene has to be declared first. The
  // transaction test installs another store and therefore reads through its own pointer.
  sky::PrefStore& prefs = scene.engine.prefs();
  void SetUp() override { scene.engine.steps(2); }
};

TEST_F(WalletTest, BuyingShotPower) {
  struct Case {
    int cash, level;
    int cashAfter, levelAfter;
    const char* text;  // ShotPowerText afterwards; null when unchanged
  };
  // A step up costs 50 times the current level, and the text then shows the next price: from level
  // 1 it charges 50 and shows 100. At level 5 the price is 250, so 249 buys nothing. Fifty times
  // INT_MAX does not fit in an int; wrapped to 32 bits it would be -50, which the balance would
  // cover.
  const Case cases[] = {
      {249, 5, 249, 5, nullptr},  // not enough cash
      {250, 5, 0, 6, "Full"},
      {100, 1, 50, 2, "100"},
      {5000, 6, 5000, 6, "Full"},  // already full: nothing charged
      {0, 6, 0, 6, nullptr},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, nullptr},  // a damaged huge level: no price overflows
  };
  for (const Case& c : cases) {
    prefs.setInt(GameEnums::GAMECASH, c.cash);
    prefs.setInt(GameEnums::SHOT_POWER, c.level);
    // A marker no purchase writes, so the rows with a null text can tell an untouched label from
    // one rewritten with the same words.
    scene.gm->ShotPowerText->text = "unchanged";
    scene.gm->BuyShotPower();
    EXPECT_EQ(prefs.getInt(GameEnums::GAMECASH), c.cashAfter) << c.cash << "/" << c.level;
    EXPECT_EQ(prefs.getInt(GameEnums::SHOT_POWER), c.levelAfter) << c.cash << "/" << c.level;
    EXPECT_EQ(scene.gm->ShotPowerText->text, c.text ? c.text : "unchanged") << c.cash << "/" << c.level;
  }
}

TEST_F(WalletTest, PurchasesAndPaymentsSayWhatHappenedInAToast) {
  toast_test::Toasts toasts(scene.engine);
  struct Case {
    int cash, level;  // -1: a payment of 50 instead of a purchase
    const char* toast;
  };
  const Case cases[] = {
      {0, -1, "50 Cash Added"},
      {40, 2, "Not Enough Cash"},
      {0, 6, "You Have Full Shot Power"},  // both apply: the later toast replaces the earlier
      {5000, 6, "You Have Full Shot Power"},
      {100, 1, "Shot Power Increased"},
  };
  for (const Case& c : cases) {
    // Two neighbouring rows expect the same full-power toast; without clearing, the second would
    // pass on the text left by the first.
    toasts.clear();
    prefs.setInt(GameEnums::GAMECASH, c.cash);
    if (c.level < 0) {
      scene.gm->Add_Cash(50);
    } else {
      prefs.setInt(GameEnums::SHOT_POWER, c.level);
      scene.gm->BuyShotPower();
    }
    EXPECT_EQ(toasts.shown(), c.toast) << c.cash << "/" << c.level;
  }
}

// Counts the store's transactions: a set outside a batch, or a whole outermost batch.
class CountingPrefs : public sky::PrefStore {
 public:
  std::unique_ptr<sky::PrefStore> inner = sky::openMemoryPrefs();
  int transactions = 0;
  bool hasKey(std::string_view k, sky::PrefKind kind) const override { return inner->hasKey(k, kind); }
  int getInt(std::string_view k, int d) const override { return inner->getInt(k, d); }
  std::string getString(std::string_view k, std::string_view d) const override { return inner->getString(k, d); }
  void setInt(std::string_view k, int v) override { inner->setInt(k, v), wrote(); }
  void setString(std::string_view k, std::string_view v) override { inner->setString(k, v), wrote(); }
  // Batches nest by depth, and only the commit that brings the depth back to 0 can count. A batch
  // in which nothing was set adds no transaction.
  void beginBatch() override { ++depth_; }
  void commitBatch() override {
    if (--depth_ == 0 && dirty_) ++transactions, dirty_ = false;
  }
  std::vector<std::string> keys() const override { return inner->keys(); }

 private:
  void wrote() { depth_ > 0 ? void(dirty_ = true) : void(++transactions); }
  int depth_ = 0;
  bool dirty_ = false;
};

TEST_F(WalletTest, ShotPowerIsPaidAndGivenInOneTransaction) {
  auto store = std::make_unique<CountingPrefs>();
  // Taken before the move, because the unique_ptr is empty afterwards and the test still needs the
  // counter.
  CountingPrefs* counting = store.get();
  counting->setInt(GameEnums::GAMECASH, 120);
  counting->setInt(GameEnums::SHOT_POWER, 2);
  scene.engine.setPrefs(std::move(store));
  // The two sets above ran outside a batch and counted one each, so the count restarts just before
  // the purchase. Level 2 costs 100, which leaves 20 of the 120.
  counting->transactions = 0;
  scene.gm->BuyShotPower();
  EXPECT_EQ(counting->getInt(GameEnums::GAMECASH, 0), 20);
  EXPECT_EQ(counting->getInt(GameEnums::SHOT_POWER, 0), 3);
  EXPECT_EQ(counting->transactions, 1) << "the charge and the new level survive or vanish together";
}

TEST_F(WalletTest, ShotPowerPriceReadsTheLevelAsThePurchaseDoes) {
  sky::log::Capture log;
  struct Case {
    int stored;
    const char* text;
  };
  // Below 1 the purchase counts the level as 1; the price it shows is that one's.
  for (const Case c : {Case{-3, "50"}, Case{0, "50"}, Case{INT_MIN, "50"}, Case{3, "150"}, Case{INT_MAX, "Full"}}) {
    // A new scene for each row, since the level has to be stored before the first frame writes the
    // price.
    MatchScene fresh;
    fresh.engine.prefs().setInt(GameEnums::SHOT_POWER, c.stored);
    fresh.engine.steps(1);
    EXPECT_EQ(fresh.gm->ShotPowerText->text, c.text) << c.stored;
  }
}

// Taken as it stands, level -3 would give a price of -150, and charging that would add cash.
// Counted as level 1 it costs 50, so 100 becomes 50 and the new level is 2, with the key named in
// the log.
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
  // 2147483600 plus 100 passes the int limit by 53, so the sum has to stop at 2147483647.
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

// The meter is full at a charge of 5, so a charge of 2 fills 0.4 of it.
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
  // Publishes CharPercentFill under its name. The tests never call it themselves, so what shown
  // holds came from the count-up. The table is static, so the returned pointer stays valid between
  // calls.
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
  // Together with the first quarter second this makes 0.55 s, past the end of the count, where the
  // value must be exactly 250 and not a rounded neighbour.
  scene.runFor(0.3f);
  EXPECT_EQ(display->shown.back(), 250);
  for (size_t i = 1; i < display->shown.size(); ++i) EXPECT_LE(display->shown[i - 1], display->shown[i]);

  display->shown.clear();
  StartBalanceCountUp(*display);  // a small change still counts from 0
  scene.engine.step();
  // The display already stood at 250, so a count resuming from the old value would start far above
  // 20.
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
  // One step into the count to 150 the text is still small; a count going on from the old balance
  // would read at least 100.
  EXPECT_LT(std::stoi(menu->moneyText->text), 30) << "the count starts again from 0";
  scene.runFor(0.5f);
  EXPECT_EQ(menu->moneyText->text, "150");
  scene.gm->Deduct_Cash(40);
  scene.runFor(0.55f);
  EXPECT_EQ(menu->moneyText->text, "110");
}

// The menu hears the wallet: its count starts again on every change of the match wallet and after
// every purchase in the shops, and a gift to the shop balance (DoubleCash) leaves it alone.
TEST_F(WalletTest, TheMenuBalanceHearsChangesAndPurchasesButNotAGift) {
  prefs.setInt(GameEnums::GAMECASH, 300);
  prefs.setInt(Wallet::key(Purse::Shop), 500);
  auto& menuObj = scene.engine.createObject("Menu");
  auto* menu = menuObj.addComponent<MainMenu>();
  menu->moneyText = scene.engine.createObject("Money").addComponent<sky::Text>();
  scene.engine.step();
  struct Case {
    const char* name;
    std::function<void()> act;
    bool restarts;
  };
  // The menu shows the match balance, which stays at 300 or 310 through these rows. A text below
  // 100 one step after the act therefore means the count began again, even for the shop purchase,
  // which draws on the other purse.
  const Case cases[] = {
      {"cash paid", [&] { scene.gm->Add_Cash(10); }, true},
      {"cash spent", [&] { scene.gm->Deduct_Cash(10); }, true},
      {"shop purchase", [&] { Wallet::pay(prefs, Purse::Shop, 50, {}); }, true},
      {"gift to the shop", [&] { scene.gm->DoubleCash(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Longer than the half-second count, so the previous row's count has ended and the text equals
    // the balance before the next act.
    scene.runFor(0.6f);
    ASSERT_EQ(menu->moneyText->text, std::to_string(prefs.getInt(GameEnums::GAMECASH)));
    c.act();
    scene.engine.step();
    EXPECT_EQ(std::stoi(menu->moneyText->text) < 100, c.restarts);
  }
  // The step lets the destruction take effect before the wallet changes again. Nothing is asserted
  // after the payment: the test passes if the call returns without reaching the destroyed menu.
  scene.engine.destroy(&menuObj);
  scene.engine.step();
  scene.gm->Add_Cash(0);  // a menu gone has ended its subscription
}

}  // namespace

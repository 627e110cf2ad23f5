/*
 * Checks the two balances kept in a preference store and the notices sent when they change. A
 * payment runs its recording callback before listeners are told, and a refused one leaves balance,
 * record and listeners untouched. Subscriptions are ended by id alone, without naming the store.
 */
#include "base/wallet.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "base/game_enums.h"
#include "engine/prefs/prefs.h"

namespace {

struct Heard {
  Purse purse;
  long long change;
  int balance;
};

TEST(Wallet, APurchaseIsPaidAndRecordedTogetherOrNotAtAll) {
  struct Case {
    int balance, price;
    bool paid;
    int after;
  };
  // An exact balance is enough, one short is not. A negative balance refuses even a price of 0,
  // while a balance of 0 accepts it.
  const Case cases[] = {{50, 50, true, 0}, {49, 50, false, 49}, {-10, 0, false, -10}, {0, 0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.balance << " for " << c.price);
    auto prefs = sky::openMemoryPrefs();
    prefs->setInt(Wallet::key(Purse::Shop), c.balance);
    std::vector<Heard> heard;
    const int sub = Wallet::listen(*prefs, [&](Purse p, long long ch, int b) { heard.push_back({p, ch, b}); });
    bool recordedInsideTheBatch = false;
    const bool paid = Wallet::pay(*prefs, Purse::Shop, c.price, [&] {
      prefs->setInt("BoughtItem", 1);
      // Still empty here means no listener has been told while the purchase is being written.
      recordedInsideTheBatch = heard.empty();
    });
    // The listener holds a reference to this pass's vector, so it must end before the vector does.
    Wallet::unlisten(sub);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(prefs->getInt(Wallet::key(Purse::Shop)), c.after);
    EXPECT_EQ(prefs->getInt("BoughtItem"), c.paid ? 1 : 0);
    ASSERT_EQ(heard.size(), c.paid ? 1u : 0u) << "one notice, after the purchase is written";
    if (c.paid) {
      EXPECT_TRUE(recordedInsideTheBatch);
      EXPECT_EQ(heard[0].purse, Purse::Shop);
      // A free purchase also gives its one notice, with a change of 0.
      EXPECT_EQ(heard[0].change, -c.price);
      EXPECT_EQ(heard[0].balance, c.after);
    }
  }
}

TEST(Wallet, ChangesSaturateAndKeepTheTwoBalancesApart) {
  auto prefs = sky::openMemoryPrefs();
  EXPECT_EQ(Wallet::key(Purse::Cash), GameEnums::GAMECASH);
  prefs->setInt(Wallet::key(Purse::Cash), INT_MAX - 5);
  Wallet::change(*prefs, Purse::Cash, 100);
  EXPECT_EQ(Wallet::balance(*prefs, Purse::Cash), INT_MAX);
  // Widening before the multiplication avoids int overflow in the test itself; the sum then stops
  // at INT_MIN.
  Wallet::change(*prefs, Purse::Shop, -static_cast<long long>(INT_MAX) * 4);
  EXPECT_EQ(Wallet::balance(*prefs, Purse::Shop), INT_MIN);
  EXPECT_EQ(Wallet::balance(*prefs, Purse::Cash), INT_MAX);
}

// Two games in one process (tests, tools) each hear only their own store; a listener that ends a
// subscription while hearing a change is safe, and an ended one hears nothing more.
TEST(Wallet, ListenersHearOnlyTheirStoreUntilTheyEnd) {
  auto mine = sky::openMemoryPrefs();
  auto other = sky::openMemoryPrefs();
  std::vector<Heard> a, b;
  // Declared ahead of the first listener, which captures it by reference and reads the id assigned
  // later.
  int subB = 0;
  const int subA = Wallet::listen(*mine, [&](Purse p, long long ch, int bal) {
    a.push_back({p, ch, bal});
    Wallet::unlisten(subB);  // b goes before it would have heard this change
  });
  subB = Wallet::listen(*mine, [&](Purse p, long long ch, int bal) { b.push_back({p, ch, bal}); });
  Wallet::change(*other, Purse::Cash, 10);
  EXPECT_TRUE(a.empty());
  Wallet::change(*mine, Purse::Cash, 10);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].balance, 10);
  EXPECT_TRUE(b.empty());
  Wallet::unlisten(subA);
  // Both subscriptions have ended, so the count stays at the one notice heard earlier.
  Wallet::change(*mine, Purse::Cash, 10);
  EXPECT_EQ(a.size(), 1u);
}

}  // namespace

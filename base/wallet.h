// The two balances and every change to them: the match wallet "GAMECASH" (paid by chests, prize
// cards, penalty wins and videos; spent on characters and shot power, through GameManager's
// Add_Cash and Deduct_Cash) and the shop balance "Currency" (spent on clothes and disc skins).
// Each key is written here only. Whoever shows a balance listens instead of polling: a change
// tells every listener of the same preference store which balance moved, by how much, and to what.
#pragma once

#include <functional>
#include <string>

namespace sky {
class PrefStore;
}

enum class Purse { Cash, Shop };

class Wallet {
 public:
  using Listener = std::function<void(Purse purse, long long change, int balance)>;

  static const std::string& key(Purse purse);
  static int balance(const sky::PrefStore& prefs, Purse purse);
  // Adds amount (negative: takes it), saturating at the int limits, then tells the listeners.
  static void change(sky::PrefStore& prefs, Purse purse, long long amount);
  // A purchase: when the balance holds price, takes it and writes what it bought (record) in one
  // batch, so both survive or vanish together, then tells the listeners. Short: false, nothing written.
  static bool pay(sky::PrefStore& prefs, Purse purse, int price, const std::function<void()>& record);

  // Listens to the balances of prefs until the returned subscription ends. Subscriptions belong to
  // the objects that hold them (ended in their onDestroy at the latest), not to the game's state.
  static int listen(sky::PrefStore& prefs, Listener listener);
  static void unlisten(int subscription);

 private:
  static void write(sky::PrefStore& prefs, Purse purse, long long amount);
  static void notify(sky::PrefStore& prefs, Purse purse, long long change);
};

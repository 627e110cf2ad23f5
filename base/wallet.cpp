/*
 * Keeps balances in the preference store alone, with no cached copy, so each read sees the latest
 * write. Both ways of changing one store the new value through write first and call notify after
 * it, so listeners hear a balance already in place. Subscriptions for all stores share one list,
 * filtered by store address.
 */
#include "base/wallet.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/game_enums.h"
#include "engine/prefs/prefs.h"

namespace {

const std::string kShopKey = "Currency";

struct Subscription {
  int id;
  sky::PrefStore* prefs;
  Wallet::Listener listener;
};
std::vector<Subscription>& subscriptions() {
  static std::vector<Subscription> subs;
  return subs;
}
int lastId = 0;

}  // namespace

const std::string& Wallet::key(Purse purse) { return purse == Purse::Cash ? GameEnums::GAMECASH : kShopKey; }

int Wallet::balance(const sky::PrefStore& prefs, Purse purse) { return prefs.getInt(key(purse)); }

void Wallet::write(sky::PrefStore& prefs, Purse purse, long long amount) {
  // Summed in 64 bits so the clamp sees the true total: 2147483000 + 1000 is stored as 2147483647
  // instead of wrapping.
  const long long sum = static_cast<long long>(balance(prefs, purse)) + amount;
  prefs.setInt(key(purse), static_cast<int>(std::clamp(sum, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX))));
}

void Wallet::change(sky::PrefStore& prefs, Purse purse, long long amount) {
  write(prefs, purse, amount);
  notify(prefs, purse, amount);
}

bool Wallet::pay(sky::PrefStore& prefs, Purse purse, int price, const std::function<void()>& record) {
  if (balance(prefs, purse) < price) return false;
  {
    sky::PrefBatch batch(prefs);
    if (record) record();
    write(prefs, purse, -static_cast<long long>(price));
  }
  // The batch's scope has closed, so listeners run outside it.
  notify(prefs, purse, -static_cast<long long>(price));
  return true;
}

int Wallet::listen(sky::PrefStore& prefs, Listener listener) {
  // Ids count up from 1 and are not reused, so an old id cannot end a newer subscription.
  subscriptions().push_back({++lastId, &prefs, std::move(listener)});
  return lastId;
}

void Wallet::unlisten(int subscription) {
  auto& subs = subscriptions();
  subs.erase(std::remove_if(subs.begin(), subs.end(), [&](const Subscription& s) { return s.id == subscription; }),
             subs.end());
}

void Wallet::notify(sky::PrefStore& prefs, Purse purse, long long change) {
  const int now = balance(prefs, purse);
  // A listener may end its own subscription (or another's) as it hears the change.
  const std::vector<Subscription> subs = subscriptions();
  for (const Subscription& s : subs) {
    if (s.prefs != &prefs) continue;
    const auto& live = subscriptions();
    // The copy still holds subscriptions ended by an earlier listener in this loop; the live list
    // decides.
    if (std::none_of(live.begin(), live.end(), [&](const Subscription& l) { return l.id == s.id; })) continue;
    s.listener(purse, change, now);
  }
}

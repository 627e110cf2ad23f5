/*
 * Recolours a button's face on each update from its price text and the current balance.
 */
#include "content/afford_look.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"

void AffordLook::update() {
  long long cost = 0;
  bool priced = false;
  if (price) {
    const std::string& t = price->text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), cost);
    // The whole text must be a positive number: "250" counts, "250x" and "0" do not.
    priced = ec == std::errc() && end == t.data() + t.size() && cost > 0;
  }
  const long long balance = Wallet::balance(engine().prefs(), purse);
  const bool isShort = priced && balance < cost;
  if (face) face->color = isShort ? greyed : colour;
}

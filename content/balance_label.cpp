#include "content/balance_label.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "progress/amount_text.h"
#include "base/league_ladder.h"

void BalanceLabel::onEnable() {
  show(Wallet::balance(engine().prefs(), purse));
  subscription_ = Wallet::listen(engine().prefs(), [this](Purse changed, long long, int balance) {
    if (changed == purse) show(balance);
  });
}

void BalanceLabel::onDisable() { Wallet::unlisten(subscription_); }

void BalanceLabel::show(int balance) {
  if (text) text->text = amountText(balance);
}

void LeagueNameLabel::onEnable() {
  if (text) text->text = ladder::leagueName(ladder::currentLeague(engine().prefs()));
}

void SelectedMarker::update() {
  if (!list || !marker) return;
  const int k = engine().prefs().getInt(key);
  const bool valid = k >= 0 && k < list->transform().childCount();
  if (marker->activeSelf() != valid) marker->setActive(valid);
  if (valid) marker->transform().setLocalPosition(list->transform().child(k)->localPosition());
}

/*
 * Shows stored progress in labels and a marker. BalanceLabel listens to the wallet between
 * onEnable and onDisable: heard sets a target, and update moves the shown number towards it in
 * unscaled time.
 */
#include "content/balance_label.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "base/league_ladder.h"

void BalanceLabel::onEnable() {
  shown_ = from_ = to_ = Wallet::balance(engine().prefs(), purse);
  write();
  subscription_ = Wallet::listen(engine().prefs(), [this](Purse changed, long long, int balance) {
    if (changed == purse) heard(balance);
  });
}

void BalanceLabel::onDisable() { Wallet::unlisten(subscription_); }

void BalanceLabel::heard(long long balance) {
  if (countSeconds <= 0) {
    shown_ = from_ = to_ = balance;
    write();
    return;
  }
  // Starts from the number on screen, so a change heard in mid-count carries on without a jump.
  from_ = shown_;
  to_ = balance;
  since_ = engine().time().unscaledTime + countDelay;
}

void BalanceLabel::update() {
  if (shown_ == to_) return;
  // Negative during countDelay, so the clamp holds the start value; halfway from 100 to 200 shows
  // 150.
  const double k = std::clamp((engine().time().unscaledTime - since_) / countSeconds, 0.0, 1.0);
  shown_ = from_ + static_cast<long long>(static_cast<double>(to_ - from_) * k);
  write();
}

void BalanceLabel::write() {
  if (text) text->text = format(shown_);
}

void LeagueNameLabel::onEnable() {
  if (text) text->text = ladder::leagueName(ladder::currentLeague(engine().prefs()));
}

void SelectedMarker::update() {
  if (!list || !marker) return;
  const int k = index ? index() : engine().prefs().getInt(key);
  // An index outside the list hides the marker.
  const bool valid = k >= 0 && k < list->transform().childCount();
  if (marker->activeSelf() != valid) marker->setActive(valid);
  if (valid) marker->transform().setLocalPosition(list->transform().child(k)->localPosition());
}

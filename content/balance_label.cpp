#include "content/balance_label.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "base/league_ladder.h"

void BalanceLabel::onEnable() {
  known_ = false;
  update();
}

void BalanceLabel::update() {
  const long long now = engine().prefs().getInt(key);
  const double t = engine().time().unscaledTime;
  if (!known_ || countSeconds <= 0) {
    known_ = true;
    shown_ = from_ = to_ = now;
  } else if (now != to_) {
    from_ = shown_;
    to_ = now;
    since_ = t + countDelay;
  }
  if (shown_ != to_) {
    const double k = std::clamp((t - since_) / countSeconds, 0.0, 1.0);
    shown_ = from_ + static_cast<long long>(static_cast<double>(to_ - from_) * k);
  }
  if (text) text->text = format(shown_);
}

void LeagueNameLabel::onEnable() {
  if (text) text->text = ladder::leagueName(ladder::currentLeague(engine().prefs()));
}

void SelectedMarker::update() {
  if (!list || !marker) return;
  const int k = index ? index() : engine().prefs().getInt(key);
  const bool valid = k >= 0 && k < list->transform().childCount();
  if (marker->activeSelf() != valid) marker->setActive(valid);
  if (valid) marker->transform().setLocalPosition(list->transform().child(k)->localPosition());
}

#include "content/balance_label.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "base/league_ladder.h"

void BalanceLabel::update() {
  if (text) text->text = format(engine().prefs().getInt(key));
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

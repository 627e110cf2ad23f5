// Labels that follow the stored progress: a balance (its number written in full, the icon stands
// beside it), the name of the league now played, and a marker over the selected entry
// of a list.
#pragma once

#include <string>

#include "base/wallet.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"
#include "progress/amount_text.h"

class BalanceLabel : public sky::Behaviour {
 public:
  Purse purse = Purse::Shop;  // the balance it shows
  std::string (*format)(long long) = amountText;
  sky::Text* text = nullptr;
  // A change heard from the wallet counts up (or down) over countSeconds after countDelay, as the
  // coins of a grant arrive; 0 writes the new balance at once. Opening the screen shows the
  // balance as it is.
  float countSeconds = 0;
  float countDelay = 0;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void heard(long long balance);
  void write();
  long long shown_ = 0, from_ = 0, to_ = 0;
  double since_ = 0;
  int subscription_ = 0;
};

class LeagueNameLabel : public sky::Behaviour {
 public:
  sky::Text* text = nullptr;
  void onEnable() override;
};

class SelectedMarker : public sky::Behaviour {
 public:
  std::string key;                 // the preference holding the selected index
  int (*index)() = nullptr;        // or where the index is read, when set
  sky::Ref<sky::GameObject> list;  // entry k is child k
  sky::Ref<sky::GameObject> marker;
  void update() override;
};

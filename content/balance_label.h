// Labels that follow the stored progress: a balance (its number in the game's one notation, the
// icon stands beside it), the name of the league now played, and a marker over the selected entry
// of a list.
#pragma once

#include <string>

#include "base/wallet.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class BalanceLabel : public sky::Behaviour {
 public:
  Purse purse = Purse::Shop;  // the balance it shows
  sky::Text* text = nullptr;
  // Shown, it reads the balance once and then hears of every change from the wallet.
  void onEnable() override;
  void onDisable() override;

 private:
  void show(int balance);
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
  sky::Ref<sky::GameObject> list;  // entry k is child k
  sky::Ref<sky::GameObject> marker;
  void update() override;
};

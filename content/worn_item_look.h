// The shop grids' look of the item being worn: it shows no price (there is nothing to pay for what
// the player already wears, the default included), and once a new item is put on, the hint that
// says how to wear a bought one goes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class WornItemLook : public sky::Behaviour {
 public:
  struct Grid {
    sky::Ref<sky::GameObject> items;  // item k is the child itemPrefix + k, its price tag its child "Price"
    std::string wornKey;              // the preference holding the worn item's index
    std::string itemPrefix = "Item_";
  };
  std::vector<Grid> grids;
  sky::Ref<sky::GameObject> equipHint;  // hidden when the worn item changes
  void onEnable() override;
  void update() override;

 private:
  std::vector<int> worn_;
};

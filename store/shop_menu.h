// The disc shop: skins for the thrown disc at 50 of the shop balance "Currency"; an owned skin is
// equipped with a second tap, which paints the disc in the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class ShopMenu : public sky::Behaviour {
 public:
  static constexpr int kPrice = 50;

  std::vector<sky::Ref<sky::Image>> ButtonImages;   // one per skin button
  std::vector<std::string> Icons;          // the picture of each skin
  std::string PlaceHolder;                 // shown on a skin not owned
  std::vector<sky::Ref<sky::Image>> QuestionMarks;  // one per skin button
  sky::Ref<sky::Image> Selection;         // the marker over the equipped skin

  void start() override;
  const sky::OpTable* operations() const override;

  void LoadBoughtItems();
  void BuyOrEquip(int index);

  static std::string BoughtKey(int index);  // "Bought" + index + "Items"

 private:
  void moveSelection(int index);
  void applySkin();
  void showEquipped(int index);  // the spinning display (a diskRotation below the shop) wears skin index
};

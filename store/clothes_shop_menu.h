// The clothes shop: five tabs (shirts, trousers, caps, gloves, shoes) of items that cost 50 of the
// shop balance "Currency"; an owned item is equipped with a second tap. After each equip or
// purchase every team-mate shows the category's equipped item.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class ClothesShopMenu : public sky::Behaviour {
 public:
  static constexpr int kPrice = 50;
  static constexpr int kTabs = 5;

  std::vector<sky::Ref<sky::Image>> ShirtsImages, TrouserImages, CapImages, GlovesImages, ShoesImages;
  std::vector<sky::Ref<sky::GameObject>> Tabs;          // the five category panels
  std::vector<sky::Ref<sky::GameObject>> SelectionImg;  // the five selection markers
  std::string TabSelected, UnSelected;                  // tab button sprites
  std::vector<sky::Ref<sky::Image>> TabBtn;
  sky::Ref<sky::Text> Amount;

  void start() override;
  const sky::OpTable* operations() const override;

  void LoadBoughtShirts();
  void LoadBoughtTrouser();
  void LoadBoughtCap();
  void LoadBoughtGloves();
  void LoadBoughtShoes();
  void BuyShirt(int index);
  void BuyTrouser(int index);
  void BuyCap(int index);
  void BuyGloves(int index);
  void BuyShoes(int index);
  void Shirts();
  void Trouser();
  void Cap();
  void Gloves();
  void Shoes();

  // "Bought" + index + word, e.g. "Bought3Shirt".
  static std::string BoughtKey(int index, const std::string& word);

 private:
  void loadBought(int category);
  void buy(int category, int index);
  void selectTab(int tab);
  void writeAmount();
  const std::vector<sky::Ref<sky::Image>>& images(int category) const;
};

/*
 * Sells and equips clothes in five categories, keeping what is owned and worn in the preference
 * store, not in the menu. The public operations for each category only pass a number from 0 to 4
 * to loadBought, buy or selectTab, which do the work. A tap on an item goes to buy, which equips
 * an owned item or tries to pay for a new one; on success it runs the category's hook on the
 * PlayerScript objects and tints the row again.
 */
#include "store/clothes_shop_menu.h"

#include "progress/amount_text.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "match/player_script.h"
#include "base/wallet.h"

namespace {

struct Category {
  const char* word;
  void (PlayerScript::*hook)();
};
// The position here is the category number, so this order must match images(), the numbers passed
// by the operations below, and the order of Tabs, TabBtn and SelectionImg. The word becomes part
// of the stored keys, so changing one would orphan saved purchases.
constexpr Category kCategories[ClothesShopMenu::kTabs] = {
    {"Shirt", &PlayerScript::ApplyShirt},   {"Trouser", &PlayerScript::ApplyTrouser},
    {"Cap", &PlayerScript::ApplyCap},       {"Gloves", &PlayerScript::ApplyGloves},
    {"Shoes", &PlayerScript::ApplyShoes},
};

const glm::vec4 kOwned{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kNotOwned{0.6f, 0.6f, 0.6f, 1.0f};

}  // namespace

const sky::OpTable* ClothesShopMenu::operations() const {
  using C = ClothesShopMenu;
  static const sky::OpTable ops{
      sky::op<&C::LoadBoughtShirts>("LoadBoughtShirts"), sky::op<&C::LoadBoughtTrouser>("LoadBoughtTrouser"),
      sky::op<&C::LoadBoughtCap>("LoadBoughtCap"),       sky::op<&C::LoadBoughtGloves>("LoadBoughtGloves"),
      sky::op<&C::LoadBoughtShoes>("LoadBoughtShoes"),   sky::op<&C::BuyShirt>("BuyShirt"),
      sky::op<&C::BuyTrouser>("BuyTrouser"),             sky::op<&C::BuyCap>("BuyCap"),
      sky::op<&C::BuyGloves>("BuyGloves"),               sky::op<&C::BuyShoes>("BuyShoes"),
      sky::op<&C::Shirts>("Shirts"),                     sky::op<&C::Trouser>("Trouser"),
      sky::op<&C::Cap>("Cap"),                           sky::op<&C::Gloves>("Gloves"),
      sky::op<&C::Shoes>("Shoes"),
  };
  return &ops;
}

std::string ClothesShopMenu::BoughtKey(int index, const std::string& word) { return sky::str("Bought", index, word); }

const std::vector<sky::Ref<sky::Image>>& ClothesShopMenu::images(int category) const {
  const std::vector<sky::Ref<sky::Image>>* all[kTabs] = {&ShirtsImages, &TrouserImages, &CapImages, &GlovesImages, &ShoesImages};
  return *all[category];
}

// Only shirts and trousers are tinted here; the other rows wait for their own LoadBought operation
// or a successful tap in buy.
void ClothesShopMenu::start() {
  LoadBoughtShirts();
  LoadBoughtTrouser();
  writeAmount();
}

void ClothesShopMenu::LoadBoughtShirts() { loadBought(0); }
void ClothesShopMenu::LoadBoughtTrouser() { loadBought(1); }
void ClothesShopMenu::LoadBoughtCap() { loadBought(2); }
void ClothesShopMenu::LoadBoughtGloves() { loadBought(3); }
void ClothesShopMenu::LoadBoughtShoes() { loadBought(4); }
void ClothesShopMenu::BuyShirt(int index) { buy(0, index); }
void ClothesShopMenu::BuyTrouser(int index) { buy(1, index); }
void ClothesShopMenu::BuyCap(int index) { buy(2, index); }
void ClothesShopMenu::BuyGloves(int index) { buy(3, index); }
void ClothesShopMenu::BuyShoes(int index) { buy(4, index); }
void ClothesShopMenu::Shirts() { selectTab(0); }
void ClothesShopMenu::Trouser() { selectTab(1); }
void ClothesShopMenu::Cap() { selectTab(2); }
void ClothesShopMenu::Gloves() { selectTab(3); }
void ClothesShopMenu::Shoes() { selectTab(4); }

// An image's position in its list is the index in its key, so reordering the images moves saved
// purchases to other items.
void ClothesShopMenu::loadBought(int category) {
  const auto& list = images(category);
  const sky::PrefStore& prefs = engine().prefs();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i])
      list[i]->color =
          prefs.getInt(BoughtKey(static_cast<int>(i), kCategories[category].word)) == 1 ? kOwned : kNotOwned;
}

// Takes two taps to wear a new item. For shirt 3, the first finds "Bought3Shirt" at 0, pays 50 and
// stores 1; the second finds it set and stores 3 in "SelectedShirt". An index outside the list is
// logged and changes nothing.
void ClothesShopMenu::buy(int category, int index) {
  const auto& list = images(category);
  const std::string word = kCategories[category].word;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    sky::log::error(sky::str("No ", word, " item ", index, " in the clothes shop"));
    return;
  }
  sky::PrefStore& prefs = engine().prefs();
  // The tapped item button: the item's own widget sits on it. The control under focus serves only
  // when the widget is missing, so a focus left on another control never takes the item's place.
  sky::GameObject* tapped = list[static_cast<size_t>(index)] ? &list[static_cast<size_t>(index)]->gameObject()
                                                             : engine().ui().selected();
  // The hooks take no arguments, so both branches store their result before calling this.
  auto callHooks = [this, category] {
    for (PlayerScript* mate : world().findObjectsOfType<PlayerScript>()) (mate->*kCategories[category].hook)();
  };

  if (prefs.getInt(BoughtKey(index, word)) != 0) {
    prefs.setInt("Selected" + word, index);
    // Local positions are copied, so the marker lands on the item only if their parents share the
    // same frame.
    if (category < static_cast<int>(SelectionImg.size()) && SelectionImg[static_cast<size_t>(category)] && tapped)
      SelectionImg[static_cast<size_t>(category)]->transform().setLocalPosition(tapped->transform().localPosition());
    // Item 0 can be equipped too, but leaves this flag as it was.
    if (index >= 1) prefs.setInt("Got" + word, 1);
    callHooks();
    loadBought(category);
  } else if (Wallet::pay(prefs, Purse::Shop, kPrice, [&] { prefs.setInt(BoughtKey(index, word), 1); })) {
    // A bought item swaps the look in child 1 for the one in child 0; the count checks let items
    // with fewer children pass.
    if (tapped) {
      sky::Transform& t = tapped->transform();
      if (t.childCount() > 1) t.child(1)->gameObject().setActive(false);
      if (t.childCount() > 0) t.child(0)->gameObject().setActive(true);
    }
    callHooks();
    loadBought(category);
  }
  // Reached after a refused payment as well, so the text follows the stored balance either way.
  writeAmount();
}

// Shows one panel and hides the others; short lists and empty references are skipped, so a partly
// wired menu still switches.
void ClothesShopMenu::selectTab(int tab) {
  for (int i = 0; i < kTabs; ++i) {
    if (i < static_cast<int>(Tabs.size()) && Tabs[static_cast<size_t>(i)]) Tabs[static_cast<size_t>(i)]->setActive(i == tab);
    if (i < static_cast<int>(TabBtn.size()) && TabBtn[static_cast<size_t>(i)])
      TabBtn[static_cast<size_t>(i)]->sprite = i == tab ? TabSelected : UnSelected;
  }
}

void ClothesShopMenu::writeAmount() {
  if (Amount) Amount->text = shopBalanceText(Wallet::balance(engine().prefs(), Purse::Shop));
}

/*
 * Sells and equips disc skins, keeping its state in the preferences: one ownership key per skin
 * and the index of the equipped one. The first tap on a skin pays for it and records ownership; a
 * later tap finds that record, stores the index and moves the marker, the spinning display and the
 * match disc over to it. Buying alone leaves the stored selection unchanged. The length of
 * ButtonImages decides which indices exist, while Icons may be shorter.
 */
#include "store/shop_menu.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "match/disc_script.h"
#include "match/game_script.h"
#include "base/wallet.h"
#include "store/disk_rotation.h"

namespace {
constexpr const char* kSelectedDisc = "SelectedDisc";

// Gives null for an index outside the list as well as for an empty Ref, so callers need one test
// for both.
template <class T>
T* at(const std::vector<sky::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

const sky::OpTable* ShopMenu::operations() const {
  static const sky::OpTable ops{sky::op<&ShopMenu::LoadBoughtItems>("LoadBoughtItems"),
                                sky::op<&ShopMenu::BuyOrEquip>("BuyOrEquip")};
  return &ops;
}

// Index 3 gives "Bought3Items". Purchases are stored under this name, so changing the format or
// reordering the skins detaches players from what they own.
std::string ShopMenu::BoughtKey(int index) { return sky::str("Bought", index, "Items"); }

void ShopMenu::start() {
  LoadBoughtItems();
  // The marker starts on the equipped skin; a stored index without a skin shows skin 0.
  const int stored = engine().prefs().getInt(kSelectedDisc);
  const bool known = stored >= 0 && stored < static_cast<int>(ButtonImages.size());
  if (!known) sky::log::error(sky::str("Stored SelectedDisc ", stored, " has no skin in the shop; marking skin 0"));
  moveSelection(known ? stored : 0);
  showEquipped(known ? stored : 0);
}

void ShopMenu::LoadBoughtItems() {
  const sky::PrefStore& prefs = engine().prefs();
  // A missing key reads 0, so a fresh store shows PlaceHolder and the question mark on every skin.
  for (int i = 0; i < static_cast<int>(ButtonImages.size()); ++i) {
    const bool owned = prefs.getInt(BoughtKey(i)) == 1;
    if (sky::Image* button = at(ButtonImages, i))
      button->sprite = owned && i < static_cast<int>(Icons.size()) ? Icons[static_cast<size_t>(i)] : PlaceHolder;
    if (sky::Image* mark = at(QuestionMarks, i)) mark->gameObject().setActive(!owned);
  }
}

void ShopMenu::BuyOrEquip(int index) {
  if (index < 0 || index >= static_cast<int>(ButtonImages.size())) {
    sky::log::error(sky::str("No disc skin ", index, " in the shop"));
    return;
  }
  sky::PrefStore& prefs = engine().prefs();
  if (prefs.getInt(BoughtKey(index)) != 0) {
    // Stored ahead of applySkin(), which passes the disc no index.
    prefs.setInt(kSelectedDisc, index);
    moveSelection(index);
    showEquipped(index);
    applySkin();
    return;
  }
  // Ownership is written from inside the payment; when pay() gives false, nothing on screen
  // changes.
  if (!Wallet::pay(prefs, Purse::Shop, kPrice, [&] { prefs.setInt(BoughtKey(index), 1); })) return;
  if (sky::Image* button = at(ButtonImages, index); button && index < static_cast<int>(Icons.size()))
    button->sprite = Icons[static_cast<size_t>(index)];
  applySkin();
  LoadBoughtItems();
}

void ShopMenu::moveSelection(int index) {
  // The tapped skin button carries the skin's image; the marker goes over it.
  sky::Image* button = at(ButtonImages, index);
  sky::GameObject* target = button ? &button->gameObject() : engine().ui().selected();
  // Copies a local position, so the marker lines up only if its parent and the button's share the
  // same frame.
  if (Selection && target) Selection->transform().setLocalPosition(target->transform().localPosition());
}

void ShopMenu::applySkin() {
  // The match disc, as the scene builder handed it to the aim-and-throw controller.
  if (DiscScript* disc = GameScript::instance ? GameScript::instance->Disc.get() : nullptr) disc->ApplySkin();
}

void ShopMenu::showEquipped(int index) {
  if (index < 0 || index >= static_cast<int>(Icons.size())) return;
  for (diskRotation* display : gameObject().getComponentsInChildren<diskRotation>(true))
    if (sky::Image* image = display->disk ? display->disk->getComponent<sky::Image>() : nullptr)
      image->sprite = Icons[static_cast<size_t>(index)];
}

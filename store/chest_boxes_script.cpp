/*
 * Deals shuffled cash amounts onto the boxes whenever the object is enabled and pays each box as
 * it is opened. Shuffle fills StoreAddCash and the labels, and OpenBox pays from StoreAddCash, so
 * a deal has to come first. After the third opening the boxes lock and the two follow-up buttons
 * appear.
 */
#include "store/chest_boxes_script.h"

#include "engine/engine.h"
#include "engine/log/log.h"
#include "match/game_manager.h"
#include "store/deal_shuffle.h"

namespace {
void showChild(sky::GameObject& box, int child, bool on) {
  if (sky::Transform* c = box.transform().child(child)) c->gameObject().setActive(on);
}
}  // namespace

const sky::OpTable* ChestBoxesScript::operations() const {
  static const sky::OpTable ops{sky::op<&ChestBoxesScript::OpenBox>("OpenBox")};
  return &ops;
}

void ChestBoxesScript::onEnable() {
  BoxesOpenCount = 0;
  StoreAddCash.assign(kBoxes, 0);
  opened_.assign(Box_Parent.size(), false);
  if (GainedCash.size() > StoreAddCash.size())
    sky::log::error(sky::str("The chest pool holds ", GainedCash.size(), " amounts for ", kBoxes, " boxes"));
  // Runs after StoreAddCash is zeroed, since the reverse order would wipe the dealt amounts. The
  // pool is reordered in place, so the next deal starts from this order.
  Shuffle(GainedCash);
  for (auto& box : Box_Parent) {
    if (!box) continue;
    if (auto* button = box->getComponent<sky::Button>()) button->interactable = true;
    showChild(*box, 0, true);
    showChild(*box, 1, false);
  }
  show(get3xBtn, false);
  show(NoThanksBtn, false);
}

void ChestBoxesScript::Shuffle(std::vector<int32_t>& array) {
  dealShuffle(array, engine().random(), [this](int i, int32_t amount) {
    const auto at = static_cast<size_t>(i);
    if (at < Bonus_Text.size() && Bonus_Text[at]) Bonus_Text[at]->text = std::to_string(amount);
    // Amounts beyond index 8 are not stored for payment; with a shorter pool the leftover boxes
    // pay 0.
    if (at < StoreAddCash.size()) StoreAddCash[at] = amount;
  });
}

void ChestBoxesScript::OpenBox(int num) {
  if (num < 0 || num >= static_cast<int>(Box_Parent.size()) || num >= static_cast<int>(StoreAddCash.size())) {
    sky::log::error(sky::str("No chest box ", num));
    return;
  }
  const auto at = static_cast<size_t>(num);
  // A locked grid or a box already open pays nothing more.
  if (BoxesOpenCount >= kOpeningsPerDeal || (at < opened_.size() && opened_[at])) return;
  if (at < opened_.size()) opened_[at] = true;
  ++BoxesOpenCount;
  if (GameManager::instance) GameManager::instance->Add_Cash(StoreAddCash[at]);
  if (Box_Parent[at]) {
    showChild(*Box_Parent[at], 0, false);
    showChild(*Box_Parent[at], 1, true);
  }
  // Taps on boxes 2, 2, 5 and 7 bring the count to 1, 1, 2 and 3, so the grid locks on the last
  // one.
  if (BoxesOpenCount >= kOpeningsPerDeal) {
    for (auto& box : Box_Parent)
      if (box)
        if (auto* button = box->getComponent<sky::Button>()) button->interactable = false;
    show(get3xBtn, true);
    show(NoThanksBtn, true);
  }
}

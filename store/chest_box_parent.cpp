/*
 * Asks for a rewarded video, re-shows the box panel on success for a fresh deal, or hides the
 * whole screen.
 */
#include "store/chest_box_parent.h"

#include "services/plugin_manager.h"


const sky::OpTable* chestBoxParent::operations() const {
  static const sky::OpTable ops{
      sky::op<&chestBoxParent::Get3_Btn>("Get3_Btn"),
      sky::op<&chestBoxParent::Get3_SuccessEvent>("Get3_SuccessEvent"),
      sky::op<&chestBoxParent::NoThanksBtn>("NoThanksBtn"),
  };
  return &ops;
}

void chestBoxParent::awake() { instance = this; }

void chestBoxParent::onDestroy() {
  // Only the current holder clears the pointer, so a screen that registered later stays reachable.
  if (instance == this) instance = nullptr;
}

void chestBoxParent::Get3_Btn() {
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(RewardType_Pellmark::GetChestAgain);
}

void chestBoxParent::Get3_SuccessEvent() {
  if (!chestBoxes) return;
  chestBoxes->setActive(false);
  chestBoxes->setActive(true);
}

void chestBoxParent::NoThanksBtn() { gameObject().setActive(false); }

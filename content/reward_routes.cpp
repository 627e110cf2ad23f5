#include "content/reward_routes.h"

#include "progress/main_menu.h"
#include "store/best_prize_script.h"
#include "store/character_selection_page.h"
#include "store/chest_box_parent.h"

namespace {

// The reward goes to the object that the screen's static instance names; a screen may be hidden
// when the advert ends, so a hidden one takes it too.
template <auto& instance, auto success>
services::RewardRoutes::Deliver to() {
  return [] {
    auto* screen = instance.get();
    if (!screen || screen->gameObject().destroyPending()) return false;
    (screen->*success)();
    return true;
  };
}

}  // namespace

void installRewardRoutes(services::RewardRoutes& routes) {
  using Kind = RewardType_Pellmark;
  // Kinds without a route (DoubleReward, Unlock, WatchToResume, CoinsInGame) give nothing; Revive
  // travels through the preference "RewaredVideoFinished" instead, which the menu polls.
  routes.set(Kind::Coins, "MainMenu", to<MainMenu::instance, &MainMenu::WatchVideoSuccess_Coins>());
  routes.set(Kind::Prize1, "bestPrizeScript", to<bestPrizeScript::instance, &bestPrizeScript::VideoSuccess_1>());
  routes.set(Kind::Prize2, "bestPrizeScript", to<bestPrizeScript::instance, &bestPrizeScript::VideoSuccess_2>());
  routes.set(Kind::Prize3, "bestPrizeScript", to<bestPrizeScript::instance, &bestPrizeScript::VideoSuccess_3>());
  routes.set(Kind::BuyWithVideo, "CharacterSelectionPage",
             to<CharacterSelectionPage::instance, &CharacterSelectionPage::WatchVideoSuccessEvent_Character>());
  routes.set(Kind::GetChestAgain, "chestBoxParent", to<chestBoxParent::instance, &chestBoxParent::Get3_SuccessEvent>());
  routes.set(Kind::Coins1, "CharacterSelectionPage",
             to<CharacterSelectionPage::instance, &CharacterSelectionPage::WatchVideoSuccess_Coins>());
}

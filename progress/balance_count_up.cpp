#include "progress/balance_count_up.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "progress/main_menu.h"

namespace {
// Each step of the count writes the menu's balance texts.
const sky::OpLink<MainMenu> kCharPercentFill{"CharPercentFill"};
}  // namespace

sky::TweenId StartBalanceCountUp(sky::Behaviour& owner) {
  const int balance = GameManager::Cash(owner.engine().prefs());
  sky::Behaviour* menu = &owner;  // the tween ends with its owner, so the pointer stays valid
  return owner.engine()
      .tweens()
      .valueInt(owner, 0, balance, kBalanceCountUpSeconds, [menu](int v) { menu->call(kCharPercentFill, v); })
      .ease(sky::Ease::Linear);
}

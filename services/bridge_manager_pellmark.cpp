/*
 * Once a rewarded video has paid out, looks up the route for PluginManager's current
 * RewardPlacement and lets it deliver to its screen. An early close just requests another advert,
 * and ToastContent writes into the pop-up that PluginManager holds.
 */
#include "services/bridge_manager_pellmark.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"
#include "services/plugin_manager.h"
#include "services/reward_routes.h"

void BridgeManager_Pellmark::awake() { Instance = this; }

void BridgeManager_Pellmark::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BridgeManager_Pellmark::MainThreadOnRewardedFinished() {
  // Only a scale of exactly 0 is changed, so a slowed or quickened game keeps its speed.
  if (world().time().timeScale == 0) world().time().timeScale = 1;  // the game was paused behind the advert
  if (!PluginManager::Instance) return;
  const auto* routes = world().service<services::RewardRoutes>();
  const auto* route = routes ? routes->find(PluginManager::Instance->RewardPlacement) : nullptr;
  // With no route table or no route for the placement, nothing is delivered and nothing is logged.
  if (!route) return;
  // A false result is logged and not retried.
  if (!route->deliver()) sky::log::info(sky::str("reward for ", route->screen, " lost: the screen is not live"));
}

void BridgeManager_Pellmark::OnRewardVideoMiddleClosed() {
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void BridgeManager_Pellmark::OnNoRewardedVideoAdsFound() {}

void BridgeManager_Pellmark::ToastContent(const std::string* msg) {
  if (!PluginManager::Instance) return;
  sky::GameObject* popUp = PluginManager::Instance->toastPopUp.get();
  if (!popUp) return;
  // Changes the text and not the pop-up's visibility; a null msg clears it.
  if (auto* text = popUp->getComponentInChildren<sky::Text>(true)) text->text = msg ? *msg : std::string();
}

void BridgeManager_Pellmark::LoadProfilePicture(const Picture&) {}
void BridgeManager_Pellmark::LoadProfileName(const std::string&) {}
void BridgeManager_Pellmark::ShowExitPage() {}

#include "services/bridge_manager_pellmark.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"
#include "services/plugin_manager.h"

namespace {

// The class name without its namespaces.
std::string_view className(const std::string& typeName) {
  std::string_view n = typeName;
  auto at = n.rfind("::");
  return at == std::string_view::npos ? n : n.substr(at + 2);
}

// The live object of a screen class: the one whose static instance is set. Screens may be
// hidden when the advert ends, so inactive objects count too.
sky::Component* screenInstance(sky::World& world, std::string_view screen) {
  for (const auto& go : world.objects()) {
    if (go->destroyPending()) continue;
    for (const auto& c : go->components()) {
      if (className(c->typeName()) == screen) return c.get();
    }
  }
  return nullptr;
}

}  // namespace

std::optional<RewardRoute> BridgeManager_Pellmark::routeFor(RewardType_Pellmark kind) {
  for (const RewardRoute& r : kRoutes) {
    if (r.kind == kind) return r;
  }
  return std::nullopt;
}

BridgeManager_Pellmark::~BridgeManager_Pellmark() {
  if (Instance == this) Instance = nullptr;
}

void BridgeManager_Pellmark::awake() { Instance = this; }

void BridgeManager_Pellmark::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BridgeManager_Pellmark::MainThreadOnRewardedFinished() {
  if (world().time().timeScale == 0) world().time().timeScale = 1;  // the game was paused behind the advert
  if (!PluginManager::Instance) return;
  auto route = routeFor(PluginManager::Instance->RewardPlacement);
  if (!route) return;
  sky::Component* screen = screenInstance(world(), route->screen);
  if (!screen) {
    sky::log::info(sky::str("reward for ", route->screen, " lost: the screen is not live"));
    return;
  }
  screen->call(route->operation);
}

void BridgeManager_Pellmark::OnRewardVideoMiddleClosed() {
  if (PluginManager::Instance) PluginManager::Instance->RequestRewardedVideoAd();
}

void BridgeManager_Pellmark::OnNoRewardedVideoAdsFound() {}

void BridgeManager_Pellmark::ToastContent(const std::string* msg) {
  if (!PluginManager::Instance) return;
  sky::GameObject* popUp = PluginManager::Instance->toastPopUp.get();
  if (!popUp) return;
  if (auto* text = popUp->getComponentInChildren<sky::Text>(true)) text->text = msg ? *msg : std::string();
}

void BridgeManager_Pellmark::LoadProfilePicture(const Picture&) {}
void BridgeManager_Pellmark::LoadProfileName(const std::string&) {}
void BridgeManager_Pellmark::ShowExitPage() {}

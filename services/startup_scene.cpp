/*
 * Builds the first scene in code: a manager object with the plug-in components on child objects,
 * and a separate toast canvas that the manager points to. registerStartupScene only hands the
 * world a name and the builder, and the objects come into being when buildStartupScene runs. The
 * manager is made first because the others hang from its transform. The two configuration records
 * are filled here, so the game has usable values before any document is read.
 */
#include "services/startup_scene.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"
#include "services/admob_handler_pellmark.h"
#include "services/bridge_manager_pellmark.h"
#include "services/game_data_handler.h"
#include "services/internet_handler.h"
#include "services/main_thread.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/toast_pop_up.h"

namespace services {
namespace {

constexpr int kToastSortOrder = 1000;  // above every screen

// The ToastPopUp component sits on the root and switches only the panel below it, so hiding a
// toast does not deactivate the component that times it.
sky::GameObject& buildToastPopUp(sky::World& world) {
  auto& root = world.createObject("ToastPopUp");
  root.addComponent<sky::Canvas>()->sortOrder = kToastSortOrder;
  auto& panel = world.createObject("Panel", &root.transform());
  auto* rect = panel.addComponent<sky::UIRect>();
  // Across the top, over the balances rather than over the buttons a player is about to press.
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  rect->sizeDelta = {600.0f, 120.0f};
  panel.transform().setLocalPosition({-170.0f, -75.0f, 0.0f});  // beside the balance of the top right
  auto* image = panel.addComponent<sky::Image>();
  image->sprite = "panel_dark";  // the rounded dark panel of the balances beside it
  image->color = {1.0f, 1.0f, 1.0f, 0.95f};
  image->raycastTarget = false;
  auto& label = world.createObject("Text", &panel.transform());
  auto* labelRect = label.addComponent<sky::UIRect>();
  labelRect->anchorMin = {0.0f, 0.0f};
  labelRect->anchorMax = {1.0f, 1.0f};
  // The anchors span the whole panel, so a negative size is a margin: 600 - 40 leaves 560 across
  // and 120 - 20 leaves 100 down.
  labelRect->sizeDelta = {-40.0f, -20.0f};
  auto* text = label.addComponent<sky::Text>();
  text->fontSize = 44;
  auto& icon = world.createObject("Icon", &panel.transform());
  auto* iconRect = icon.addComponent<sky::UIRect>();
  iconRect->anchorMin = iconRect->anchorMax = {0.0f, 0.5f};
  iconRect->sizeDelta = {72.0f, 72.0f};
  icon.transform().setLocalPosition({70.0f, 0.0f, 0.0f});
  icon.addComponent<sky::Image>()->raycastTarget = false;
  // Hidden until showIcon finds one of the words of iconWords in a message.
  icon.setActive(false);
  auto* toast = root.addComponent<ToastPopUp>();
  toast->panel = &panel;
  toast->icon = &icon;
  toast->iconWords = {{"Cash", "coin"}};  // the match wallet's coin, as beside its balance
  return root;
}

}  // namespace

CommonData shippedCommonData() { return referenceCommonData(); }

BaseData shippedBaseData() {
  BaseData d = referenceBaseData();
  d.isAdaptiveBannerAdAvailable = true;  // the menu's bottom banner
  return d;
}

void buildStartupScene(sky::World& world) {
  auto& root = world.createObject("PluginManager");
  auto* manager = root.addComponent<PluginManager>();
  manager->NextScene = "GameScene";
  manager->isPotraitGame = true;

  auto* server = world.createObject("ServerDataHandler", &root.transform()).addComponent<ServerDataHandler>();
  // These values hold until LoadServerData replaces them. A document is read over an empty record,
  // so the banner switched on in shippedBaseData stays on after a load only if the document says
  // so too.
  server->CommonData = shippedCommonData();
  server->BaseData = shippedBaseData();
  // LoadServerData adds ".txt" to both names.
  server->CommomDataFileName = "CommonData";
  server->BaseDataFileName = "BaseData";

  auto* adapter = world.createObject("AdmobHandler_Pellmark", &root.transform()).addComponent<AdmobHandler_Pellmark>();
  adapter->appID = "skydisc-app";
  adapter->InterstitialAdID = "skydisc-interstitial";
  adapter->rewardedVideoAdID = "skydisc-rewarded";
  adapter->BannerAdId = "skydisc-banner";

  world.createObject("BridgeManager_Pellmark", &root.transform()).addComponent<BridgeManager_Pellmark>();
  world.createObject("GameDataHandler", &root.transform()).addComponent<GameDataHandler>();
  world.createObject("InternetHandler", &root.transform()).addComponent<InternetHandler>()->timeOut = 10;
  world.createObject("MainThread", &root.transform()).addComponent<MainThread>();

  // The toast is a root of its own, outside the manager's tree, so it has to survive scene loads
  // by itself; ToastPopUp::awake sees to that.
  manager->toastPopUp = &buildToastPopUp(world);
}

// A late call is logged but still registers the scene, behind those already there.
void registerStartupScene(sky::World& world) {
  if (!world.sceneNames().empty()) {
    sky::log::error("start-up scene: registered after other scenes; the game will not start on it");
  }
  world.registerScene(kStartupScene, buildStartupScene);
}

}  // namespace services

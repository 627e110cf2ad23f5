#include "services/server_data_handler.h"

#include <unistd.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "services/plugin_manager.h"

namespace {

constexpr double kDocumentTimeOut = 10;

// Requests one packaged document; null, with a log line, when there is no web client.
std::shared_ptr<sky::WebRequest> requestDocument(sky::World& world, const std::string& name) {
  auto* web = world.service<sky::WebClient>();
  if (!web) {
    sky::log::error("server data: no web client; the configured records stay");
    return nullptr;
  }
  return web->get(sky::WebClient::packagedAddress(ServerDataHandler::packagePath(), name + ".txt"), kDocumentTimeOut);
}

}  // namespace

void ServerDataHandler::awake() { Instance = this; }

void ServerDataHandler::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string ServerDataHandler::packagePath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("skydisc");
}

sky::Routine ServerDataHandler::LoadServerData() {
  auto common = requestDocument(world(), CommomDataFileName);
  if (common) {
    // A named awaitable: g++ 12 destroys a temporary one twice.
    sky::WaitUntil commonDone{[r = common.get()] { return r->isDone(); }};
    co_await std::move(commonDone);
    if (!common->ok()) {
      sky::log::error(sky::str("server data: ", sky::log::outside(common->error())));
    } else {
      // A document stands on its own: an absent key reads as the record's initial value, not as
      // what the scene had configured.
      std::string why;
      if (auto parsed = services::parseCommonData(common->text(), ::CommonData{}, &why)) {
        CommonData = std::move(*parsed);
      } else {
        sky::log::error(sky::str("server data: ", CommomDataFileName, " refused (", why, "); the previous record stays"));
      }
    }
  }
  auto base = requestDocument(world(), BaseDataFileName);
  if (base) {
    // A named awaitable: g++ 12 destroys a temporary one twice.
    sky::WaitUntil baseDone{[r = base.get()] { return r->isDone(); }};
    co_await std::move(baseDone);
    if (!base->ok()) {
      sky::log::error(sky::str("server data: ", sky::log::outside(base->error())));
    } else {
      std::string why;
      if (auto parsed = services::parseBaseData(base->text(), ::BaseData{}, &why)) {
        BaseData = std::move(*parsed);
      } else {
        sky::log::error(sky::str("server data: ", BaseDataFileName, " refused (", why, "); the previous record stays"));
      }
    }
  }
  co_await sky::NextFrame{};
  if (PluginManager::Instance) PluginManager::Instance->lastShown = BaseData.AdsDelay.AdToAdDelay;
  // No interstitial or rewarded request reaches a network after this: only ADMOB entries are served.
  for (ADS& a : BaseData.InterstitialAds) a = ADS::IRONSOURCE;
  for (ADS& a : BaseData.RewardVideoAds) a = ADS::IRONSOURCE;
  isInitilized = true;
  if (PluginManager::Instance) PluginManager::Instance->OnServerDataLoaded();
}

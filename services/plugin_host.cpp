/*
 * Builds the outside services and lends them to the world as plain pointers. The constructor
 * settles the addresses first, starting the local service when asked; install then registers
 * pointers to what the host holds, so the host stays the owner.
 */
#include "services/plugin_host.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "services/game_constants_pellmark.h"

namespace services {

ServicesOptions loadServicesOptions(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir) {
  ServicesOptions o;
  o.urls = loadServiceSettings(dataDir);
  o.ads = adnet::loadSettings(assetsDir / "adnet.json", o.ads);
  return o;
}

bool outsideWorkPending(const sky::World& world) {
  // A service that is not installed counts as nothing pending.
  const auto* web = world.service<sky::WebClient>();
  const auto* ads = world.service<adnet::Network>();
  return (web && web->pending() > 0) || (ads && ads->pending());
}

PluginHost::PluginHost(ServicesOptions options, std::filesystem::path dataDir, std::filesystem::path assetsDir)
    : options_(std::move(options)) {
  if (options_.localService) {
    local_ = std::make_unique<LocalService>();
    if (local_->start(0)) {
      options_.urls.probeUrl = local_->url("/");
      options_.urls.timeUrl = local_->url("/time.php");
      // Left true, this setting would make the connectivity check answer false without probing the
      // local service.
      options_.urls.offline = false;
    } else {
      sky::log::error("plug-in host: the local service did not start; using the configured addresses");
      // A null local_ tells callers of local() that none is running.
      local_.reset();
    }
  }
  web_ = std::make_unique<sky::WebClient>(std::move(assetsDir));
  ads_ = std::make_unique<adnet::Network>(options_.ads);
  GameConstants_Pellmark::useDataFolder(std::move(dataDir));
}

PluginHost::~PluginHost() = default;

void PluginHost::install(sky::World& world) {
  world.setService<sky::WebClient>(web_.get());
  world.setService<adnet::Network>(ads_.get());
  world.setService<ServiceSettings>(&options_.urls);
  world.setService<RewardRoutes>(&rewardRoutes_);
}

}  // namespace services

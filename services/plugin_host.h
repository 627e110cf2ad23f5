// What the plug-in objects use from outside the scene: the web client, the advertising
// network, the service addresses and, with --services local, the embedded local service.
// The host owns them and installs them into the world as services that the behaviours find
// by type; it must outlive every frame the world runs.
#pragma once

#include <filesystem>
#include <memory>

#include "adnet/adnet.h"
#include "engine/net/web_client.h"
#include "services/local_service.h"
#include "services/reward_routes.h"
#include "services/service_settings.h"

namespace sky {
class World;
}

namespace services {

// The settings files: "services.json" in the data folder and "adnet.json" in the assets
// folder. Command-line flags go on top (applyServicesFlag).
ServicesOptions loadServicesOptions(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);

// The world waits on the outside: a web request, or the advertising network owes an answer.
bool outsideWorkPending(const sky::World& world);

class PluginHost {
 public:
  // With options.localService the local service starts on a free loopback port and both
  // addresses point at it. The local data file goes to dataDir.
  PluginHost(ServicesOptions options, std::filesystem::path dataDir, std::filesystem::path assetsDir);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  void install(sky::World& world);

  sky::WebClient& web() { return *web_; }
  adnet::Network& ads() { return *ads_; }
  const ServiceSettings& settings() const { return options_.urls; }
  LocalService* local() { return local_.get(); }
  RewardRoutes& rewardRoutes() { return rewardRoutes_; }

 private:
  ServicesOptions options_;
  std::unique_ptr<LocalService> local_;
  std::unique_ptr<sky::WebClient> web_;
  std::unique_ptr<adnet::Network> ads_;
  RewardRoutes rewardRoutes_;
};

}  // namespace services

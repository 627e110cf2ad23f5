#include "content/game_content.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/content_data.h"
#include "content/game_scene.h"
#include "content/level_templates.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "content/reward_routes.h"
#include "engine/prefs/prefs.h"
#include "base/game_enums.h"
#include "progress/initialize_prefabs.h"
#include "services/plugin_host.h"
#include "services/startup_scene.h"

namespace {

// Every clip the game names, with its length in seconds (the front end synthesises the sound).
constexpr std::pair<const char*, float> kClips[] = {
    {"soccerkick", 0.35f},          {"super_kick", 0.7f},           {"football_setdown_grass", 0.4f},
    {"REACTION GOAL 1", 2.6f},      {"REACTION GOAL 2", 2.4f},      {"REACTION GOAL 3", 2.8f},
    {"REACTION GOAL 4", 2.2f},      {"REACTION GOAL MISS 1", 2.0f}, {"REACTION GOAL MISS 2", 1.8f},
    {"fireworks_1", 2.5f},          {"fireworks_2", 3.0f},          {"button_click", 0.08f},
    {"menu_music", 16.0f},          {"reward_coins", 0.6f},         {"reward_chime", 0.8f},
    {"unlock_fanfare", 1.2f},       {"purchase_chime", 0.5f},
};

services::ServicesOptions servicesOptions(const GameSettings& s) {
  services::ServicesOptions o = services::loadServicesOptions(s.dataDir, s.assetsDir);
  auto apply = [&o](const char* flag, const std::string& value) {
    if (!value.empty()) services::applyServicesFlag(o, flag, value);
  };
  // A headless run is a reproducible one: the probe's answer time would decide on which frame the
  // game scene loads, so "default" means offline there. --services local still serves the probe.
  if (s.services != "default")
    apply("--services", s.services);
  else if (s.headless)
    apply("--services", "offline");
  apply("--probe-url", s.probeUrl);
  apply("--time-url", s.timeUrl);
  if (s.adFill) apply("--ad-fill", std::to_string(*s.adFill));
  if (s.adLatencyMs) apply("--ad-latency-ms", std::to_string(*s.adLatencyMs));
  apply("--ad-reward", s.adReward);
  return o;
}

}  // namespace

std::unique_ptr<services::PluginHost> registerGameContent(sky::Engine& engine, const GameSettings& settings) {
  for (const auto& [name, length] : kClips) engine.audio().addClip(name, length);

  std::shared_ptr<const ContentData> data = ContentData::load(settings.assetsDir);
  registerLevelTemplates(engine, data);

  std::unique_ptr<services::PluginHost> host;
  if (settings.withServices) {
    host = std::make_unique<services::PluginHost>(servicesOptions(settings), settings.dataDir, settings.assetsDir);
    installRewardRoutes(host->rewardRoutes());
    host->install(engine);
    services::registerStartupScene(engine);
  }
  engine.registerScene(kGameScene, [data](sky::World& w) { buildGameScene(w, *data); });
  return host;
}

void startGameAlone(sky::Engine& engine, const std::filesystem::path& assetsDir, int levelsCompleted) {
  GameSettings settings;
  settings.assetsDir = assetsDir;
  settings.headless = true;
  settings.withServices = false;  // no start-up probe, no adverts: no host to keep
  (void)registerGameContent(engine, settings);
  // The first-run values, then the progress.
  InitializePrefabs::Initialize(engine.prefs());
  engine.prefs().setInt(GameEnums::LEVELSCOMPLETED, levelsCompleted);
  engine.loadSceneNow(engine.sceneNames().front());
}

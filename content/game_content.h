// Registers everything the game is made of with the engine: sound clips, templates and the scenes
// in build order (the start-up scene first, then "GameScene").
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/plugin_host.h"

namespace sky {
class Engine;
}

struct GameSettings {
  std::filesystem::path assetsDir;  // tuning tables and packaged documents
  std::filesystem::path dataDir;    // the player's progress and the local data file
  std::string services = "default";  // default | local | offline
  std::string probeUrl, timeUrl;     // overrides of the settings file
  std::optional<double> adFill;
  std::optional<int> adLatencyMs;
  std::string adReward;  // watch | close (headless rewarded adverts)
  bool headless = false;
  // The plug-in layer and its start-up scene; tests of the game alone leave it out, and the game
  // scene is then the first scene.
  bool withServices = true;
};

// Returns the plug-in layer's host (its web client, advert network and local service), or null
// without services. The caller keeps it for as long as the engine runs frames and destroys it
// after the engine.
[[nodiscard]] std::unique_ptr<services::PluginHost> registerGameContent(sky::Engine& engine,
                                                                       const GameSettings& settings);

// The game alone (headless, no plug-in layer) on a fresh install whose progress stands at
// "levelscompleted" = levelsCompleted, with the game scene loaded: how the benchmarks and the
// difficulty report put a chosen layout entry in front of the bot.
void startGameAlone(sky::Engine& engine, const std::filesystem::path& assetsDir, int levelsCompleted);

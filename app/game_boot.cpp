/*
 * Boots a run in dependency order: the assets are found, the data folder is made usable and
 * locked, and only then are the preferences opened, the seed set and the content registered. A
 * failure in the first three steps returns early, before anything is set on the engine. The lock
 * and the services are stored in Game, so they outlive the call.
 */
#include "app/game_boot.h"

#include <chrono>

#include "app/asset_paths.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "services/plugin_host.h"

namespace sky {

Game::Game() : engine(std::make_unique<Engine>()) {}
Game::~Game() { engine.reset(); }

bool bootGame(Game& game, const Options& options, std::string* error) {
  Engine& engine = *game.engine;
  const AssetLookup assets = findAssets(assetCandidates(options.assetsDir, executableDir()));
  if (assets.dir.empty()) {
    *error = assets.error;
    return false;
  }
  const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
  // The message names the folder and the reason.
  if (!ensureDataDir(dataDir, error)) return false;
  // Taken before prefs.db is opened, so a process refused the lock returns without opening the
  // database.
  game.dataLock = DataDirLock::acquire(dataDir, error);
  if (!game.dataLock) return false;
  engine.setPrefs(openSqlitePrefs(dataDir / "prefs.db"));

  const uint64_t seed = options.seed ? *options.seed
                                     : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine.random().setSeed(seed);

  GameSettings settings;
  settings.assetsDir = assets.dir;
  game.assetsDir = assets.dir.string();
  settings.dataDir = dataDir;
  settings.services = options.services;
  settings.probeUrl = options.probeUrl;
  settings.timeUrl = options.timeUrl;
  settings.adFill = options.adFill;
  settings.adLatencyMs = options.adLatencyMs;
  settings.adReward = options.adReward;
  settings.headless = options.headless;
  game.services = registerGameContent(engine, settings);
  // With no scene registered nothing is loaded, and the boot still succeeds.
  if (!engine.sceneNames().empty()) engine.loadSceneNow(engine.sceneNames().front());
  return true;
}

}  // namespace sky

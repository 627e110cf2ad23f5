// Sets a run up the same way for the window and the headless modes: the player's data folder and
// preference store, the random seed, and the game's content with the start-up scene loaded.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"

namespace services {
class PluginHost;
}

namespace sky {

class Engine;
class DataDirLock;

struct Game {
  // The data folder's owner, released last: one process at a time plays from a folder.
  std::unique_ptr<DataDirLock> dataLock;
  // Declared before the engine so that it is destroyed after it.
  std::unique_ptr<services::PluginHost> services;
  std::unique_ptr<Engine> engine;
  std::string assetsDir;  // the folder found by bootGame
  Game();
  ~Game();
};

// False (with a message) when the assets cannot be found, the data folder cannot be used or
// another process plays from it.
bool bootGame(Game& game, const Options& options, std::string* error);

}  // namespace sky

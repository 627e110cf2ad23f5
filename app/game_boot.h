// Sets a run up the same way for the window and the headless modes: the player's data folder and
// preference store, the random seed, and the game's content with the start-up scene loaded.
#pragma once

#include <string>

#include "app/options.h"

namespace sky {

class Engine;

// False (with a message) when the data folder cannot be used.
bool bootGame(Engine& engine, const Options& options, std::string* error);

}  // namespace sky

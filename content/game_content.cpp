#include "content/game_content.h"

#include "engine/engine.h"

void registerGameContent(sky::Engine& engine, const GameSettings& settings) {
  (void)engine;
  (void)settings;
}

/*
 * Picks a sprite on each enable; the range's upper bound is exclusive, so the index stays valid.
 */
#include "store/random_emoji_script.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"

void RandomEmojiScript::onEnable() {
  auto* image = gameObject().getComponent<sky::Image>();
  if (!image || Sprites.empty()) return;
  image->sprite = Sprites[static_cast<size_t>(engine().random().range(0, static_cast<int>(Sprites.size())))];
}

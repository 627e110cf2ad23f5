/*
 * Looks up the preview character once and turns it by a fixed step per update, so its speed
 * follows the frame rate.
 */
#include "store/avatar_rotation.h"

#include "engine/core/world.h"
#include "store/spin.h"

void avatarRotation::start() {
  if (sky::GameObject* found = world().find(kAvatarName, /*includeInactive=*/true)) avatar = found;
}

void avatarRotation::update() {
  if (avatar) spinBy(avatar->transform(), {0.0f, y_speed, 0.0f});
}

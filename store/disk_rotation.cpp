/*
 * Turns disk, when set, once per update, so its speed follows the frame rate.
 */
#include "store/disk_rotation.h"

#include "store/spin.h"

void diskRotation::update() {
  if (disk) spinBy(disk->transform(), {0.0f, 0.0f, z_speed});
}

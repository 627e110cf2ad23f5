// Spins a disc on display: z_speed degrees about its own z axis every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class diskRotation : public sky::Behaviour {
 public:
  sky::Ref<sky::GameObject> disk;
  float z_speed = 1;
  void update() override;
};

// Spins the character preview: the object named "Stickman_04", found on the first frame, turns
// y_speed degrees about its own y axis every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class avatarRotation : public sky::Behaviour {
 public:
  static constexpr const char* kAvatarName = "Stickman_04";
  sky::Ref<sky::GameObject> avatar;
  float y_speed = 1;
  void start() override;
  void update() override;
};

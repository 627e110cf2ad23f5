// Keeps a widget shown exactly while one of its leaders is: a way out that comes on screen together
// with the way on, not seconds before it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class ShowWith : public sky::Behaviour {
 public:
  std::vector<sky::Ref<sky::GameObject>> leaders;
  sky::Ref<sky::GameObject> follower;
  bool whileHidden = false;  // the other way round: shown while no leader is
  void onEnable() override { update(); }
  void update() override;
};

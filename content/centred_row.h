// Lays the shown widgets of a row side by side, centred across their parent: a row whose members
// come and go (a way on that shows only at times) never leaves a hole at one end.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class CentredRow : public sky::Behaviour {
 public:
  // Left to right, under parents that fill the same rectangle; a member shows when it and its
  // parents are active.
  std::vector<sky::Ref<sky::GameObject>> members;
  float gap = 30;
  void onEnable() override { update(); }
  void update() override;
};

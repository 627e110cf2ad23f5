// The sliding hand that hints at the drag: sweeps its world x to 110 and back without end; the
// aiming code hides it when a press starts aiming.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

class HandAnimationScript : public sky::Behaviour {
 public:
  static constexpr float kSweepX = 110.0f;
  float Duration = 1;
  glm::vec3 startPos{0.0f};

  void onEnable() override;
  void onDisable() override;
  void Disable();
  const sky::OpTable* operations() const override;
};

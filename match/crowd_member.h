// A crowd member around the field: jumps up and down without end when the player's team scores,
// each after its own short random delay so the crowd does not move in step.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

class SpectatorsScript : public sky::Behaviour {
 public:
  glm::vec3 startPos{0.0f};  // resting position, taken on the first frame
  int sequence = 0;          // not used
  float JumpHeight = 0.5f;   // height of each jump, world units
  float Duration = 0.25f;    // one upward (or downward) half of a jump, seconds
  float Delay = 0;           // drawn by Animate

  // Longest delay before a crowd member starts jumping.
  static constexpr float kMaxDelay = 0.8f;

  void start() override;
  void Animate();
  void Reset();

  const sky::OpTable* operations() const override;

 private:
  void PlayAnimation();
};

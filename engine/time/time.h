// Engine time. Game time is scaled by the global time scale (slow motion while aiming); unscaled
// time is wall-clock game time. Headless runs advance by a fixed step.
#pragma once

#include <cstdint>

namespace sky {

struct Time {
  static constexpr float kFrameRate = 60.0f;
  static constexpr float kFixedStep = 1.0f / kFrameRate;

  double time = 0;            // scaled seconds since start, at the start of this frame
  float deltaTime = 0;        // scaled length of this frame
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;

  void advance(float unscaledStep) {
    unscaledDeltaTime = unscaledStep;
    deltaTime = unscaledStep * timeScale;
    time += deltaTime;
    unscaledTime += unscaledStep;
    ++frameCount;
  }
};

}  // namespace sky

// A pop-up text: a random entry of Texts floats 20 units up over Duration, then hides itself; every
// showing starts from the same place.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

class TextAnimationScript : public sky::Behaviour {
 public:
  glm::vec3 startPos{0.0f};
  float Duration = 1;
  std::vector<std::string> Texts;

  void onEnable() override;
  void onDisable() override;
  void Disable();
  const sky::OpTable* operations() const override;
};

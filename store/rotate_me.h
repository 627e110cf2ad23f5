// Turns its own object by rotateThis (Euler degrees, about its own axes) every frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

class rotateMe : public sky::Behaviour {
 public:
  glm::vec3 rotateThis{0.0f};
  void update() override;
};

// The spinners' one step: turns a transform by Euler degrees about its own axes.
#pragma once

#include "engine/core/transform.h"

inline void spinBy(sky::Transform& t, const glm::vec3& degrees) {
  t.setLocalRotation(t.localRotation() * sky::Transform::fromEuler(degrees));
}

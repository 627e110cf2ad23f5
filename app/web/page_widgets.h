// What the page's tests see of the screens: every visible text and every control with its centre
// in canvas CSS pixels, as a JSON array of {"text", "control" (the control's object name, or
// empty), "x", "y", "w", "h" (its size), "button" (a control that takes a tap), "reachable" (a press at its centre
// reaches that control, not another screen lying over it)}.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace sky {

class World;

std::string visibleWidgetsJson(World& world, glm::ivec2 cssSize, glm::ivec2 drawableSize);

}  // namespace sky

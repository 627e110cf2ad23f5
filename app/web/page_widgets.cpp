#include "app/web/page_widgets.h"

#include <nlohmann/json.hpp>

#include "app/input_mapping.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace sky {

std::string visibleWidgetsJson(World& world, glm::ivec2 css, glm::ivec2 drawable) {
  nlohmann::json out = nlohmann::json::array();
  const CanvasFit fit = fitCanvas(drawable);
  const Viewport& v = fit.viewport;
  if (v.width <= 0 || drawable.x <= 0 || drawable.y <= 0) return out.dump();
  for (GameObject* go : world.ui().drawOrder()) {
    const Text* t = go->getComponent<Text>();
    const Button* own = go->getComponent<Button>();
    const bool shownText = t && !t->text.empty() && t->color.a > 0.01f;
    // Texts, and controls of their own (icon buttons, chests) that may carry none.
    if (!shownText && !own) continue;
    // The canvas (y up) to drawable pixels to CSS pixels (y down): windowToReference undone.
    const Rect r = world.ui().rectOf(*go);
    const glm::vec2 c = r.center();
    const float px = v.x + c.x / fit.canvas.x * v.width;
    const float py = v.y + c.y / fit.canvas.y * v.height;
    const float toCss = static_cast<float>(v.width) / fit.canvas.x * css.x / drawable.x;
    const Button* b = own ? own : go->getComponentInParent<Button>();
    out.push_back({{"text", shownText ? t->text : std::string()},
                   {"control", b ? b->gameObject().name() : std::string()},
                   {"x", px * css.x / drawable.x},
                   {"y", css.y - py * css.y / drawable.y},
                   {"w", r.size().x * toCss},
                   {"h", r.size().y * toCss},
                   {"button", b != nullptr && b->interactable},
                   // A press at its centre reaches it (no other screen lies over it there).
                   {"reachable", b != nullptr && world.ui().buttonAt(c) == b}});
  }
  return out.dump();
}

}  // namespace sky

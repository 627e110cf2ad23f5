#include "content/back_button.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace {

// Controls that lead back, in the order a screen prefers them.
constexpr std::array<std::string_view, 4> kBackNames{"CloseBtn", "BackBtn", "NoThanksBtn", "MenuBtn"};

int backRank(const sky::GameObject& go) {
  const auto it = std::find(kBackNames.begin(), kBackNames.end(), go.name());
  return it == kBackNames.end() ? -1 : static_cast<int>(it - kBackNames.begin());
}

}  // namespace

bool pressBack(sky::World& world) {
  // The topmost screen is the last root child of a canvas in drawing order that holds a way back.
  const std::vector<sky::GameObject*> order = world.ui().drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    sky::GameObject* go = *it;
    auto* button = go->getComponent<sky::Button>();
    if (!button || backRank(*go) < 0 || !button->interactable) continue;
    // Prefer the best-ranked back control among the siblings of the screen this one belongs to.
    sky::Transform* screen = &go->transform();
    while (screen->parent() && !screen->parent()->gameObject().getComponent<sky::Canvas>()) screen = screen->parent();
    sky::Button* best = button;
    int bestRank = backRank(*go);
    for (auto* b : screen->gameObject().getComponentsInChildren<sky::Button>()) {
      const int r = backRank(b->gameObject());
      if (r >= 0 && r < bestRank && b->interactable) {
        best = b;
        bestRank = r;
      }
    }
    return best->click();
  }
  return false;
}

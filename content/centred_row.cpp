#include "content/centred_row.h"

#include "engine/ui/ui.h"

void CentredRow::update() {
  std::vector<std::pair<sky::Transform*, float>> shown;  // each shown member and its width
  float total = 0;
  for (const auto& m : members) {
    if (!m || !m->activeSelf()) continue;
    const auto* r = m->getComponent<sky::UIRect>();
    const float width = r ? r->sizeDelta.x : 0.0f;
    total += (shown.empty() ? 0.0f : gap) + width;
    shown.emplace_back(&m->transform(), width);
  }
  float left = -total / 2;
  for (const auto& [t, width] : shown) {
    const glm::vec3 p = t->localPosition();
    t->setLocalPosition({left + width / 2, p.y, p.z});
    left += width + gap;
  }
}

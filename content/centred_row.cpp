/*
 * Places the shown members in two passes, first summing widths and gaps, then setting each x from
 * the left edge.
 */
#include "content/centred_row.h"

#include "engine/ui/ui.h"

namespace {
const sky::UIRect* shownRect(const sky::Ref<sky::GameObject>& m) {
  return m && m->activeInHierarchy() ? m->getComponent<sky::UIRect>() : nullptr;
}
}  // namespace

void CentredRow::update() {
  // Starting at -gap cancels the extra gap: two widths of 100 give 230, with centres at -65 and
  // 65.
  float total = -gap;
  for (const auto& m : members)
    if (const sky::UIRect* r = shownRect(m)) total += gap + r->sizeDelta.x;
  float left = -total / 2;
  for (const auto& m : members)
    if (const sky::UIRect* r = shownRect(m)) {
      const glm::vec3 p = m->transform().localPosition();
      m->transform().setLocalPosition({left + r->sizeDelta.x / 2, p.y, p.z});
      left += r->sizeDelta.x + gap;
    }
}

#include "content/worn_item_look.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"

void WornItemLook::onEnable() {
  worn_.clear();
  for (const Grid& g : grids) worn_.push_back(engine().prefs().getInt(g.wornKey));
  update();
}

void WornItemLook::update() {
  worn_.resize(grids.size(), -1);
  for (size_t n = 0; n < grids.size(); ++n) {
    const Grid& g = grids[n];
    const int worn = engine().prefs().getInt(g.wornKey);
    if (worn != worn_[n] && equipHint) equipHint->setActive(false);
    worn_[n] = worn;
    if (!g.items) continue;
    for (sky::Transform* item : g.items->transform().children()) {
      sky::Transform* price = item->find("Price");
      if (!price) continue;
      // The tag's pictures and words are switched, not the tag: the shop shows and hides the tag
      // itself by what is owned.
      const bool shown = item->gameObject().name() != g.itemPrefix + std::to_string(worn);
      for (sky::Image* i : price->gameObject().getComponentsInChildren<sky::Image>(true)) i->setEnabled(shown);
      for (sky::Text* t : price->gameObject().getComponentsInChildren<sky::Text>(true)) t->setEnabled(shown);
    }
  }
}

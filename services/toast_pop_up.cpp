/*
 * Shows the toast panel and hides it again once update finds that unscaled time has reached the
 * deadline set by Show.
 */
#include "services/toast_pop_up.h"

#include "engine/core/world.h"

void ToastPopUp::awake() {
  gameObject().keepOnLoad = true;  // toasts are shown from every scene
  if (panel) panel->setActive(false);
}

void ToastPopUp::Show() {
  if (!panel) return;
  panel->setActive(true);
  // Calling Show while the panel is up moves the deadline, so the full showSeconds start again.
  hideAt_ = world().time().unscaledTime + showSeconds;
}

void ToastPopUp::update() {
  if (panel && panel->activeSelf() && world().time().unscaledTime >= hideAt_) panel->setActive(false);
}

bool ToastPopUp::showing() const { return panel && panel->activeSelf(); }

/*
 * Mirrors the leaders' own active flags onto the follower each update, writing only on a change.
 */
#include "content/show_with.h"

void ShowWith::update() {
  if (!follower) return;
  bool shown = false;
  for (const auto& l : leaders) shown = shown || (l && l->activeSelf());
  if (whileHidden) shown = !shown;
  if (follower->activeSelf() != shown) follower->setActive(shown);
}

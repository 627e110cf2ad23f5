/*
 * Shows and hides the pause panel for the operations that the navigation table calls by name; no
 * pause flag is kept, as pauseShown reads the panel's own active state.
 */
#include "content/pause_menu.h"

#include "content/back_button.h"
#include "content/navigation.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "match/game_manager.h"

void PauseMenu::Pause() { showPause(world(), true); }
void PauseMenu::Resume() { showPause(world(), false); }

// Leaving also takes the panel down first, so it does not stay active over the menu.
void PauseMenu::Menu() {
  showPause(world(), false);
  leavePlay(world());
}

const sky::OpTable* PauseMenu::operations() const {
  static const sky::OpTable ops{
      sky::op<&PauseMenu::Pause>("Pause"),
      sky::op<&PauseMenu::Resume>("Resume"),
      sky::op<&PauseMenu::Menu>("Menu"),
  };
  return &ops;
}

bool pauseShown(sky::World& world) {
  const sky::GameObject* panel = findControl(world, kPauseScreen);
  return panel && panel->activeInHierarchy();
}

// Only a running play pauses; the panel never stays up over another screen.
void showPause(sky::World& world, bool on) {
  sky::GameObject* panel = findControl(world, kPauseScreen);
  if (!panel) return;
  // With no play started, a request to show the panel hides it instead.
  panel->setActive(on && GameManager::Started);
}

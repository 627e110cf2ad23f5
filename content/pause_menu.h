// The pause of a play: the HUD's pause control (phones have no Escape) or the back button in play
// opens the pause panel, whose RESUME goes on, MENU leaves the play, and whose sound and vibration
// switches are the settings' own. While the panel shows, the front end holds the game's clock.
#pragma once

#include "engine/core/component.h"

namespace sky {
class World;
}

inline constexpr const char* kPauseScreen = "PausePanel";

// On the pause panel's screen: the operations its controls and the HUD's pause control call.
class PauseMenu : public sky::Behaviour {
 public:
  void Pause();
  void Resume();
  void Menu();
  const sky::OpTable* operations() const override;
};

bool pauseShown(sky::World& world);
void showPause(sky::World& world, bool on);

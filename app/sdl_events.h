// The desktop window's event pump: SDL's events as the host's. The mouse and the first finger are
// one pointer (touch also makes mouse events marked SDL_TOUCH_MOUSEID, skipped so that each touch
// counts once), window coordinates go onto the reference screen through the letterbox, focus and
// minimising become the application pause, and F11 toggles full screen here.
#pragma once

#include <cstdint>
#include <vector>

#include "app/game_host.h"

namespace sky {

class GlWindow;

class SdlEvents {
 public:
  // Drains SDL's queue into `out`; false once the window was asked to close.
  bool pump(GlWindow& window, std::vector<HostEvent>& out);

 private:
  void windowEvent(uint8_t event, std::vector<HostEvent>& out);

  int64_t finger_ = 0;
  bool fingerDown_ = false, mouseDown_ = false;
  bool minimised_ = false, unfocused_ = false;
};

}  // namespace sky

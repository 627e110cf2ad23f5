// The desktop window's event pump: SDL's events as the host's. The mouse and the first finger are
// one pointer (touch also makes mouse events marked SDL_TOUCH_MOUSEID, skipped so that each touch
// counts once), window coordinates go onto the canvas of the window's shape, focus and
// minimising become the application pause; F11 is handed back for the window to switch full screen.
// Needs only SDL's event subsystem.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/game_host.h"

namespace sky {

class SdlEvents {
 public:
  // What the window itself has to do after a pump.
  struct Requests {
    bool quit = false;              // the window was asked to close
    bool toggleFullscreen = false;  // F11
  };
  // Drains SDL's queue into `out`, for a window of that size (SDL's units) and drawable (pixels).
  Requests pump(glm::ivec2 windowSize, glm::ivec2 drawableSize, std::vector<HostEvent>& out);

 private:
  void windowEvent(uint8_t event, std::vector<HostEvent>& out);

  int64_t finger_ = 0;
  bool fingerDown_ = false, mouseDown_ = false;
  bool minimised_ = false, unfocused_ = false;
};

}  // namespace sky

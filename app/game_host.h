// One front end's frame without the platform. The host owns the renderer, the routing of the
// pointer, the overlays (toasts, adverts) and the fixed-step clock, held while the game's pause
// panel shows; a platform
// layer (the SDL window in app/window.cpp, or a browser page) turns its own events into
// HostEvents and calls, once per display frame: poll(events), advance(seconds), present(size).
// Nothing here includes SDL; present() needs the platform's current GL context.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/frame_renderer.h"
#include "app/input_mapping.h"
#include "app/overlays.h"
#include "engine/ui/pointer_router.h"

namespace adnet {
class Network;
}

namespace sky {

class Engine;

// Input from the platform, already on the reference screen.
struct HostEvent {
  enum class Kind {
    PointerDown,    // the primary pointer pressed (mouse button or first finger)
    PointerMove,    // moved while pressed
    PointerUp,      // released
    PointerCancel,  // the gesture ended without a release (focus lost, the finger left)
    Back,           // Escape, the phone's back button
    Background,     // the window lost focus, was minimised or hidden: the application pauses
    Foreground,     // it came back
  };
  Kind kind;
  glm::vec2 at{0.0f};  // pointer events
};

// What Back did on the game's side.
enum class BackOutcome {
  Handled,    // a control was pressed, or the screen had nothing to press yet
  PausePlay,  // a play is running with nothing over it: the host pauses
};

// The game side plugged into the host; every member is optional.
struct HostHooks {
  std::function<void(Engine&)> perFrame;      // before every engine step (the bot feeds the pointer here)
  std::function<BackOutcome()> onBack;        // Escape outside the host's own overlays
  // The game's pause panel: shows or hides it, and whether it shows (the clock holds while it does).
  std::function<void(bool)> showPause;
  std::function<bool()> pauseShown;
  std::function<std::string()> pollToast;     // a toast not shown yet, or empty
  adnet::Network* adverts = nullptr;          // whose shown adverts and banners are drawn
};

class GameHost {
 public:
  // fixedFrames: every advance() runs exactly one engine step and the application pause does not
  // hold the clock (screenshots, benchmarks and counted frames must get their frames).
  GameHost(Engine& engine, HostHooks hooks, bool fixedFrames);

  // Compiles the shaders and bakes the fonts (the game's face from assetsDir/fonts); false with a message.
  bool init(std::string* error, const std::string& assetsDir = "");

  void poll(const std::vector<HostEvent>& events);
  void handle(const HostEvent& e);

  // Runs the engine steps due after `seconds` of real time (one per 1/60 s, a stall clamped, not
  // caught up; always one with fixedFrames; none while paused), then follows the toasts and
  // adverts at the wall clock `wall`. Returns the steps run.
  int advance(double seconds, double wall);

  // Draws the frame into a drawable of that size; time drives the animated art and overlays.
  void present(glm::ivec2 drawable, double time);

  // The device's safe area (a notch, rounded corners, the home bar), in canvas units: the screens
  // keep their controls inside it, and out of the strip of any advert banner shown above it.
  void setSafeArea(const Insets& insets);

  // Paused by the player (the pause control or Escape in play: the game's pause panel shows).
  bool pausedByPlayer() const { return hooks_.pauseShown && hooks_.pauseShown(); }
  // In the background (focus lost, minimised).
  bool inBackground() const { return background_; }
  // Nothing would move: the platform may sleep until the next event.
  bool idle() const { return !fixedFrames_ && (background_ || pausedByPlayer()); }

  Engine& engine() { return engine_; }
  const FrameRenderer& renderer() const { return renderer_; }
  FrameRenderer& renderer() { return renderer_; }
  const AdvertOverlay& adverts() const { return adverts_; }

 private:
  void press(glm::vec2 p);
  void back();
  void setBackground(bool on);
  void setPlayerPause(bool on);

  Engine& engine_;
  HostHooks hooks_;
  bool fixedFrames_;
  FrameRenderer renderer_;
  PointerRouter router_;
  Toasts toasts_;
  AdvertOverlay adverts_;
  bool background_ = false;
  double accumulator_ = 0;
  Insets safeArea_;
  glm::vec2 canvas_{1080.0f, 1920.0f};
};

}  // namespace sky

/*
 * Drains SDL's event queue and turns it into host events in a caller-supplied list, while quit and
 * fullscreen requests come back as flags. Mouse and touch share one pointer: whichever presses
 * first holds it until release or cancel, and the other is ignored meanwhile. Window events are
 * folded into a single background state, kept between calls along with the press state.
 */
#include "app/sdl_events.h"

#include <SDL.h>

#include <optional>

namespace sky {

void SdlEvents::windowEvent(uint8_t event, std::vector<HostEvent>& out) {
  const bool wasBackground = minimised_ || unfocused_;
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
    default: return;
  }
  const bool background = minimised_ || unfocused_;
  // Only a change of the combined state is reported. Minimising and then losing focus gives one
  // Background, and restoring gives no Foreground until focus is back too.
  if (background == wasBackground) return;
  if (background && (mouseDown_ || fingerDown_)) {
    // Clearing both flags ends the gesture, so a later move or release of that press is ignored.
    // The cancel goes out ahead of Background.
    mouseDown_ = fingerDown_ = false;
    out.push_back({HostEvent::Kind::PointerCancel});
  }
  out.push_back({background ? HostEvent::Kind::Background : HostEvent::Kind::Foreground});
}

SdlEvents::Requests SdlEvents::pump(glm::ivec2 windowSize, glm::ivec2 drawableSize, std::vector<HostEvent>& out) {
  using K = HostEvent::Kind;
  auto toReference = [&](glm::vec2 windowPoint, bool clamp) {
    return windowToReference(windowPoint, windowSize, drawableSize, clamp);
  };
  auto fingerAt = [&](const SDL_TouchFingerEvent& f, bool clamp) {
    // SDL gives touch positions as fractions of the window: x = 0.5 in an 800-wide window becomes
    // 400.
    return toReference(glm::vec2(f.x, f.y) * glm::vec2(windowSize), clamp);
  };
  Requests requests;
  // Returns whether an event was emitted, so a press without a reference point never starts a
  // gesture.
  auto pointer = [&](K kind, std::optional<glm::vec2> p) {
    if (p) out.push_back({kind, *p});
    return p.has_value();
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: requests.quit = true; break;
      case SDL_WINDOWEVENT: windowEvent(e.window.event, out); break;
      case SDL_APP_WILLENTERBACKGROUND: out.push_back({K::Background}); break;
      case SDL_APP_DIDENTERFOREGROUND: out.push_back({K::Foreground}); break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({K::Back});
        else if (e.key.keysym.sym == SDLK_F11) requests.toggleFullscreen = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can mirror touches as mouse events; skipping those keeps one tap from being counted
        // twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
        mouseDown_ = pointer(K::PointerDown, toReference({e.button.x, e.button.y}, false));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        pointer(K::PointerMove, toReference({e.motion.x, e.motion.y}, true));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        pointer(K::PointerUp, toReference({e.button.x, e.button.y}, true));
        break;
      case SDL_FINGERDOWN:
        if (fingerDown_ || mouseDown_) break;  // the first finger is the pointer
        if (pointer(K::PointerDown, fingerAt(e.tfinger, false))) {
          finger_ = e.tfinger.fingerId;
          fingerDown_ = true;
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_) pointer(K::PointerMove, fingerAt(e.tfinger, true));
        break;
      case SDL_FINGERUP:
        // Lifting a second finger must not end the first one's gesture.
        if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
        fingerDown_ = false;
        pointer(K::PointerUp, fingerAt(e.tfinger, true));
        break;
      default: break;
    }
  }
  return requests;
}

}  // namespace sky

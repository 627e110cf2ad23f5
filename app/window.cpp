#include "app/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/audio_output.h"
#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "app/input_mapping.h"
#include "app/overlays.h"
#include "engine/engine.h"
#include "engine/log/log.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Peak resident memory of the process in megabytes (Linux), or 0.
double peakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    std::getline(in, key);
  }
  return 0;
}

// Rumble on devices that have it; nothing otherwise.
class Rumble {
 public:
  Rumble() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() <= 0) return;
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && (!SDL_HapticRumbleSupported(haptic_) || SDL_HapticRumbleInit(haptic_) != 0)) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
  ~Rumble() {
    if (haptic_) SDL_HapticClose(haptic_);
  }
  void follow(uint64_t requests) {
    if (requests > seen_ && haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, 250);
    seen_ = requests;
  }

 private:
  SDL_Haptic* haptic_ = nullptr;
  uint64_t seen_ = 0;
};

}  // namespace

FrameStats frameStats(std::vector<double> ms) {
  FrameStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  s.p99 = ms[std::min(n - 1, static_cast<size_t>(std::ceil(n * 0.99)) - 1)];
  double total = 0;
  for (double v : ms) total += v;
  s.fps = total > 0 ? n * 1000.0 / total : 0;
  return s;
}

int runWindow(Engine& engine, const WindowOptions& o) {
  const Clock::time_point started = Clock::now();
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is handled as the mouse
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  std::string error;
  std::unique_ptr<GlWindow> window = GlWindow::open(o.width, o.height, o.fullscreen, &error);
  if (!window) {
    std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    return 2;
  }
  FrameRenderer renderer;
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    return 2;
  }
  const bool fixedFrames = !o.screenshot.empty() || o.benchFrames > 0 || o.frames >= 0;
  const int shotFrames = o.frames >= 0 ? o.frames : 30;
  window->setVsync(!fixedFrames);
  AudioOutput audio;
  audio.open();
  Rumble rumble;
  PointerRouter router(engine);
  Toasts toasts;
  AdvertOverlay adverts;
  SDL_FingerID finger = 0;
  bool fingerDown = false, mouseDown = false, paused = false;

  auto toReference = [&](glm::vec2 windowPoint, bool clamp) {
    return windowToReference(windowPoint, window->windowSize(), window->drawableSize(), clamp);
  };
  auto press = [&](glm::vec2 p) {
    if (!adverts.press(p)) router.down(p);
  };
  auto setPaused = [&](bool on) {
    if (on == paused) return;
    paused = on;
    if (on) router.cancel();
    engine.applicationPause(on);
  };

  std::vector<double> frameMillis;
  frameMillis.reserve(std::max(o.benchFrames, 0));
  double accumulator = 0;
  Clock::time_point last = Clock::now();
  int frame = 0;
  bool firstFrameLogged = false;
  for (;;) {
    const Clock::time_point frameStart = Clock::now();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return 0;  // every change is saved as it happens: nothing to wait for
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) setPaused(true);
          if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
              e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            setPaused(false);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && router.owner() != PointerRouter::Owner::None) {
            router.cancel();
            mouseDown = fingerDown = false;
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND: setPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: setPaused(false); break;
        case SDL_KEYDOWN:
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            if (adverts.full())
              adverts.press(AdvertOverlay::closeRect().center());
            else if (o.onBack)
              o.onBack();
          } else if (e.key.keysym.sym == SDLK_F11) {
            window->toggleFullscreen();
          }
          break;
        // Touch also produces mouse events marked SDL_TOUCH_MOUSEID: skipped, so each touch counts once.
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown) break;
          if (auto p = toReference({e.button.x, e.button.y}, false)) {
            mouseDown = true;
            press(*p);
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
          if (auto p = toReference({e.motion.x, e.motion.y}, true)) router.move(*p);
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
          mouseDown = false;
          if (auto p = toReference({e.button.x, e.button.y}, true)) router.up(*p);
          break;
        case SDL_FINGERDOWN:
          if (fingerDown || mouseDown) break;  // the first finger is the pointer
          if (auto p = toReference(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window->windowSize()), false)) {
            finger = e.tfinger.fingerId;
            fingerDown = true;
            press(*p);
          }
          break;
        case SDL_FINGERMOTION:
          if (!fingerDown || e.tfinger.fingerId != finger) break;
          if (auto p = toReference(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window->windowSize()), true))
            router.move(*p);
          break;
        case SDL_FINGERUP:
          if (!fingerDown || e.tfinger.fingerId != finger) break;
          fingerDown = false;
          if (auto p = toReference(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(window->windowSize()), true))
            router.up(*p);
          break;
        default: break;
      }
    }
    if (paused && !fixedFrames) {
      SDL_WaitEventTimeout(nullptr, 100);
      last = Clock::now();
      continue;
    }

    // One fixed engine step per 1/60 s of real time; a long stall is clamped, not caught up.
    const Clock::time_point now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    int steps = 1;
    if (!fixedFrames) {
      accumulator += std::min(dt, 0.25);
      steps = 0;
      while (accumulator >= Time::kFixedStep && steps < 4) {
        accumulator -= Time::kFixedStep;
        ++steps;
      }
      if (steps == 4) accumulator = 0;
    }
    for (int s = 0; s < steps; ++s) {
      if (o.perFrame) o.perFrame(engine);
      engine.step();
    }
    const double wall = secondsSince(started);
    if (o.pollToast)
      if (std::string t = o.pollToast(); !t.empty()) toasts.show(std::move(t), wall);
    adverts.update(o.adverts, wall);
    audio.sync(engine);
    rumble.follow(engine.audio().vibrations());

    renderer.draw(engine, window->drawableSize(), fixedFrames ? engine.time().unscaledTime : wall, router.pressedControl(),
                  toasts, adverts);
    ++frame;
    if (!o.screenshot.empty() && frame >= std::max(shotFrames, 1)) {
      glm::ivec2 size;
      const std::vector<unsigned char> px = window->readPixels(&size);
      const bool ok = writePng(o.screenshot, px, size);
      if (ok) log::info(str("screenshot ", o.screenshot, " (", size.x, "x", size.y, ") after ", frame, " frames"));
      return ok ? 0 : 1;
    }
    if (o.benchFrames > 0 && (!o.measureFrame || o.measureFrame())) {
      glFinish();  // count the rendering itself, not only its submission
      frameMillis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    }
    window->swap();
    if (!firstFrameLogged) {
      firstFrameLogged = true;
      const double ms = secondsSince(started) * 1000.0;
      log::info(str("first frame after ", static_cast<int>(ms), " ms"));
      if (o.benchFrames > 0) std::printf("start to first frame: %.0f ms\n", ms);
    }
    if (o.benchFrames > 0 && static_cast<int>(frameMillis.size()) >= o.benchFrames) {
      const FrameStats s = frameStats(frameMillis);
      const glm::ivec2 d = window->drawableSize();
      std::printf("%d frames at %dx%d: median %.2f ms, p99 %.2f ms, %.1f fps; %d objects, %d draw calls; peak memory %.0f MB\n",
                  o.benchFrames, d.x, d.y, s.median, s.p99, s.fps, renderer.scene().drawnObjects(),
                  renderer.scene().drawCalls(), peakMegabytes());
      std::fflush(stdout);
      return 0;
    }
    if (o.benchFrames <= 0 && o.screenshot.empty() && o.frames >= 0 && frame >= o.frames) return 0;
    if (!fixedFrames && steps == 0) SDL_Delay(1);  // without vsync, do not spin
  }
}

}  // namespace sky

/*
 * Drives the engine through an SDL window in one loop on one thread: pump events into the host,
 * advance it, follow with sound and rumble, present, ask the run mode whether to stop, then swap.
 * RunModes holds the stop conditions and the benchmark samples, and its answer becomes the exit
 * code of runWindow. Whether the run has a fixed frame count is settled before the host is built,
 * and it also decides vsync, background waiting and the clock used for drawing. The window must
 * open before the host is initialised.
 */
#include "app/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/audio_output.h"
#include "app/gl_window.h"
#include "app/sdl_events.h"
#include "engine/engine.h"
#include "engine/log/log.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Peak resident memory of the process in megabytes (Linux), or 0.
double peakMegabytes() {
  // Where this file does not exist the stream fails at once, the loop never runs and the result is
  // 0.
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    // Drops the rest of the line, so the next word read is again a key and not a value.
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
  // Takes a running total, not a count for this frame: going from 3 to 5 plays one 250 ms pulse,
  // not two. The total is remembered even without a device.
  void follow(uint64_t requests) {
    if (requests > seen_ && haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, 250);
    seen_ = requests;
  }

 private:
  SDL_Haptic* haptic_ = nullptr;
  uint64_t seen_ = 0;
};

// The runs that end by themselves, beside the plain loop: a screenshot after some frames, a
// benchmark of frame times, a count of frames, or the game side saying it is done.
class RunModes {
 public:
  explicit RunModes(const WindowOptions& o) : o_(o) { millis_.reserve(std::max(o.benchFrames, 0)); }
  // A run ended only by the finished callback is not counted here, so it keeps vsync and real
  // time.
  bool fixedFrames() const { return !o_.screenshot.empty() || o_.benchFrames > 0 || o_.frames >= 0; }

  // After the frame is drawn, before the swap: an exit code once the run is over.
  std::optional<int> afterDraw(const GlWindow& window, const GameHost& host, int frame, Clock::time_point frameStart) {
    if (!o_.screenshot.empty()) {
      // Frames count from 1. With frames unset (-1) the picture is taken at frame 30; with 0 it is
      // raised to 1, the first frame drawn.
      if (frame < std::max(o_.frames >= 0 ? o_.frames : 30, 1)) return std::nullopt;
      const bool ok = saveFrame(window, o_.screenshot);
      if (ok) log::info(str("screenshot ", o_.screenshot, " after ", frame, " frames"));
      return ok ? 0 : 1;
    }
    if (o_.benchFrames > 0) return benchFrame(window, host, frameStart);
    if (o_.frames >= 0 && frame >= o_.frames) return 0;
    if (o_.finished && o_.finished()) return 0;
    return std::nullopt;
  }

 private:
  std::optional<int> benchFrame(const GlWindow& window, const GameHost& host, Clock::time_point frameStart) {
    // Skipped frames add no sample, so the run lasts longer than benchFrames frames.
    if (o_.measureFrame && !o_.measureFrame()) return std::nullopt;
    glFinish();  // count the rendering itself, not only its submission
    millis_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    if (static_cast<int>(millis_.size()) < o_.benchFrames) return std::nullopt;
    const FrameStats s = frameStats(millis_);
    const glm::ivec2 d = window.drawableSize();
    const SceneRenderer& scene = host.renderer().scene();
    std::printf("%d frames at %dx%d, %d samples: median %.2f ms, p99 %.2f ms, %.1f fps; %d objects, %d draw calls; peak memory %.0f MB\n",
                o_.benchFrames, d.x, d.y, window.samples(), s.median, s.p99, s.fps, scene.drawnObjects(), scene.drawCalls(),
                peakMegabytes());
    std::fflush(stdout);
    return 0;
  }

  const WindowOptions& o_;
  std::vector<double> millis_;
};

// A hook added to WindowOptions reaches the host only if it is copied here too.
HostHooks hooksOf(const WindowOptions& o) {
  HostHooks h;
  h.perFrame = o.perFrame;
  h.onBack = o.onBack;
  h.showPause = o.showPause;
  h.pauseShown = o.pauseShown;
  h.pollToast = o.pollToast;
  h.adverts = o.adverts;
  return h;
}

}  // namespace

FrameStats frameStats(std::vector<double> ms) {
  FrameStats s;
  // Without this, n - 1 below would wrap around for an empty list.
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
  // Nearest rank, turned into an index: 150 samples give ceil(148.5) = 149, so index 148; 50
  // samples give index 49, the slowest frame.
  s.p99 = ms[std::min(n - 1, static_cast<size_t>(std::ceil(n * 0.99)) - 1)];
  double total = 0;
  for (double v : ms) total += v;
  // The mean rate, not one taken from the median: 10, 10 and 20 ms give 3 * 1000 / 40 = 75 fps.
  s.fps = total > 0 ? n * 1000.0 / total : 0;
  return s;
}

bool saveFrame(const GlWindow& window, const std::string& path) {
  glm::ivec2 size;
  const std::vector<unsigned char> px = window.readPixels(&size);
  return writePng(path, px, size);
}

int runWindow(Engine& engine, const WindowOptions& o) {
  const Clock::time_point started = Clock::now();
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is handled as the mouse
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  std::string error;
  std::unique_ptr<GlWindow> window = GlWindow::open(o.width, o.height, o.fullscreen, o.samples, &error);
  RunModes modes(o);
  GameHost host(engine, hooksOf(o), modes.fixedFrames());
  // The window is tested first, so the host is not initialised without one; error holds the
  // message of whichever step failed.
  if (!window || !host.init(&error, o.assetsDir)) {
    std::fprintf(stderr, "skydisc: %s\n", error.c_str());
    return 2;
  }
  // Waiting for the display would cap a benchmark at its refresh rate.
  window->setVsync(!modes.fixedFrames());
  AudioOutput audio;
  audio.open();
  Rumble rumble;
  SdlEvents pump;
  std::vector<HostEvent> events;
  Clock::time_point last = Clock::now();
  for (int frame = 0;;) {
    const Clock::time_point frameStart = Clock::now();
    events.clear();
    const SdlEvents::Requests asked = pump.pump(window->windowSize(), window->drawableSize(), events);
    if (asked.quit) return 0;  // every change is saved as it happens: nothing to wait for
    if (asked.toggleFullscreen) window->toggleFullscreen();
    host.poll(events);
    // Fixed-frame runs go on drawing in the background, or their frame count would stop growing
    // and they would not end.
    if (host.inBackground() && !modes.fixedFrames()) {
      // With a null event SDL leaves what arrived in the queue, for the next pump to read.
      SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw behind other windows
      // Keeps the time spent in the background from reaching the host as one long step.
      last = Clock::now();
      continue;
    }
    const double wall = secondsSince(started);
    const int steps = host.advance(std::chrono::duration<double>(frameStart - last).count(), wall);
    // Measured from start to start, so the time this frame's own work takes counts towards the
    // next advance.
    last = frameStart;
    audio.sync(engine);
    rumble.follow(engine.audio().vibrations());
    host.present(window->drawableSize(), modes.fixedFrames() ? engine.time().unscaledTime : wall);
    if (std::optional<int> done = modes.afterDraw(*window, host, ++frame, frameStart)) return *done;
    window->swap();
    if (frame == 1) {
      const double ms = secondsSince(started) * 1000.0;
      log::info(str("first frame after ", static_cast<int>(ms), " ms"));
      if (o.benchFrames > 0) std::printf("start to first frame: %.0f ms\n", ms);
    }
    if (host.idle()) SDL_WaitEventTimeout(nullptr, 100);  // the pause panel waits for a press
    else if (!modes.fixedFrames() && steps == 0) SDL_Delay(1);  // without vsync, do not spin
  }
}

}  // namespace sky

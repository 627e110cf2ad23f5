// An SDL2 window with an OpenGL 3.3 core context (works with SDL_VIDEODRIVER=offscreen too).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace sky {

class GlWindow {
 public:
  // Null with a message when SDL video or a GL 3.3 context cannot be had. `samples` asks for a
  // multisampled frame (0: none); a driver that has none opens the window without, and says so.
  static std::unique_ptr<GlWindow> open(int width, int height, bool fullscreen, int samples, std::string* error);
  int samples() const { return samples_; }  // what the frame got
  ~GlWindow();

  SDL_Window* sdl() const { return window_; }
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;  // pixels; larger than the window size on HiDPI screens
  void toggleFullscreen();
  void setVsync(bool on);
  // Shows the frame. At most kFramesInFlight frames are queued: a driver that does not block on
  // the swap (a software one drawing off screen) would otherwise queue frames, and keep each
  // frame's buffers alive, without bound. One is enough: a frame takes a fraction of the 1/60 s
  // budget, and each further one kept a software rasteriser's binned scene (about 7 MB) alive.
  void swap();
  static constexpr int kFramesInFlight = 1;
  // The picture last drawn (RGBA, rows from the top).
  std::vector<unsigned char> readPixels(glm::ivec2* size) const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* fences_[kFramesInFlight] = {};  // GLsync of the frames in flight, oldest at next_
  int next_ = 0;
  int samples_ = 0;
};

// Writes RGBA pixels (rows from the top) as a PNG; false with a log line on failure.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size);

}  // namespace sky

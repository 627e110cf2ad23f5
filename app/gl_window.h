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
  // Null with a message when SDL video or a GL 3.3 context cannot be had.
  static std::unique_ptr<GlWindow> open(int width, int height, bool fullscreen, std::string* error);
  ~GlWindow();

  SDL_Window* sdl() const { return window_; }
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;  // pixels; larger than the window size on HiDPI screens
  void toggleFullscreen();
  void setVsync(bool on);
  void swap();
  // The picture last drawn (RGBA, rows from the top).
  std::vector<unsigned char> readPixels(glm::ivec2* size) const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// Writes RGBA pixels (rows from the top) as a PNG; false with a log line on failure.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size);

}  // namespace sky

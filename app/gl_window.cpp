/*
 * Owns an SDL window with an OpenGL 3.3 core context, paces its frames and reads them back as
 * images. Opening falls back to no multisampling when the window or the context cannot be made
 * with it. Each swap leaves a fence in the ring fences_, indexed by next_, which limits how far
 * the CPU runs ahead of the GPU. Pixels are read back top row first, the order the PNG encoder
 * takes.
 */
#include "app/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "engine/log/log.h"

namespace sky {

std::unique_ptr<GlWindow> GlWindow::open(int width, int height, bool fullscreen, int samples, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = str("cannot start SDL video: ", SDL_GetError());
    return nullptr;
  }
  // SDL applies these attributes when it creates the window and the context, so they are set
  // before both; a retry with 0 samples overwrites them.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow("Skydisc", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w && samples > 0) {
    log::error(str("no multisampled frame of ", samples, " samples (", SDL_GetError(), "): drawing without"));
    // With samples at 0 neither retry condition can hold, so the recursion goes one level deep at
    // most.
    return open(width, height, fullscreen, 0, error);
  }
  if (!w) {
    *error = str("cannot open the window: ", SDL_GetError());
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx && samples > 0) {
    log::error(str("no multisampled context of ", samples, " samples (", SDL_GetError(), "): drawing without"));
    // The pixel format belongs to the window, so the retry needs a new window as well as a new
    // context.
    SDL_DestroyWindow(w);
    return open(width, height, fullscreen, 0, error);
  }
  if (!ctx) {
    *error = str("no OpenGL 3.3 context: ", SDL_GetError());
    SDL_DestroyWindow(w);
    return nullptr;
  }
  std::unique_ptr<GlWindow> out(new GlWindow());
  out->window_ = w;
  out->context_ = ctx;
  int got = 0;
  // The driver may grant another count than the one asked for, so the granted one is kept.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
  out->samples_ = samples > 0 ? got : 0;
  SDL_SetWindowMinimumSize(w, 90, 160);
  return out;
}

GlWindow::~GlWindow() {
  // Fences belong to the context, so they go before it, and the context goes before its window.
  for (void* f : fences_)
    if (f) glDeleteSync(static_cast<GLsync>(f));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return windowSize();
  return {w, h};
}

void GlWindow::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GlWindow::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void GlWindow::swap() {
  SDL_GL_SwapWindow(window_);
  // Wait for the frame kFramesInFlight back before queueing another.
  if (GLsync oldest = static_cast<GLsync>(fences_[next_])) {
    // Waits in slices of 100 ms (given in nanoseconds) until the fence signals; a failed wait also
    // ends the loop. The flush bit gets the fence to the GPU, without which it might never signal.
    while (glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(oldest);
  }
  fences_[next_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  next_ = (next_ + 1) % kFramesInFlight;
}

std::vector<unsigned char> GlWindow::readPixels(glm::ivec2* size) const {
  const glm::ivec2 s = drawableSize();
  std::vector<unsigned char> px(static_cast<size_t>(s.x) * s.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The back buffer's contents are undefined after a swap, so a frame has to be read before
  // swap().
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows start at the bottom.
  const size_t row = static_cast<size_t>(s.x) * 4;
  // Swaps rows in pairs from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, and row 2
  // stays.
  for (int y = 0; y < s.y / 2; ++y)
    std::swap_ranges(px.begin() + y * row, px.begin() + (y + 1) * row, px.begin() + (s.y - 1 - y) * row);
  // Blending can leave alpha below 255 in the framebuffer, which would make the saved image partly
  // transparent.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  *size = s;
  return px;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, glm::ivec2 size) {
  // The size test runs first, so the encoder is not called on a buffer shorter than the image.
  if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<size_t>(size.x) * size.y * 4 ||
      !stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    log::error(str("cannot write the screenshot ", path));
    return false;
  }
  return true;
}

}  // namespace sky

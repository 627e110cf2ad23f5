// Small OpenGL helpers shared by the scene and screen renderers (see app/gl_api.h for which OpenGL).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/gl_api.h"

#include "app/art.h"

namespace sky::gl {

// A linked program, or 0 with the compiler's message in *error.
GLuint program(const char* vertexSource, const char* fragmentSource, std::string* error);
// Uploads premultiplied RGBA pixels with mipmaps.
GLuint texture(const Pixels& pixels);
// A one-channel texture (font atlases).
GLuint coverageTexture(int width, int height, const unsigned char* data);

// An offscreen colour (a linearly filtered RGBA8 texture) and depth target to draw into.
class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget() { release(); }
  // (Re)makes the target at `size` when it differs; false (and nothing held) when the driver
  // cannot make it complete.
  bool resize(glm::ivec2 size);
  void release();
  GLuint framebuffer() const { return fbo_; }
  GLuint colour() const { return colour_; }
  glm::ivec2 size() const { return size_; }

 private:
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace sky::gl

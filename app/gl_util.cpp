/*
 * Builds shader programs, mipmapped textures and an offscreen target from GL calls, which need a
 * current context. Both shader stages go through compile, and a failed compile or link deletes
 * what was made so far and returns 0 with the driver's log in *error. The two texture makers share
 * uploadMipmapped, which fills whatever is bound to GL_TEXTURE_2D, so they bind first and leave
 * the new texture bound.
 */
#include "app/gl_util.h"

#include <algorithm>
#include <vector>

namespace sky::gl {
namespace {

GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Uploads level 0 and a box-filtered chain down to 1 x 1. Made here rather than by
// glGenerateMipmap: a software driver compiles a blit shader for each format it first has to
// reduce, which costs tens of milliseconds of start-up and the compiler's memory.
void uploadMipmapped(GLint internalFormat, GLenum format, int channels, int w, int h, const unsigned char* data) {
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 3 pixels wide
  // would be read as 4 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, data);
  std::vector<unsigned char> level(data, data + static_cast<size_t>(w) * h * channels), next;
  int levelIndex = 0;
  while (w > 1 || h > 1) {
    // Each side halves rounding down but stops at 1, as GL requires of a complete chain: 5 x 2
    // gives 2 x 1, then 1 x 1.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<size_t>(nw) * nh * channels, 0);
    for (int y = 0; y < nh; ++y) {
      // The clamp matters once a side has reached 1: with h = 1 both y0 and y1 are row 0, so the
      // row is averaged with itself instead of read past the end.
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < channels; ++c) {
          auto at = [&](int px, int py) { return level[(static_cast<size_t>(py) * w + px) * channels + c]; };
          // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11 where 42
          // / 4 would give 10.
          next[(static_cast<size_t>(y) * nw + x) * channels + c] =
              static_cast<unsigned char>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    }
    level.swap(next);
    w = nw;
    h = nh;
    glTexImage2D(GL_TEXTURE_2D, ++levelIndex, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
  }
}

}  // namespace

GLuint program(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it along with the program, so the caller
  // has one handle to manage.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

GLuint texture(const Pixels& px) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  uploadMipmapped(GL_RGBA8, GL_RGBA, 4, px.width, px.height, px.rgba.data());
  // This filter samples the smaller levels, so it depends on the chain reaching 1 x 1; with a
  // level absent the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = px.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

GLuint coverageTexture(int w, int h, const unsigned char* data) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  uploadMipmapped(GL_R8, GL_RED, 1, w, h, data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

bool RenderTarget::resize(glm::ivec2 size) {
  // An unchanged size returns before any GL call. After a failure fbo_ is 0, so the next call
  // tries again.
  if (fbo_ && size == size_) return true;
  release();
  if (size.x <= 0 || size.y <= 0) return false;
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Leaves the window's framebuffer bound, so whoever draws into the target has to bind
  // framebuffer() first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    release();
    return false;
  }
  size_ = size;
  return true;
}

void RenderTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (colour_) glDeleteTextures(1, &colour_);
  // Zeroed handles make a second release() harmless, as when the destructor follows a failed
  // resize().
  fbo_ = depth_ = colour_ = 0;
  size_ = glm::ivec2(0);
}

}  // namespace sky::gl

// Small OpenGL helpers shared by the scene and screen renderers (see app/gl_api.h for which OpenGL).
#pragma once

#include <string>

#include "app/gl_api.h"

#include "app/art.h"

namespace sky::gl {

// A linked program, or 0 with the compiler's message in *error.
GLuint program(const char* vertexSource, const char* fragmentSource, std::string* error);
// Uploads premultiplied RGBA pixels with mipmaps.
GLuint texture(const Pixels& pixels);
// A one-channel texture (font atlases).
GLuint coverageTexture(int width, int height, const unsigned char* data);

}  // namespace sky::gl

// Draws the 3D scene: every active MeshRenderer with its world transform (batched by mesh and
// texture), blob shadows under players and the disc, and each LineRenderer as a camera-facing
// ribbon, seen through the scene's Camera. Needs a current OpenGL 3.3 context.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/input_mapping.h"

namespace sky {

class World;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  // Compiles the shaders and uploads every mesh; false with a message on failure.
  bool init(std::string* error);
  // Draws into the viewport (already cleared by the caller); time drives flames, fireworks and the
  // crowd. veil (premultiplied) is laid over the picture as it is shaded, as if blended on top.
  void draw(const World& world, const Viewport& viewport, double time, glm::vec4 veil = glm::vec4(0.0f));

  // Counters of the last draw (meshes in sight, draw calls), for the benchmark and tests.
  int drawnObjects() const;
  int drawCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky

// What the front end draws, as plain data on scene objects: meshes with materials, polylines and
// the camera. Headless these are only state; the game sets materials (jerseys, disc skins) and the
// aim curve's points here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

struct Material {
  std::string name;
  std::string texture;               // a procedural texture id the front end knows ("jersey_7", "disc_fire", ...)
  glm::vec4 color{1.0f};             // main colour
  glm::vec4 secondColor{1.0f};       // pattern colour (stripes of a jersey, rim of a disc)
  std::map<std::string, float, std::less<>> floats;  // shader values such as "_Offset"

  void setFloat(std::string_view key, float v) { floats.insert_or_assign(std::string(key), v); }
  float getFloat(std::string_view key, float fallback = 0) const {
    auto it = floats.find(key);
    return it == floats.end() ? fallback : it->second;
  }
};

// A generated mesh by name ("humanoid_torso", "disc", "box", "sphere", "field", ...) drawn with a material.
class MeshRenderer : public Component {
 public:
  std::string mesh;
  Material material;
  bool castShadow = true;
};

// A polyline in world coordinates, drawn as a camera-facing ribbon whose texture scrolls with the
// material float "_Offset", optionally over a wider plain border ribbon so it reads on any ground.
class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> points;
  float startWidth = 0.1f, endWidth = 0.1f;
  Material material;
  glm::vec4 outlineColor{0.0f};  // the border's colour (alpha 0: no border)
  float outlineWidth = 1.0f;     // the border ribbon's width as a multiple of the line's
  void setPositions(const std::vector<glm::vec3>& p) { points = p; }
  int positionCount() const { return static_cast<int>(points.size()); }
};

// Words over the 3D scene: the front end draws a dark outline around the Text of the same object
// and a drop shadow under it, so that they read on sky, grass and crowd alike.
class TextOutline : public Component {
 public:
  glm::vec4 color{0.03f, 0.04f, 0.1f, 1.0f};
  float width = 0.07f;   // of the font size
  float shadow = 0.07f;  // how far the shadow drops, of the font size (0: none)
};

// Pictures the front end draws over every screen, in the screens' pixels, that are no widgets
// (nothing lays them out or takes presses): the coins of a grant on their way to the wallet.
class ScreenSprites : public Component {
 public:
  struct Sprite {
    std::string name;
    glm::vec2 centre{0.0f};
    float size = 64;
  };
  std::vector<Sprite> sprites;
};

// The scene's camera: looks along its transform's forward.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f, farClip = 500.0f;
  glm::vec4 clearColor{0.45f, 0.7f, 0.95f, 1.0f};
};

}  // namespace sky

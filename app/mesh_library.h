// The game's meshes, generated at start from primitives (the names are in engine/render/meshes.h).
// Plain vertex data; the renderer uploads it once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

struct Vertex {
  glm::vec3 pos;
  glm::vec3 normal;
  glm::vec2 uv;
  // rgb: the vertex's own colour; a: how much the material colour tints it (1 = fully, 0 = keeps rgb).
  glm::vec4 color{1.0f};
};

// How a mesh is shaded; the renderer picks the shader path from this.
enum class Shading : uint8_t {
  Lit,       // textured, lit, opaque
  Field,     // grass stripes and lines computed per pixel
  Boards,    // advert panels computed from the world position
  Stand,     // concrete steps with a painted crowd
  Additive,  // glowing, unlit, added to the picture (flames, sparks)
};

// How the renderer moves a mesh as it draws it, on the front end's clock.
enum class Motion : uint8_t {
  None,
  Flicker,  // a flame: its size wavers
  Burst,    // a firework: expands and fades, then goes off again
};

// The soft shadow a mesh casts on the field (when its MeshRenderer::castShadow is set).
enum class BlobShadow : uint8_t {
  None,
  Body,  // a player's, under the torso, sized by it
  Disc,  // the disc's, growing and fading with its height
};

struct MeshData {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Shading shading = Shading::Lit;
  bool doubleSided = false;
  Motion motion = Motion::None;
  BlobShadow shadow = BlobShadow::None;
  std::string defaultTexture;  // drawn when the material names none (empty: the material colour)
};

// Every mesh the game names, in a fixed order.
const std::vector<MeshData>& meshLibrary();
// Coarser versions of the people's round parts, under the same names, for when they are only a
// few pixels tall (the renderer swaps them in by on-screen size).
const std::vector<MeshData>& farMeshLibrary();
// Coarser again, without the small features, for people only a few pixels tall.
const std::vector<MeshData>& tinyMeshLibrary();
// The mesh of that name, or null.
const MeshData* findMesh(std::string_view name);

// Builds triangles under a current placement; the primitives the library is made of.
class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& out) : out_(out) {}
  glm::mat4 placement{1.0f};
  glm::vec4 color{1.0f};

  void triangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t vertex(glm::vec3 pos, glm::vec3 normal, glm::vec2 uv);
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1});
  void box(glm::vec3 center, glm::vec3 size);
  // A surface of revolution about y through profile points (radius, y), bottom to top; the cross
  // section is an ellipse squashed in z by depth. u runs once round from the front (+z), v up the profile.
  void lathe(const std::vector<glm::vec2>& profile, int segments, float depth = 1.0f, bool capBottom = false,
             bool capTop = false);
  void sphere(glm::vec3 center, glm::vec3 radii, int segments, int rings);

 private:
  MeshData& out_;
};

}  // namespace sky

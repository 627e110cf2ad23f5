/*
 * Builds the game's meshes in code, as indexed triangles whose vertices carry a position, normal,
 * texture coordinate and colour. A builder appends to the mesh it was given: boxes are made of
 * quads, spheres of a lathed profile, and all of them end in the vertex call, which applies the
 * current placement and colour. Both therefore have to be set before the shape they are meant for,
 * and they last until changed. Each library is built on first use and then kept; the far and tiny
 * ones hold just the parts of people, cut more coarsely.
 */
#include "app/mesh_library.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes.h"

namespace sky {

// Indices count from the start of the whole mesh, not of the current shape, so callers pass on
// what vertex returned or an offset taken from the vertex count.
void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
  out_.indices.insert(out_.indices.end(), {a, b, c});
}

uint32_t MeshBuilder::vertex(glm::vec3 pos, glm::vec3 normal, glm::vec2 uv) {
  // The inverse transpose keeps normals perpendicular under uneven scaling: with y scaled by 2, a
  // normal along (1, 1, 0) turns to (1, 0.5, 0). The placement must be invertible, so no axis may
  // be scaled to 0.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(placement)));
  const glm::vec3 n = nm * normal;
  // A zero normal becomes straight up, since normalizing it would divide by zero.
  out_.vertices.push_back({glm::vec3(placement * glm::vec4(pos, 1.0f)),
                           glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0), uv, color});
  return static_cast<uint32_t>(out_.vertices.size() - 1);
}

// a, b, c, d counter-clockwise seen from the side the quad faces.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0, glm::vec2 uv1) {
  // The first three corners set the normal, so they must not lie on one line and d should share
  // their plane. The four vertices are the quad's own, which keeps edges between neighbouring
  // quads hard.
  const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
  const uint32_t i0 = vertex(a, n, uv0), i1 = vertex(b, n, {uv1.x, uv0.y}), i2 = vertex(c, n, uv1),
                 i3 = vertex(d, n, {uv0.x, uv1.y});
  triangle(i0, i1, i2);
  triangle(i0, i2, i3);
}

// c is the centre and s the full size, hence the halving. The corners are picked by signs, so
// p(-1, -1, 1) is the left, bottom, front one.
void MeshBuilder::box(glm::vec3 c, glm::vec3 s) {
  const glm::vec3 h = s * 0.5f;
  auto p = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
  quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // front +z
  quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // back
  quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // right +x
  quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // left
  quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));      // top
  quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
}

// Turns a profile of (radius, height) points round the y axis, starting at +z and going towards
// +x. The profile has to run from bottom to top for normals and triangles to face outwards. depth
// scales z alone, making the section an ellipse, and must not be 0. The caps close the first and
// last points. Too few points or segments add nothing.
void MeshBuilder::lathe(const std::vector<glm::vec2>& profile, int segments, float depth, bool capBottom, bool capTop) {
  const int n = static_cast<int>(profile.size());
  if (n < 2 || segments < 3) return;
  // Smooth normals in the profile plane: the outward perpendicular of the averaged tangent.
  std::vector<glm::vec2> normals(n);
  for (int j = 0; j < n; ++j) {
    // Takes the points on both sides, or the end point itself where there is no neighbour. A
    // tangent of (0, 1), straight up, gives the normal (1, 0), straight out.
    const glm::vec2 t = profile[std::min(j + 1, n - 1)] - profile[std::max(j - 1, 0)];
    const glm::vec2 nn{t.y, -t.x};
    normals[j] = glm::dot(nn, nn) > 0 ? glm::normalize(nn) : glm::vec2(1, 0);
  }
  float total = 0;
  std::vector<float> along(n, 0.0f);
  // Texture v follows the length along the profile, so unevenly spaced points do not stretch it.
  // The neck's two pieces measure about 0.18 and 0.14, which puts its middle point at v = 0.56.
  for (int j = 1; j < n; ++j) along[j] = total += glm::length(profile[j] - profile[j - 1]);
  // The mesh may already hold other shapes, so the indices below start from here.
  const uint32_t base = static_cast<uint32_t>(out_.vertices.size());
  // Runs one column past the last segment: the final column repeats the first position but with u
  // = 1, so the texture closes without running backwards across the seam.
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / segments;
    const float a = u * glm::two_pi<float>();
    const float s = std::sin(a), c = std::cos(a);
    for (int j = 0; j < n; ++j) {
      const glm::vec2 pr = profile[j], nr = normals[j];
      // The normal's z is divided by depth where the position's is multiplied, for the same reason
      // as the inverse transpose in vertex.
      vertex({pr.x * s, pr.y, pr.x * c * depth}, {nr.x * s, nr.y, nr.x * c / depth},
             {u, total > 0 ? along[j] / total : 0.0f});
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      // Each column holds n vertices from bottom to top. With n = 3, i = 1 and j = 1, a is base +
      // 4 and b, its neighbour in the next column, base + 7.
      const uint32_t a = base + i * n + j, b = base + (i + 1) * n + j;
      // At a pole (radius 0) one triangle of the quad has no area: leave it out.
      if (profile[j].x > 0) triangle(a, b, b + 1);
      if (profile[j + 1].x > 0) triangle(a, b + 1, a + 1);
    }
  // A cap repeats the rim with its own flat normals, so the edge to the side stays hard. At radius
  // 0 there is nothing to close.
  auto cap = [&](int j, float ny) {
    const glm::vec2 pr = profile[j];
    if (pr.x <= 0) return;
    const uint32_t centre = vertex({0, pr.y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(out_.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = static_cast<float>(i) / segments * glm::two_pi<float>();
      vertex({pr.x * std::sin(a), pr.y, pr.x * std::cos(a) * depth}, {0, ny, 0},
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i) {
      // The order is reversed for the bottom so that its triangles face down.
      if (ny > 0)
        triangle(centre, first + i, first + i + 1);
      else
        triangle(centre, first + i + 1, first + i);
    }
  };
  if (capBottom) cap(0, -1.0f);
  if (capTop) cap(n - 1, 1.0f);
}

// Lathes a half circle of radius 1 from the lower pole to the upper under a placement that moves
// and stretches it. The number of triangles is segments x (2 x rings - 2), as the bands at the
// poles have one per segment. No radius may be 0.
void MeshBuilder::sphere(glm::vec3 center, glm::vec3 radii, int segments, int rings) {
  std::vector<glm::vec2> profile;
  for (int j = 0; j <= rings; ++j) {
    const float phi = -glm::half_pi<float>() + glm::pi<float>() * j / rings;
    // The poles are set to exactly 0, because the cosine of a float quarter turn is not quite 0
    // and lathe tests the radius to leave out empty triangles.
    profile.push_back({j == 0 || j == rings ? 0.0f : std::cos(phi), std::sin(phi)});
  }
  const glm::mat4 saved = placement;
  // Points are scaled first and then moved, so center itself is not stretched by radii.
  placement = placement * glm::translate(glm::mat4(1.0f), center) * glm::scale(glm::mat4(1.0f), radii);
  lathe(profile, segments);
  // Puts the caller's placement back, so that later shapes are not moved or scaled too.
  placement = saved;
}

namespace {

using V2 = std::vector<glm::vec2>;

// How finely the round parts are cut: the full meshes, the far ones (about a quarter of the
// triangles) for people a few tens of pixels tall, and the tiny ones for people a few pixels tall
// (coarser still, without the small features: nose, ears, eyes, the thumb of a fist, the cap's button).
struct Detail {
  int level = 0;  // 0 full, 1 far, 2 tiny
  // Gives the count to use in place of n: d(14, 6) is 14 at full detail, 7 at far and 6 at tiny,
  // where a quarter would be 4. The default least of 3 is also the fewest segments lathe accepts.
  // Full detail ignores least.
  int operator()(int n, int least = 3) const {
    return level == 0 ? n : std::max(least, level == 1 ? (n + 1) / 2 : (n + 3) / 4);
  }
  bool features() const { return level < 2; }
};

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
// In a product such as at(p) * turn(...), the shape turns about its own origin first and is moved
// afterwards.
glm::mat4 turn(float degrees, glm::vec3 axis) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis); }

// A capsule-like tapered profile from radius r0 at y0 to r1 at y1, with rounded ends.
V2 roundedTaper(float y0, float y1, float r0, float r1, int steps = 4) {
  // The domes are flattened to 0.6 of their radius. The lower one reaches 0.6 x r0 below y0, while
  // the upper one ends at y1. The straight side is the gap between the last point of the first
  // dome and the first of the second, so fewer steps coarsen only the ends.
  V2 p;
  for (int k = 0; k <= steps; ++k) {  // bottom dome
    const float a = -glm::half_pi<float>() + glm::half_pi<float>() * k / steps;
    p.push_back({r0 * std::cos(a), y0 + r0 * 0.6f * (1 + std::sin(a)) - r0 * 0.6f});
  }
  for (int k = 0; k <= steps; ++k) {  // top dome
    const float a = glm::half_pi<float>() * k / steps;
    p.push_back({r1 * std::cos(a), y1 - r1 * 0.6f + r1 * 0.6f * std::sin(a)});
  }
  return p;
}

MeshData make(const char* name, Shading shading = Shading::Lit) {
  MeshData m;
  m.name = name;
  m.shading = shading;
  return m;
}

MeshData boxMesh() {
  MeshData m = make(meshes::kBox);
  MeshBuilder(m).box({0, 0, 0}, {1, 1, 1});
  return m;
}

// One unit across, with 20 x (2 x 12 - 2) = 440 triangles.
MeshData sphereMesh() {
  MeshData m = make(meshes::kSphere);
  MeshBuilder(m).sphere({0, 0, 0}, glm::vec3(0.5f), 20, 12);
  return m;
}

MeshData cylinderMesh() {
  MeshData m = make(meshes::kCylinder);
  MeshBuilder b(m);
  // Straight sides with hard edges at the caps: the sides get their own normals.
  b.lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 20, 1.0f, true, true);
  return m;
}

// Two units tall, from -1 to 1, with half spheres centred at -0.5 and 0.5; the jump between their
// equators forms the side. Both ends close at the axis, so no caps are needed.
MeshData capsuleMesh() {
  MeshData m = make(meshes::kCapsule);
  V2 p;
  for (int k = 0; k <= 6; ++k) {
    const float a = -glm::half_pi<float>() + glm::half_pi<float>() * k / 6;
    p.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
  }
  for (int k = 0; k <= 6; ++k) {
    const float a = glm::half_pi<float>() * k / 6;
    p.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  MeshBuilder(m).lathe(p, 20);
  return m;
}

// Faces up, with v growing from the far edge at z = -0.5 to the near one.
MeshData planeMesh() {
  MeshData m = make(meshes::kPlane);
  MeshBuilder(m).quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1}, {1, 0});
  return m;
}

// The base lies on y = 0 and gets a cap; the tip has radius 0 and needs none.
MeshData coneMesh() {
  MeshData m = make(meshes::kCone);
  MeshBuilder(m).lathe({{0.5f, 0}, {0.0f, 1}}, 20, 1.0f, true);
  return m;
}

MeshData fieldMesh() {
  MeshData m = make(meshes::kField, Shading::Field);
  m.defaultTexture = "grass";
  MeshBuilder b(m);
  // A grid, so that lighting and fog vary smoothly over the long field.
  const int nx = 4, nz = 24;
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const float x0 = -0.5f + static_cast<float>(i) / nx, x1 = -0.5f + static_cast<float>(i + 1) / nx;
      const float z0 = -0.5f + static_cast<float>(k) / nz, z1 = -0.5f + static_cast<float>(k + 1) / nz;
      // Texture coordinates are the position plus 0.5, so one 0 to 1 range spans all 96 cells and
      // the cell count can change without moving the texture.
      b.quad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, {x0 + 0.5f, z1 + 0.5f}, {x1 + 0.5f, z0 + 0.5f});
    }
  return m;
}

MeshData wallMesh() {
  MeshData m = make(meshes::kWall, Shading::Boards);
  MeshBuilder b(m);
  // Stands on y = 0, thin along x and one unit long along z, so scaling the height keeps the foot
  // in place.
  b.box({0, 0.5f, 0}, {0.1f, 1, 1});
  return m;
}

MeshData standMesh() {
  MeshData m = make(meshes::kStand, Shading::Stand);
  MeshBuilder b(m);
  // Five steps rising away from the front (+z), then a back wall and a roof edge.
  const int steps = 5;
  for (int i = 0; i < steps; ++i) {
    const float zFront = 0.5f - static_cast<float>(i) / steps, zBack = 0.5f - static_cast<float>(i + 1) / steps;
    // The tops rise by 0.17 a step, from 0.17 to 0.85. Every box reaches down to the ground, so no
    // gap shows beneath a step.
    const float y = static_cast<float>(i + 1) / steps * 0.85f;
    b.box({0, y * 0.5f, (zFront + zBack) * 0.5f}, {1, y, zFront - zBack});
  }
  b.color = {0.75f, 0.75f, 0.78f, 0.0f};
  b.box({0, 0.92f, -0.48f}, {1, 0.16f, 0.04f});
  return m;
}

// The mouth is at z = 0 and the net runs back to z = -0.3. The width of 1 is measured between the
// centres of the posts.
MeshData goalMesh() {
  MeshData m = make(meshes::kGoal);
  MeshBuilder b(m);
  b.color = {1, 1, 1, 0};
  const float w = 1.0f, h = 0.4f, r = 0.02f, d = 0.3f;
  b.box({-w / 2, h / 2, 0}, {r * 2, h, r * 2});
  b.box({w / 2, h / 2, 0}, {r * 2, h, r * 2});
  // Longer than the mouth by a full post thickness, so its ends at 0.52 are flush with the posts'
  // outer faces.
  b.box({0, h, 0}, {w + r * 2, r * 2, r * 2});
  b.color = {0.92f, 0.92f, 0.95f, 0};
  // Each pass sets one upright and the roof strand that meets its top at the same x, 0.05 apart.
  for (int i = 0; i <= 20; ++i) {  // net: uprights on the back, then rows
    const float x = -w / 2 + w * i / 20;
    b.box({x, h / 2, -d}, {0.006f, h, 0.006f});
    b.box({x, h, -d / 2}, {0.006f, 0.006f, d});
  }
  for (int j = 0; j <= 8; ++j) b.box({0, h * j / 8, -d}, {w, 0.006f, 0.006f});
  for (int k = 0; k <= 6; ++k) b.box({0, h, -d * k / 6}, {w, 0.006f, 0.006f});
  return m;
}

MeshData ringMesh() {
  MeshData m = make(meshes::kRing);
  MeshBuilder b(m);
  const int seg = 32;
  for (int i = 0; i < seg; ++i) {
    const float a0 = glm::two_pi<float>() * i / seg, a1 = glm::two_pi<float>() * (i + 1) / seg;
    // The small height keeps the ring from lying in the same plane as a surface at y = 0.
    auto p = [](float a, float r) { return glm::vec3(r * std::sin(a), 0.005f, r * std::cos(a)); };
    b.quad(p(a0, 0.42f), p(a0, 0.5f), p(a1, 0.5f), p(a1, 0.42f));
  }
  return m;
}

// The profile starts and ends at radius 0, so it needs no caps. A depth of 0.55 makes the body
// just over half as deep as it is wide.
MeshData torsoMesh(Detail d = {}) {
  MeshData m = make(meshes::kTorso);
  m.shadow = BlobShadow::Body;
  // Hips to shoulders, broader at the top; the jersey wraps round it (u from the front).
  MeshBuilder(m).lathe({{0.0f, -0.02f}, {0.36f, 0.0f}, {0.4f, 0.15f}, {0.38f, 0.4f}, {0.46f, 0.7f}, {0.5f, 0.85f},
                        {0.42f, 0.97f}, {0.16f, 1.02f}, {0.0f, 1.03f}},
                       d(14, 6), 0.55f);
  return m;
}

MeshData shortsMesh(Detail d = {}) {
  MeshData m = make(meshes::kShorts);
  MeshBuilder b(m);
  b.lathe({{0.0f, 0.02f}, {0.37f, 0.0f}, {0.4f, -0.35f}, {0.38f, -0.5f}, {0.0f, -0.52f}}, d(12, 5), 0.6f);
  for (float x : {-0.2f, 0.2f}) {  // the two legs of the shorts
    // A leg's open top sits at -0.45, above the hip part's lowest point at -0.52, so the two
    // overlap and leave no gap.
    b.placement = at({x, -0.45f, 0});
    b.lathe({{0.0f, -0.56f}, {0.19f, -0.55f}, {0.2f, -0.1f}, {0.18f, 0.0f}}, d(10, 4), 1.0f);
  }
  return m;
}

MeshData headMesh(Detail d = {}) {
  MeshData m = make(meshes::kHead);
  MeshBuilder b(m);
  b.placement = at({0, 0, 0});
  // The open upper end at y = 0.22 has radius 0.2, while the head is about 0.28 wide from its axis
  // there, so the rim is hidden inside.
  b.lathe({{0.0f, 0.08f}, {0.18f, 0.08f}, {0.2f, 0.22f}}, d(10, 4));  // neck
  b.sphere({0, 0.55f, 0}, {0.4f, 0.46f, 0.43f}, d(16, 6), d(10, 4));
  if (d.features()) {
    b.sphere({0, 0.5f, 0.42f}, {0.06f, 0.08f, 0.06f}, d(8, 4), d(5));  // nose
    for (float s : {-1.0f, 1.0f}) b.sphere({s * 0.4f, 0.52f, 0.0f}, {0.06f, 0.1f, 0.08f}, d(8, 4), d(5));  // ears
    b.color = {0.08f, 0.07f, 0.07f, 0.0f};
    for (float s : {-1.0f, 1.0f}) b.sphere({s * 0.15f, 0.62f, 0.37f}, {0.055f, 0.07f, 0.04f}, d(8, 4), d(5));  // eyes
  }
  b.color = {0.24f, 0.15f, 0.08f, 0.0f};  // hair on the crown and the back
  // The shift back decides where hair shows. At its lower edge the shell reaches z = 0.40 in
  // front, under the face at 0.43, but -0.48 behind, outside the head.
  b.placement = at({0, 0.6f, -0.04f});
  V2 hair;
  const int hairSteps = d.features() ? 6 : 3;
  for (int k = 0; k <= hairSteps; ++k) {
    // From 10 degrees below the shell's middle up to its top; with 6 steps the angles are about
    // 16.7 degrees apart.
    const float a = glm::radians(-10.0f + 100.0f * k / hairSteps);
    hair.push_back({0.44f * std::cos(a), 0.46f * std::sin(a) + 0.02f});
  }
  b.lathe(hair, d(16, 6), 1.02f);
  return m;
}

// Hangs down from the origin, thicker at the top, so turning the mesh swings it about its upper
// end. The tiny version has single-step domes, which makes its ends plain cones.
MeshData limbMesh(Detail d = {}) {
  MeshData m = make(meshes::kLimb);
  MeshBuilder(m).lathe(roundedTaper(-1.0f, 0.0f, 0.11f, 0.15f, d(4, 1)), d(10, 4));
  return m;
}

MeshData handMesh(Detail d = {}) {
  MeshData m = make(meshes::kHand);
  MeshBuilder b(m);
  b.sphere({0, 0, 0}, {0.45f, 0.5f, 0.4f}, d(10, 4), d(7));
  if (d.features()) b.sphere({0.35f, 0.15f, 0.1f}, {0.15f, 0.25f, 0.15f}, d(6, 4), d(4));  // thumb
  return m;
}

MeshData gloveMesh(Detail d = {}) {
  MeshData m = make(meshes::kGlove);
  MeshBuilder b(m);
  b.sphere({0, -0.05f, 0}, {0.5f, 0.55f, 0.42f}, d(12, 6), d(8, 4));
  b.sphere({0.42f, 0.12f, 0.1f}, {0.17f, 0.28f, 0.17f}, d(6, 4), d(4));  // the thumb: big enough to keep
  b.color = {1, 1, 1, 0.5f};
  // An open tube from 0.35 to 0.6; the glove's body reaches 0.5, so the cuff starts around it.
  b.lathe({{0.36f, 0.35f}, {0.38f, 0.5f}, {0.3f, 0.6f}}, d(12, 5), 0.85f);  // cuff
  return m;
}

MeshData shoeMesh(Detail d = {}) {
  MeshData m = make(meshes::kShoe);
  MeshBuilder b(m);
  // Stretches a ball of diameter 1 into an upper 0.38 wide, 0.4 high and 1 long, from z = -0.3 at
  // the back to 0.7 in front.
  b.placement = at({0, 0.2f, 0.2f}) * glm::scale(glm::mat4(1.0f), {0.38f, 0.4f, 1.0f});
  b.sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, d(12, 5), d(8));
  // Without this reset the sole, given in final sizes, would be scaled and moved along with the
  // upper.
  b.placement = glm::mat4(1.0f);
  b.color = {0.95f, 0.95f, 0.95f, 0.0f};  // the sole
  b.box({0, 0.04f, 0.2f}, {0.36f, 0.08f, 0.98f});
  return m;
}

MeshData capMesh(Detail d = {}) {
  MeshData m = make(meshes::kCap);
  MeshBuilder b(m);
  V2 dome;
  for (int k = 0; k <= 6; ++k) {
    const float a = glm::half_pi<float>() * k / 6;
    // The added 0.001 keeps the crown's radius above 0, where rounding in the cosine could take it
    // slightly below.
    dome.push_back({0.46f * std::cos(a) + 0.001f, 0.42f * std::sin(a)});
  }
  b.placement = at({0, 0.62f, 0});
  b.lathe(dome, d(16, 6), 1.0f, true);
  // Tilts the peak about its own centre before moving it into place; minus 8 degrees lifts the
  // front edge by about 0.18 x sin 8 = 0.025.
  b.placement = at({0, 0.64f, 0.5f}) * turn(-8, {1, 0, 0});
  b.box({0, 0, 0}, {0.62f, 0.04f, 0.36f});  // the peak
  b.placement = glm::mat4(1.0f);
  if (d.features()) b.sphere({0, 1.05f, 0}, glm::vec3(0.05f), d(6, 4), d(4));
  return m;
}

MeshData spectatorMesh(Detail d = {}) {
  MeshData m = make(meshes::kSpectator);
  MeshBuilder b(m);
  // Shirt (tinted by the material), skin and trousers keep their own colours.
  b.lathe({{0.0f, 0.28f}, {0.17f, 0.3f}, {0.2f, 0.55f}, {0.22f, 0.68f}, {0.12f, 0.74f}, {0.0f, 0.75f}}, d(8, 4), 0.6f);
  for (float s : {-1.0f, 1.0f}) {
    // The arm is modelled hanging down, so 150 degrees swings it up and 30 degrees outwards; the
    // sign of s mirrors it for the other side.
    b.placement = at({s * 0.22f, 0.68f, 0.02f}) * turn(s * 150.0f, {0, 0, 1});  // arms up, cheering
    b.lathe(roundedTaper(-0.3f, 0.0f, 0.045f, 0.06f, d(2, 1)), d(6, 3));
  }
  b.placement = glm::mat4(1.0f);
  b.color = {0.93f, 0.74f, 0.6f, 0.0f};
  b.sphere({0, 0.85f, 0}, {0.12f, 0.13f, 0.12f}, d(10, 4), d(6));
  b.color = {0.2f, 0.22f, 0.32f, 0.0f};
  // The legs are boxes lying forwards, 0.34 long and 0.12 high, as for someone seated.
  for (float s : {-1.0f, 1.0f}) b.box({s * 0.09f, 0.2f, 0.1f}, {0.12f, 0.12f, 0.34f});
  return m;
}

MeshData discMesh() {
  MeshData m = make(meshes::kDisc);
  m.shadow = BlobShadow::Disc;
  MeshBuilder b(m);
  // The top is mapped flat so that a skin reads as a picture seen from above.
  const int seg = 28;
  const float r = 0.5f, top = 0.05f;
  const uint32_t centre = b.vertex({0, top + 0.01f, 0}, {0, 1, 0}, {0.5f, 0.5f});
  // The builder writes straight into m, so its vertex count is the index the first rim vertex will
  // get.
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= seg; ++i) {
    const float a = glm::two_pi<float>() * i / seg;
    const glm::vec3 p{r * 0.92f * std::sin(a), top, r * 0.92f * std::cos(a)};
    // Texture coordinates come from the position seen from above: x maps to u, and +z to low v.
    // The rim at 0.46 lands between 0.04 and 0.96, so the outermost border of a skin is not shown
    // on the top.
    b.vertex(p, glm::normalize(glm::vec3(p.x * 0.15f, 1, p.z * 0.15f)), {0.5f + p.x / (2 * r), 0.5f - p.z / (2 * r)});
  }
  for (int i = 0; i < seg; ++i) b.triangle(centre, first + i, first + i + 1);
  b.color = {0.85f, 0.85f, 0.85f, 1.0f};
  // The side ends at radius 0.46 and height 0.05, exactly the rim of the top, with the same number
  // of segments, so no crack opens. Only the underside needs a cap.
  b.lathe({{0.3f, -0.06f}, {0.42f, -0.055f}, {0.49f, -0.03f}, {0.5f, 0.0f}, {0.49f, 0.035f}, {0.46f, 0.05f}}, seg, 1.0f,
          true);
  return m;
}

MeshData flameMesh() {
  MeshData m = make(meshes::kFlame, Shading::Additive);
  m.motion = Motion::Flicker;
  m.defaultTexture = "flame";
  MeshBuilder b(m);
  // Three nested tongues, brighter inside.
  for (int k = 0; k < 3; ++k) {
    // The scales are 1, 0.75 and 0.5 about the origin, so all three tongues share their foot at y
    // = 0. Green and blue rise with k, taking the inner ones towards pale yellow.
    const float s = 1.0f - 0.25f * k;
    b.color = {1.0f, 0.45f + 0.25f * k, 0.1f + 0.2f * k, 0.4f};
    b.placement = glm::scale(glm::mat4(1.0f), {s, s, s});
    b.lathe({{0.0f, 0.0f}, {0.22f, 0.08f}, {0.26f, 0.25f}, {0.18f, 0.55f}, {0.07f, 0.8f}, {0.0f, 1.0f}}, 10);
  }
  m.doubleSided = true;
  return m;
}

MeshData fireworkMesh() {
  MeshData m = make(meshes::kFirework, Shading::Additive);
  m.motion = Motion::Burst;
  MeshBuilder b(m);
  // Sparks on a golden-angle spiral over the sphere, each a thin crossed streak pointing outwards.
  const int n = 90;
  for (int i = 0; i < n; ++i) {
    // Equal steps in height cover equal areas of a sphere, so the sparks are spread evenly. The
    // half step keeps y within 0.989 of the centre, which leaves rr above 0 even for the first and
    // last.
    const float y = 1.0f - 2.0f * (i + 0.5f) / n, rr = std::sqrt(1 - y * y);
    const float a = 2.39996f * i;
    const glm::vec3 dir{rr * std::cos(a), y, rr * std::sin(a)};
    // The cross product fails when both vectors are parallel, so directions close to the y axis
    // are crossed with x instead.
    const glm::vec3 side = glm::normalize(glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 side2 = glm::cross(dir, side);
    const glm::vec3 p0 = dir * 0.3f, p1 = dir * 0.5f;
    b.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Two quads at right angles keep a streak visible when one of them is edge-on. The width
    // narrows from 0.024 to 0.008 towards the outer end.
    for (glm::vec3 s : {side, side2}) b.quad(p0 - s * 0.012f, p0 + s * 0.012f, p1 + s * 0.004f, p1 - s * 0.004f);
  }
  m.doubleSided = true;
  return m;
}

MeshData ribbonMesh() {
  MeshData m = make(meshes::kRibbon);
  MeshBuilder b(m);
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    // Sways by 0.06 to either side, about 1.4 waves over the length. Neighbouring quads take x at
    // the same t, so their side edges line up.
    auto x = [](float t) { return 0.06f * std::sin(t * 9.0f); };
    const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
    b.quad({x(t0) - 0.1f, 0, t0 - 0.5f}, {x(t0) + 0.1f, 0, t0 - 0.5f}, {x(t1) + 0.1f, 0.02f, t1 - 0.5f},
           {x(t1) - 0.1f, 0.02f, t1 - 0.5f}, {0, t0}, {1, t1});
  }
  // A thin strip is seen from above and below, so neither side may be culled.
  m.doubleSided = true;
  return m;
}

// The builders with a Detail parameter need a loop of their own: they have another function type,
// and a default argument does not carry over to a function pointer, so {} is passed explicitly.
std::vector<MeshData> buildAll() {
  std::vector<MeshData> all;
  for (auto f : {boxMesh, sphereMesh, cylinderMesh, capsuleMesh, planeMesh, coneMesh, fieldMesh, wallMesh, standMesh,
                 goalMesh, ringMesh})
    all.push_back(f());
  for (auto f : {torsoMesh, shortsMesh, headMesh, limbMesh, handMesh, gloveMesh, shoeMesh, capMesh, spectatorMesh})
    all.push_back(f({}));
  for (auto f : {discMesh, flameMesh, fireworkMesh, ribbonMesh}) all.push_back(f());
  return all;
}

// The meshes keep the names of their full versions, so a coarse one can be matched to its full one
// by name. Those that take no Detail are left out.
std::vector<MeshData> buildCoarse(int level) {
  std::vector<MeshData> all;
  for (auto f : {torsoMesh, shortsMesh, headMesh, limbMesh, handMesh, gloveMesh, shoeMesh, capMesh, spectatorMesh})
    all.push_back(f(Detail{level}));
  return all;
}

}  // namespace

// The static is built once, on the first call, even if threads race for it. Since it is constant
// afterwards, references and pointers into it hold until the program ends.
const std::vector<MeshData>& meshLibrary() {
  static const std::vector<MeshData> all = buildAll();
  return all;
}

const std::vector<MeshData>& farMeshLibrary() {
  static const std::vector<MeshData> all = buildCoarse(1);
  return all;
}

const std::vector<MeshData>& tinyMeshLibrary() {
  static const std::vector<MeshData> all = buildCoarse(2);
  return all;
}

// Searches only the full-detail library and returns null for an unknown name. The first call may
// build that library.
const MeshData* findMesh(std::string_view name) {
  for (const MeshData& m : meshLibrary())
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace sky

/*
 * Draws the world seen by its camera with instanced OpenGL calls. init compiles one program per
 * shading path and packs the meshes into shared buffers; it must succeed before draw is called.
 * With a camera, draw turns mesh renderers into candidates, adds motion and ground shadows, culls
 * them and picks a level of detail, then sorts and submits them. The sky goes in between the
 * opaque and the blended items, and the lines come last. The steps hand their work on through
 * lists kept in Impl, so their order matters.
 */
#include "app/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/gl_util.h"
#include "app/mesh_library.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"

namespace sky {
namespace {

// Shading paths of the one scene program.
// Glowing meshes and the aim line share one: a texture times a colour, whose alpha is scaled by
// params.w (0 adds the light, 1 lays it over).
enum Mode : int { kLit = 0, kField = 1, kBoards = 2, kStand = 3, kGlow = 4, kShadow = 5, kSky = 6, kModes = 7 };

// The scene shaders: one source, compiled once per shading path (MODE is defined in front), so that
// a software rasteriser runs only the path it needs.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec2 uFog;
out vec3 vWorld;
out float vFog;  // how much of the haze colour, by distance
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;  // per instance: not interpolated
flat out vec4 vParams;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vShade;  // the light on a white surface, times the vertex colour and the material tint
out float vRim;   // light added round the silhouette
out vec3 vNormal;  // for the flat-faced boards and stands, whose rim light is worked out per pixel
out vec3 vView;    // towards the camera
void main() {
  vUv = aUv;
  vColor = aColor;
  vTint = iTint;
  vParams = iParams;
  vLocal = aPos * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
  vLocalNormal = aNormal;
#if MODE == 6
  gl_Position = vec4(aPos.xy, 1.0, 1.0);
  vWorld = aPos;
  vFog = 0.0;
  vShade = vec3(1.0);
  vRim = 0.0;
  vNormal = vec3(0.0, 1.0, 0.0);
  vView = vec3(0.0, 0.0, 1.0);
#else
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  gl_Position = uViewProj * w;
  // The inverse transpose of a rotation and scale, without inverting a matrix per vertex.
  vec3 n = normalize(mat3(iModel) * (aNormal / vec3(dot(iModel[0].xyz, iModel[0].xyz), dot(iModel[1].xyz, iModel[1].xyz),
                                                    dot(iModel[2].xyz, iModel[2].xyz))));
  vec3 view = uCamPos - w.xyz;
  float dist = length(view);
  vec3 v = view / max(dist, 1e-4);
  // Lit per vertex: the meshes are smooth or flat-faced, so an interpolated colour looks the same,
  // and a software rasteriser then shades each pixel with a few multiplies.
  if (iParams.y > 0.5 && dot(n, v) < 0.0) n = -n;  // a two-sided surface is lit on the side in view
  float sun = max(dot(n, uSunDir), 0.0);
  vec3 ambient = mix(vec3(0.32, 0.34, 0.3), vec3(0.52, 0.6, 0.72), n.y * 0.5 + 0.5);
  vec3 tinted = aColor.rgb * mix(vec3(1.0), iTint.rgb, aColor.a);
  vShade = tinted * (ambient + vec3(1.0, 0.96, 0.88) * sun * 0.85);
  float rim = 1.0 - max(dot(n, v), 0.0);
  vRim = rim * rim * rim * 0.18;
  vNormal = n;
  vView = view;
  float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  vFog = f * f * 0.8;
#endif
}
)";

// Compiled with the same MODE as kVertex, whose outputs it must match by name and type. Each
// branch leaves its colour in frag and the veil is applied once at the end. Only the opaque
// surfaces take the fog: glowing items and shadows are added to or laid over pixels that already
// have it. The branch without a number is the plain lit path, which multiplies the texture by the
// light worked out per vertex.
const char* kFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in vec4 vParams;
in vec3 vLocal;
in vec3 vLocalNormal;
in float vFog;
in vec3 vShade;
in float vRim;
in vec3 vNormal;
in vec3 vView;
uniform sampler2D uTex;
uniform vec3 uSunDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uTime;
uniform vec4 uVeil;  // premultiplied colour laid over the whole picture (see UiRenderer::takeVeil)
out vec4 frag;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
vec3 hsv(float h, float s, float v) {
  vec3 k = clamp(abs(fract(vec3(h) + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
  return v * mix(vec3(1.0), k, s);
}
vec3 light(vec3 albedo) {
#if MODE == 2 || MODE == 3
  // A long flat face sees the camera at very different angles along it: a rim interpolated from
  // its corners would be wrong, so it is worked out here (the face's normal is the same all over).
  float rim = 1.0 - max(dot(vNormal, normalize(vView)), 0.0);
  return albedo * vShade + rim * rim * rim * 0.18;
#else
  return albedo * vShade + vRim;
#endif
}
vec3 fog(vec3 c) { return mix(c, uSkyBottom, vFog); }
void main() {
#if MODE == 6
  float t = clamp(vWorld.y * 0.5 + 0.5, 0.0, 1.0);
  frag = vec4(mix(uSkyBottom, uSkyTop, t), 1.0);
#elif MODE == 1
  // The pitch: mown stripes across its length, grass grain, white lines (sides, ends, end zones, centre).
  float fw = vParams.z > 0.0 ? vParams.z : 30.0;  // field width and length come from the instance
  float fl = vParams.w > 0.0 ? vParams.w : 100.0;
  vec2 q = vec2((vUv.x - 0.5) * fw, (vUv.y - 0.5) * fl);
  float stripe = mod(floor(q.y / 4.0), 2.0);
  vec3 grass = mix(vec3(0.22, 0.5, 0.18), vec3(0.27, 0.58, 0.22), stripe);
  grass *= 0.8 + 0.35 * texture(uTex, q * 0.35).g;
  float inside = step(abs(q.x), fw * 0.5 - 1.0 + 0.08) * step(abs(q.y), fl * 0.5 - 1.0 + 0.08);
  // Each line's distance in pixel footprints past its half width; the nearest one decides, so one
  // smoothstep antialiases them all (sides, ends, end zones, centre line, centre spot).
  const float lw = 0.15;
  vec2 px = max(fwidth(q), vec2(1e-4));
  float ay = abs(q.y), ey = fl * 0.5 - 1.0;
  float sx = (abs(abs(q.x) - (fw * 0.5 - 1.0)) - lw * 0.5) / px.x;
  float sy = (min(min(abs(ay - ey), abs(ay - ey + fl * 0.16)), ay) - lw * 0.5) / px.y;
  float m = 1.0 - smoothstep(-1.0, 1.0, min(min(sx, sy), (length(q) - 0.275) / 0.025));
  vec3 albedo = mix(grass, vec3(0.95), m * inside * 0.9) * vTint.rgb;
  // Flat ground: the light is the same everywhere, so skip the per-pixel normal.
  vec3 ground = vec3(0.52, 0.6, 0.72) + vec3(1.0, 0.96, 0.88) * max(uSunDir.y, 0.0) * 0.85;
  frag = vec4(fog(albedo * ground), 1.0);
#elif MODE == 2
  // Advert boards: a panel every 4 units along the wall, each with a bright band and a logo block.
  float along = vLocal.z + vLocal.x;
  float panel = floor(along / 4.0);
  vec3 c = hsv(fract(panel * 0.618 + 0.1), 0.75, 0.9);
  float u = fract(along / 4.0);
  float band = step(0.62, vUv.y) * step(vUv.y, 0.72);
  float logo = step(0.15, u) * step(u, 0.55) * step(0.25, vUv.y) * step(vUv.y, 0.5);
  c = mix(c, vec3(1.0), max(band * 0.8, logo));
  if (abs(vLocalNormal.y) > 0.5) c = vec3(0.85);
  frag = vec4(fog(light(c)), 1.0);
#elif MODE == 3
  // Concrete steps; the risers and tops show a seated crowd, heads bobbing.
  vec3 c = vec3(0.62, 0.64, 0.68);
  if (vColor.a > 0.5) {
    float sx = vLocal.x / 0.7;
    float cell = floor(sx);
    float h = hash(vec2(cell, floor(vWorld.y * 1.3)));
    // Shirts in softer colours, a third of them in the home side's white: a crowd, not confetti.
    vec3 shirt = h < 0.33 ? vec3(0.92) : hsv(h * 1.7, 0.5, 0.78);
    float fx = fract(sx) - 0.5;
    float riser = step(0.5, abs(vLocalNormal.z));
    float top = step(0.5, vLocalNormal.y);
    float yIn = fract(vWorld.y * 1.3);
    float bob = 0.06 * sin(uTime * 9.0 + h * 40.0);
    float body = step(abs(fx), 0.32) * step(yIn, 0.75 + bob) * riser;
    float head = (1.0 - smoothstep(0.16, 0.2, length(vec2(fx, (yIn - 0.82 - bob) * 1.6)))) * riser;
    c = mix(c, shirt, body);
    c = mix(c, vec3(0.9, 0.72, 0.58), head);
    c = mix(c, mix(shirt, vec3(0.2), 0.6), step(abs(fx), 0.36) * top * (0.5 + 0.5 * h));
    c *= (h > 0.93) ? 0.4 : 1.0;  // an empty seat now and then
    // A seat under about five pixels can only flicker: from there the stand shows the crowd as
    // patches of a few seats each (what a far crowd looks like), fully by two and a half pixels.
    float cellPx = 1.0 / max(max(fwidth(sx), fwidth(vWorld.y * 1.3)), 1e-4);
    float detail = clamp((cellPx - 2.5) / 2.5, 0.0, 1.0);
    float seats = hash(vec2(floor(sx / 5.0), floor(vWorld.y * 1.3)));
    vec3 far = mix(vec3(0.72, 0.64, 0.6), seats < 0.33 ? vec3(0.9) : hsv(seats * 1.7, 0.45, 0.75), 0.55);
    c = mix(far, c, detail);
  }
  frag = vec4(fog(light(c)), 1.0);
#elif MODE == 4
  frag = texture(uTex, vUv) * vec4(vColor.rgb * vTint.rgb * vParams.x, vTint.a * vParams.w);
#elif MODE == 5
  float r = length(vUv - 0.5) * 2.0;
  frag = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.2, 1.0, r)) * vParams.x * 0.55);
#else
  vec4 t = texture(uTex, vUv);
  frag = vec4(fog(light(t.rgb)), 1.0);
#endif
  // The veil, as if blended over the finished picture: for premultiplied output over(veil, x) is
  // linear in x, so it can be applied to each layer as it is drawn. The colour is clamped first,
  // as the framebuffer would clamp it.
  frag = clamp(frag, 0.0, 1.0);
#if MODE == 5
  frag.rgb = uVeil.rgb;  // the shadow blends with straight alpha: its colour becomes the veil's
#else
  frag.rgb = frag.rgb * (1.0 - uVeil.a) + uVeil.rgb * frag.a;
#endif
}
)";

// The data of one drawn copy, uploaded as it stands: setupInstanceAttributes describes this layout
// to GL with offsets, so a change here needs one there and in kVertex.
struct Instance {
  glm::mat4 model;
  glm::vec4 tint;
  // Its meaning depends on the path. y above 0.5 lights both sides of a surface. The field reads
  // its width and length from z and w; the glow path scales its colour by x and its alpha by w; a
  // shadow takes its strength from x.
  glm::vec4 params;
};

// How a draw item is blended, in drawing order.
enum Blend : int { kOpaque = 0, kShadowBlend = 1, kTranslucent = 2, kAdditive = 3 };

// What is left to draw after culling. mesh is an index into Impl::meshes and may already point to
// a coarser version.
struct DrawItem {
  int blend;
  int mesh;
  GLuint texture;
  Instance inst;
};

// Scales the colour by its alpha for blending with GL_ONE: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0,
// 0.5).
glm::vec4 premultiply(glm::vec4 c) { return {glm::vec3(c) * c.a, c.a}; }

// bottom is also the fog colour, so distant meshes fade towards the shade at the foot of the sky.
struct Sky {
  glm::vec3 top{0.25f, 0.5f, 0.9f}, bottom{0.75f, 0.87f, 0.97f};
};

// One enabled mesh of the scene, before the effects, the culling and the level of detail.
struct Candidate {
  int mesh;
  int blend;
  GLuint texture;
  Instance inst;
  glm::vec3 position;  // of its object
  float phase;         // desynchronises the animated effects of objects alike
  bool castShadow;
};

// What the camera sees this frame.
struct View {
  glm::mat4 viewProj{1.0f};
  glm::vec3 camPos{0.0f};
  // Because the normals have length 1, a plane's result is a distance in world units and can be
  // compared with a radius.
  glm::vec4 planes[6];        // frustum planes, normalised, inside >= 0
  float pixelsPerUnit = 1;    // on-screen pixels per world unit at unit distance
  float fogFar = 100;

  // Rejects a sphere only when it lies wholly outside one plane. A sphere near a corner of the
  // frustum can pass while out of sight, which costs a draw but never drops something visible.
  bool visible(glm::vec3 c, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

// The camera looks along its +z in a left-handed world; GL looks down -z, so mirror z.
View viewOf(const Camera& cam, const Viewport& vp) {
  View v;
  const Transform& ct = cam.transform();
  const glm::mat4 camWorld = glm::translate(glm::mat4(1.0f), ct.position()) * glm::mat4_cast(ct.rotation());
  // The mirror comes after the inverse, so it acts in camera space. It also reverses the winding
  // of triangles, which is why submit sets GL_CW.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(camWorld);
  const float aspect = vp.height > 0 ? static_cast<float>(vp.width) / vp.height : 9.0f / 16.0f;
  // The camera's field of view is set for a 9:16 portrait: a narrower window keeps its width (the
  // view widens upwards and downwards), a wider one its height (more of the sides shows).
  const float designed = glm::radians(std::clamp(cam.fieldOfView, 5.0f, 150.0f));
  // For a 9:21 window this is 0.5625 / 0.4286 = 1.3125. A designed angle of 60 degrees then
  // becomes 2 * atan(0.577 * 1.3125), about 74 degrees, which keeps the width that a 9:16 window
  // shows.
  const float widen = std::max(1.0f, (9.0f / 16.0f) / aspect);
  const float fov = std::min(2.0f * std::atan(std::tan(designed * 0.5f) * widen), glm::radians(150.0f));
  const glm::mat4 proj = glm::perspective(fov, aspect,
                                          std::max(cam.nearClip, 0.01f), std::max(cam.farClip, cam.nearClip + 1.0f));
  v.viewProj = proj * view;
  v.camPos = ct.position();
  // The fog starts at 40, so a minimum of 80 keeps the shader's division by the fog's depth away
  // from zero.
  v.fogFar = std::max(cam.farClip * 0.9f, 80.0f);
  // proj[1][1] is the cotangent of half the vertical angle, and the picture's height spans two
  // units after projection. At 60 degrees and 960 pixels this is 1.732 * 0.5 * 960, about 831.
  v.pixelsPerUnit = proj[1][1] * 0.5f * static_cast<float>(vp.height);
  for (int k = 0; k < 3; ++k) {
    const glm::mat4& m = v.viewProj;
    // glm stores columns, so a row is gathered across the four of them. A point is inside when its
    // clip coordinate lies between -w and w, and adding or subtracting the row from the last one
    // gives those two planes in world space.
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const glm::vec4 rowk{m[0][k], m[1][k], m[2][k], m[3][k]};
    v.planes[2 * k] = row3 + rowk;
    v.planes[2 * k + 1] = row3 - rowk;
  }
  // Divides the whole vector, offset included, so the plane stays where it is while its normal
  // gets length 1.
  for (glm::vec4& p : v.planes) p /= glm::length(glm::vec3(p));
  return v;
}

// Two vertices go to each point, so a single ribbon holds at most 4096 points. It is also the
// space reserved for all lines together, which can grow past it.
constexpr size_t kMaxLineVertices = 8192;

}  // namespace

// Holds the GL objects, which last from init to the destructor, and the working lists of a frame,
// which keep their memory between frames to avoid allocating again.
struct SceneRenderer::Impl {
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, tex = -1, camPos = -1, sunDir = -1, skyTop = -1, skyBottom = -1, fog = -1, time = -1, veil = -1;
  };
  Program programs[kModes];
  // The mode last bound through use, or -1 when the bound program is not known.
  int current = -1;
  GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
  GLuint lineVao = 0, lineVbo = 0, skyVao = 0, skyVbo = 0;
  struct MeshRange {
    GLsizei count;
    // Counted in indices, not bytes; submit multiplies by the size of an index.
    size_t firstIndex;
    Shading shading;
    bool doubleSided;
    glm::vec3 centre{0.0f};  // bounding sphere in the mesh's own units
    float radius = 0;
    // An index into meshes. The coarser versions are not in meshIndex, because they share the name
    // of the full one.
    int far = -1;   // the coarser version, or -1
    int tiny = -1;  // the coarsest version, or -1
    Motion motion = Motion::None;
    BlobShadow shadow = BlobShadow::None;
    std::string defaultTexture;
  };
  std::vector<MeshRange> meshes;
  // Also remembers unknown names, which lead to the box.
  std::unordered_map<std::string, int> meshIndex;
  std::unordered_map<std::string, GLuint> textures;
  std::set<std::string> warned;
  GLuint white = 0;
  std::vector<Candidate> candidates;    // reused every frame
  std::vector<DrawItem> items;          // reused every frame
  std::vector<Instance> batch;          // reused every frame
  std::vector<Vertex> lineVertices;     // reused every frame
  struct Line {
    GLint first;
    GLsizei count;
    glm::vec4 tint;
    GLuint texture;
  };
  std::vector<Line> lines;  // reused every frame
  int lastObjects = 0, lastCalls = 0;
  std::vector<Candidate> shadows;  // reused every frame
  // Meaningful only while haveGround is true; collect sets both.
  float groundY = 0;
  bool haveGround = false;

  void setUniforms(const View& view, const Sky& sky, double time, glm::vec4 veil);
  void drawSky();
  void collect(const World& world);
  void applyEffects(double time);
  void keepVisible(const View& view);
  void sortItems();
  void setBlend(int blend);
  int modeOf(const DrawItem& it) const;
  void submit();
  void drawLines(const World& world, glm::vec3 camPos);
  void addLine(const LineRenderer& line, glm::vec3 camPos);
  void addRibbon(const LineRenderer& line, glm::vec3 camPos, float widthScale, glm::vec4 tint, GLuint texture);

  // Skips the bind when the mode is unchanged. Code that calls glUseProgram directly must set
  // current to -1 afterwards, or the next call could leave the wrong program bound.
  void use(int mode) {
    if (mode == current) return;
    current = mode;
    glUseProgram(programs[mode].id);
  }

  // An unknown name is stored as the box, so later frames find it at once. The box itself must be
  // in the library, since at throws without it.
  int meshOf(const std::string& name) {
    auto it = meshIndex.find(name);
    if (it != meshIndex.end()) return it->second;
    if (warned.insert("mesh:" + name).second)
      log::error(str("no mesh \"", name, "\": drawn as a box (see engine/render/meshes.h)"));
    const int box = meshIndex.at(meshes::kBox);
    meshIndex[name] = box;
    return box;
  }
  // Paints and uploads a texture the first time its name is asked for, so this needs the GL
  // context even while the scene is being collected. A name that cannot be painted is stored as
  // the white texture and is not tried again.
  GLuint textureOf(const std::string& name) {
    if (name.empty()) return white;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    GLuint t = white;
    if (auto px = paintTexture(name))
      t = gl::texture(*px);
    else if (warned.insert("tex:" + name).second)
      log::error(str("no texture \"", name, "\": drawn in the material colour"));
    textures[name] = t;
    return t;
  }

  // Points locations 4 to 9 at the instance buffer, starting at the given instance. OpenGL 3.3 has
  // no base instance for a draw, so a batch begins where these pointers say: an Instance is 96
  // bytes, so one that starts at instance 5 gets a base of 480. The pointers are stored in the
  // bound vertex array, which must be vao.
  void setupInstanceAttributes(size_t offsetInstances) {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const size_t base = offsetInstances * sizeof(Instance);
    for (int c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + sizeof(glm::vec4) * c));
      // A divisor of 1 advances the attribute once per instance instead of once per vertex.
      glVertexAttribDivisor(4 + c, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, params)));
    glVertexAttribDivisor(9, 1);
  }
};

// Describes Vertex to GL for locations 0 to 3. The pointers take the array buffer bound at this
// moment and go into the bound vertex array, so both must be bound first.
static void vertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Gives a plain draw the instance inputs the shader expects. GL uses these values where an
// attribute array is not enabled, which holds for locations 4 to 9 in lineVao and skyVao. The loop
// sets an identity matrix one column at a time, as those vertices are already placed.
static void constantInstance(const glm::vec4& tint, const glm::vec4& params) {
  for (int c = 0; c < 4; ++c) {
    glm::vec4 col(0.0f);
    col[c] = 1.0f;
    glVertexAttrib4fv(4 + c, glm::value_ptr(col));
  }
  glVertexAttrib4fv(8, glm::value_ptr(tint));
  glVertexAttrib4fv(9, glm::value_ptr(params));
}

// Makes no GL calls, so a renderer can be constructed before there is a context.
SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}

// Needs the context to be current if init got as far as compiling a program. After an init that
// stopped early the remaining names are 0, which GL ignores when deleting.
SceneRenderer::~SceneRenderer() {
  Impl& m = *impl_;
  if (!m.programs[0].id) return;
  for (auto& p : m.programs) glDeleteProgram(p.id);
  GLuint bufs[] = {m.vbo, m.ibo, m.instances, m.lineVbo, m.skyVbo};
  glDeleteBuffers(5, bufs);
  GLuint vaos[] = {m.vao, m.lineVao, m.skyVao};
  glDeleteVertexArrays(3, vaos);
  // Names that could not be painted share the white texture, and the set lists each GL name once.
  std::set<GLuint> tex{m.white};
  for (auto& [n, t] : m.textures) tex.insert(t);
  for (GLuint t : tex) glDeleteTextures(1, &t);
}

// Both counts belong to the last draw. Shadows and lines are not counted as objects, while the
// draw calls include them and the sky.
int SceneRenderer::drawnObjects() const { return impl_->lastObjects; }
int SceneRenderer::drawCalls() const { return impl_->lastCalls; }

// Needs a current context. On failure it returns false and the renderer must not draw; what was
// created so far is released by the destructor.
bool SceneRenderer::init(std::string* error) {
  Impl& m = *impl_;
  for (int mode = 0; mode < kModes; ++mode) {
    const std::string head = str(gl::kGlslHeader, "#define MODE ", mode, "\n");
    Impl::Program& p = m.programs[mode];
    p.id = gl::program((head + kVertex).c_str(), (head + kFragment).c_str(), error);
    if (!p.id) return false;
    // A path that does not use a uniform gets -1 for it, and GL ignores a value set at -1. That
    // lets setUniforms treat all programs alike.
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.tex = glGetUniformLocation(p.id, "uTex");
    p.camPos = glGetUniformLocation(p.id, "uCamPos");
    p.sunDir = glGetUniformLocation(p.id, "uSunDir");
    p.skyTop = glGetUniformLocation(p.id, "uSkyTop");
    p.skyBottom = glGetUniformLocation(p.id, "uSkyBottom");
    p.fog = glGetUniformLocation(p.id, "uFog");
    p.time = glGetUniformLocation(p.id, "uTime");
    p.veil = glGetUniformLocation(p.id, "uVeil");
  }

  // Every mesh (and the far versions after them) in one vertex and one index buffer.
  std::vector<Vertex> verts;
  std::vector<uint32_t> idx;
  // Appends a mesh to the shared arrays and returns its index in meshes. The bounding sphere is
  // centred on the bounding box and reaches the farthest vertex: a cube of side 1 gets a radius of
  // 0.866.
  auto add = [&](const MeshData& md) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : md.vertices) {
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
    }
    const glm::vec3 centre = md.vertices.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
    float radius = 0;
    for (const Vertex& v : md.vertices) radius = std::max(radius, glm::length(v.pos - centre));
    // Recorded before the indices are appended, so idx.size() is where this mesh starts.
    m.meshes.push_back({static_cast<GLsizei>(md.indices.size()), idx.size(), md.shading,
                        md.doubleSided, centre, radius, -1, -1, md.motion, md.shadow, md.defaultTexture});
    // Indices point into the one shared vertex buffer, so a draw needs no base vertex (which
    // OpenGL ES 3.0 lacks).
    const auto base = static_cast<uint32_t>(verts.size());
    verts.insert(verts.end(), md.vertices.begin(), md.vertices.end());
    for (uint32_t i : md.indices) idx.push_back(base + i);
    return static_cast<int>(m.meshes.size() - 1);
  };
  for (const MeshData& md : meshLibrary()) m.meshIndex[md.name] = add(md);
  for (const MeshData& md : farMeshLibrary()) {
    const int near = m.meshIndex.at(md.name);
    // add can reallocate meshes. Since C++17 the right side of an assignment is evaluated first,
    // so the element is looked up after the vector has grown; a reference taken before the call
    // could dangle.
    m.meshes[near].far = add(md);
  }
  for (const MeshData& md : tinyMeshLibrary()) {
    const int near = m.meshIndex.at(md.name);
    m.meshes[near].tiny = add(md);
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STATIC_DRAW);
  vertexLayout();
  glGenBuffers(1, &m.ibo);
  // The element buffer binding is part of the vertex array, so binding vao brings it back for
  // submit.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  m.setupInstanceAttributes(0);

  glGenVertexArrays(1, &m.lineVao);
  glBindVertexArray(m.lineVao);
  glGenBuffers(1, &m.lineVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.lineVbo);
  vertexLayout();

  glGenVertexArrays(1, &m.skyVao);
  glBindVertexArray(m.skyVao);
  glGenBuffers(1, &m.skyVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.skyVbo);
  // The four corners in clip coordinates, as a triangle strip; the sky's vertex path ignores the
  // camera and puts them at the far plane.
  const Vertex sky[4] = {{{-1, -1, 0}, {0, 1, 0}, {0, 0}}, {{1, -1, 0}, {0, 1, 0}, {1, 0}},
                         {{-1, 1, 0}, {0, 1, 0}, {0, 1}}, {{1, 1, 0}, {0, 1, 0}, {1, 1}}};
  glBufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
  vertexLayout();
  glBindVertexArray(0);

  Pixels w{1, 1, {255, 255, 255, 255}, true};
  m.white = gl::texture(w);
  m.lineVertices.reserve(kMaxLineVertices);
  m.items.reserve(1024);
  m.batch.reserve(1024);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    *error = str("OpenGL error ", e, " while uploading the meshes");
    return false;
  }
  return true;
}

// The frame, in order: collect the scene's meshes, apply their effects (motion, shadows), keep
// what is in sight at its level of detail, sort into batches, submit; then the lines.
void SceneRenderer::draw(const World& world, const Viewport& vp, double time, glm::vec4 veil) {
  Impl& m = *impl_;
  m.lastObjects = m.lastCalls = 0;
  glActiveTexture(GL_TEXTURE0);
  // setUniforms binds programs without going through use, and other code may have bound its own
  // since the last frame.
  m.current = -1;
  const Camera* cam = world.findObjectOfType<Camera>();
  // A clear colour channel of 0.4 gives 0.32 at the top and 0.7 at the bottom. Without a camera
  // the defaults of Sky apply.
  const Sky sky = cam ? Sky{glm::vec3(cam->clearColor) * 0.8f, glm::vec3(cam->clearColor) * 0.5f + 0.5f} : Sky{};
  if (!cam) {
    m.setUniforms(View{}, sky, time, veil);
    glDisable(GL_DEPTH_TEST);
    m.drawSky();
    glBindVertexArray(0);
    return;
  }
  const View view = viewOf(*cam, vp);
  m.setUniforms(view, sky, time, veil);
  m.collect(world);
  // Runs after collect has seen all meshes, so the ground's height is known to a player listed
  // before the field.
  m.applyEffects(time);
  m.keepVisible(view);
  m.sortItems();
  m.submit();
  m.drawLines(world, view.camPos);
}

// Uniforms belong to a program, so the frame's values are written to all of them, and the last one
// stays bound.
void SceneRenderer::Impl::setUniforms(const View& view, const Sky& sky, double time, glm::vec4 veil) {
  const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, 0.85f, -0.35f));
  for (const Program& p : programs) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(p.camPos, 1, glm::value_ptr(view.camPos));
    glUniform3fv(p.sunDir, 1, glm::value_ptr(sun));
    glUniform3fv(p.skyTop, 1, glm::value_ptr(sky.top));
    glUniform3fv(p.skyBottom, 1, glm::value_ptr(sky.bottom));
    glUniform2f(p.fog, 40.0f, view.fogFar);
    // Wrapped each hour before the cast: a float keeps fewer digits of a fraction as the number
    // grows, and the crowd's movement would turn jerky.
    glUniform1f(p.time, static_cast<float>(std::fmod(time, 3600.0)));
    glUniform4fv(p.veil, 1, glm::value_ptr(veil));
    glUniform1i(p.tex, 0);
  }
}

// The sky fills whatever the scene leaves uncovered: drawn after the opaque meshes at the far
// plane, so its pixels are shaded once.
void SceneRenderer::Impl::drawSky() {
  // Changes the program, the vertex array, blending, depth writes and culling. It binds vao again
  // for submit, which sets the rest before its next draw.
  use(kSky);
  glBindVertexArray(skyVao);
  constantInstance(glm::vec4(1), glm::vec4(0));
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(vao);
  ++lastCalls;
}

// Lists the enabled mesh renderers with their texture, tint and blend. Nothing is culled yet,
// because a player out of sight can still cast a shadow into the picture.
void SceneRenderer::Impl::collect(const World& world) {
  candidates.clear();
  haveGround = false;
  for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled()) continue;
    const int mesh = meshOf(r->mesh);
    const MeshRange& shape = meshes[mesh];
    const Transform& t = r->transform();
    const Material& mat = r->material;
    Candidate c{mesh, kOpaque, textureOf(mat.texture.empty() ? shape.defaultTexture : mat.texture),
                {t.localToWorld(), mat.color, glm::vec4(1.0f, shape.doubleSided ? 1.0f : 0.0f, 0.0f, 0.0f)},
                t.position(), static_cast<float>(r->gameObject().handle().index % 97) * 0.37f, r->castShadow};
    // An additive mesh keeps 0 in params.w, so its alpha comes out as 0 and it adds light without
    // covering what is behind it.
    if (shape.shading == Shading::Additive) {
      c.blend = kAdditive;
    } else if (shape.shading == Shading::Lit && mat.color.a < 0.999f) {
      // Laid over the picture at its alpha (premultiplied: the glow path scales the colour by params.x).
      c.blend = kTranslucent;
      c.inst.params = glm::vec4(std::max(mat.color.a, 0.0f), 1.0f, 0.0f, 1.0f);
    }
    // The lengths of the first and third columns are the object's scale in x and z.
    if (shape.shading == Shading::Field) {
      // The pitch's stripes and lines are laid out in field units: the shader needs its size.
      c.inst.params.z = glm::length(glm::vec3(c.inst.model[0]));
      c.inst.params.w = glm::length(glm::vec3(c.inst.model[2]));
      // With several fields the first one found sets the height for the shadows.
      if (!haveGround) groundY = c.position.y;
      haveGround = true;
    }
    candidates.push_back(c);
  }
}

// Changes the model matrices of animated meshes and adds the ground shadows. It has to run before
// keepVisible, which measures size and visibility from the changed matrices.
void SceneRenderer::Impl::applyEffects(double time) {
  const int plane = meshIndex.at(meshes::kPlane);
  for (Candidate& c : candidates) {
    const MeshRange& shape = meshes[c.mesh];
    glm::mat4& model = c.inst.model;
    if (shape.motion == Motion::Flicker) {
      // The three axes waver at different speeds, and the phase keeps flames apart that would
      // otherwise move together.
      const float tt = static_cast<float>(time) + c.phase;
      model = model * glm::scale(glm::mat4(1.0f), {1 + 0.12f * std::sin(tt * 23), 1 + 0.22f * std::sin(tt * 17 + 1),
                                                   1 + 0.12f * std::sin(tt * 19 + 2)});
    } else if (shape.motion == Motion::Burst) {
      // e runs from 0 to 1 in about 1.8 seconds and starts again. At e = 0.25 the scale is 0.25 +
      // 1.1 * 0.5 = 0.8 and the brightness 0.75^1.5 * 1.6, about 1.04; at the end the brightness
      // reaches 0, so the jump back to a small size is not seen.
      const float e = static_cast<float>(std::fmod(time * 0.55 + c.phase, 1.0));
      model = model * glm::scale(glm::mat4(1.0f), glm::vec3(0.25f + 1.1f * std::sqrt(e)));
      c.inst.params.x = std::pow(1.0f - e, 1.5f) * 1.6f;
    }
    // Soft blobs on the ground; the shadow is culled on its own later (it can show while its
    // player is just out of the picture).
    if (shape.shadow == BlobShadow::None || !c.castShadow || !haveGround) continue;
    const float height = c.position.y - groundY;
    // No shadow from 12 units up, where its alpha would be 0 anyway, nor for an object half a unit
    // or more below the ground.
    if (height <= -0.5f || height >= 12.0f) continue;
    const bool body = shape.shadow == BlobShadow::Body;
    // A disc 4 units up gets a blob 0.6 + 4 * 0.05 = 0.8 wide with an alpha of 1 - 4 / 12 = 0.67.
    // A body's blob follows its scale in x but is never under 0.9.
    const float size = body ? std::max(0.9f, glm::length(glm::vec3(model[0])) * 2.2f) : 0.6f + height * 0.05f;
    const float alpha = std::clamp(1.0f - height / 12.0f, 0.0f, 1.0f);
    // Built from the position alone, so the blob stays flat and does not turn with its object. The
    // lift of 0.02 helps keep it from fighting with the ground for the same depth.
    const glm::mat4 sm = glm::translate(glm::mat4(1.0f), {c.position.x, groundY + 0.02f, c.position.z}) *
                         glm::scale(glm::mat4(1.0f), {size, 1, size * (body ? 0.8f : 1.0f)});
    // Kept in a list of its own: adding to candidates here could move the elements this loop is
    // walking over.
    shadows.push_back({plane, kShadowBlend, white, {sm, glm::vec4(1), glm::vec4(alpha, 0, 0, 0)}, {}, 0, false});
  }
}

// Turns shadows and candidates into draw items, dropping what the frustum rejects. It also empties
// shadows, so it must follow applyEffects once a frame or the blobs would pile up.
void SceneRenderer::Impl::keepVisible(const View& view) {
  // On-screen diameters under which the coarse and the coarsest meshes are drawn.
  constexpr float kFarBelowPixels = 28.0f, kTinyBelowPixels = 10.0f;
  items.clear();
  for (const Candidate& s : shadows) {
    const glm::vec3 at{s.inst.model[3]};
    // 0.71 is just over half the diagonal of a square of side 1. Scaled by the blob's x size, its
    // larger one, it encloses the whole blob on a plane one unit across.
    if (view.visible(at, glm::length(glm::vec3(s.inst.model[0])) * 0.71f))
      items.push_back({s.blend, s.mesh, s.texture, s.inst});
  }
  shadows.clear();
  for (const Candidate& c : candidates) {
    const MeshRange& range = meshes[c.mesh];
    const glm::mat4& model = c.inst.model;
    // The largest of the three axis scales, so the sphere still encloses a mesh that is stretched
    // unevenly.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const glm::vec3 centre{model * glm::vec4(range.centre, 1.0f)};
    const float radius = range.radius * scale;
    if (!view.visible(centre, radius)) continue;
    // The diameter on screen: with 831 pixels per unit, a radius of 1 at distance 100 gives 2 *
    // 831 / 100, about 17 pixels, which selects the far version. The lower limit on the distance
    // avoids dividing by zero when the camera sits at the centre.
    const float pixels = 2.0f * radius * view.pixelsPerUnit / std::max(glm::length(centre - view.camPos), 1e-3f);
    int mesh = c.mesh;
    // The smaller limit is tested first because such a mesh is under both. One without a tiny
    // version falls through to its far version, and one with neither keeps its full mesh.
    if (range.tiny >= 0 && pixels < kTinyBelowPixels) mesh = range.tiny;
    else if (range.far >= 0 && pixels < kFarBelowPixels) mesh = range.far;
    items.push_back({c.blend, mesh, c.texture, c.inst});
    ++lastObjects;
  }
}

// Blend comes first because its numbers are the drawing order. Mesh and texture follow so that
// equal items end up side by side, which submit needs to draw them in one call; distance from the
// camera plays no part.
void SceneRenderer::Impl::sortItems() {
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.blend != b.blend) return a.blend < b.blend;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.texture < b.texture;
  });
}

void SceneRenderer::Impl::setBlend(int blend) {
  // Only opaque items write depth. Blended ones are still tested against it, so they are hidden by
  // opaque meshes in front of them but do not hide each other.
  glDepthMask(blend == kOpaque ? GL_TRUE : GL_FALSE);
  if (blend == kOpaque) glDisable(GL_BLEND);
  else glEnable(GL_BLEND);
  if (blend == kShadowBlend) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the blob towards the camera in depth so that it wins over the ground it lies on.
    glPolygonOffset(-1.0f, -4.0f);
    return;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Both expect colours that already carry their alpha. The shadow path uses straight alpha
  // instead and has returned above.
  if (blend == kTranslucent) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else if (blend == kAdditive) glBlendFunc(GL_ONE, GL_ONE);
}

// The blend is checked before the shading: a shadow borrows the plane mesh, whose own shading must
// not decide its path, and a translucent mesh has Lit shading but is drawn by the glow program.
int SceneRenderer::Impl::modeOf(const DrawItem& it) const {
  const Shading shading = meshes[it.mesh].shading;
  if (it.blend == kShadowBlend) return kShadow;
  if (it.blend == kTranslucent) return kGlow;
  if (shading == Shading::Field) return kField;
  if (shading == Shading::Boards) return kBoards;
  if (shading == Shading::Stand) return kStand;
  if (shading == Shading::Additive) return kGlow;
  return kLit;
}

// Instanced draws, one per run of items with the same blend, mesh and texture; the sky goes in
// after the opaque ones.
void SceneRenderer::Impl::submit() {
  batch.clear();
  // Instance i in the buffer belongs to items[i], so items must not be reordered from here on.
  for (const DrawItem& it : items) batch.push_back(it.inst);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // Fresh storage of exactly this frame's size: a software driver clears whatever it allocates.
  glBufferData(GL_ARRAY_BUFFER, batch.size() * sizeof(Instance), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, batch.size() * sizeof(Instance), batch.data());

  glEnable(GL_DEPTH_TEST);
  // The sky is drawn at depth 1, so it needs the "or equal" to pass where the buffer still holds a
  // cleared value of 1.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the z mirror of the view turns the meshes' counter-clockwise faces around
  int currentBlend = -1;
  bool skyDrawn = false;
  for (size_t i = 0; i < items.size();) {
    // j ends one past the run that starts at i: three players' equal parts in a row make one call
    // with three instances.
    size_t j = i + 1;
    while (j < items.size() && items[j].blend == items[i].blend && items[j].mesh == items[i].mesh &&
           items[j].texture == items[i].texture)
      ++j;
    const DrawItem& it = items[i];
    const MeshRange& range = meshes[it.mesh];
    if (it.blend != currentBlend) {
      // The first blended item means that the opaque ones are done. The sky must be there before
      // anything is blended over it.
      if (it.blend != kOpaque && !skyDrawn) {
        drawSky();
        skyDrawn = true;
      }
      // Comes after drawSky, which turns off blending and depth writes for itself.
      setBlend(currentBlend = it.blend);
    }
    use(modeOf(it));
    // Blended items such as the flat blobs show from both sides.
    if (range.doubleSided || it.blend != kOpaque) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, it.texture);
    // i is the first instance of the run, as the buffer follows the order of items.
    setupInstanceAttributes(i);
    glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(range.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(j - i));
    ++lastCalls;
    i = j;
  }
  // Reached without a sky when the frame has no blended items, or no items at all.
  if (!skyDrawn) drawSky();
}

// Lines: camera-facing ribbons; u runs along the line in widths, shifted by "_Offset".
void SceneRenderer::Impl::drawLines(const World& world, glm::vec3 camPos) {
  // Relies on submit having left the depth test on, so meshes in front of a line hide it. The
  // other state it needs it sets itself.
  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  use(kGlow);
  lineVertices.clear();
  lines.clear();
  for (LineRenderer* line : world.findObjectsOfType<LineRenderer>())
    if (line->enabled() && line->points.size() >= 2) addLine(*line, camPos);
  if (!lines.empty()) {
    // Every line in one upload: a buffer rewritten per line makes a software driver wait for the
    // draw that used it before.
    glBufferData(GL_ARRAY_BUFFER, lineVertices.size() * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, lineVertices.size() * sizeof(Vertex), lineVertices.data());
  }
  for (const Line& l : lines) {
    constantInstance(l.tint, glm::vec4(1, 0, 0, 1));
    glBindTexture(GL_TEXTURE_2D, l.texture);
    // One strip per ribbon, as a single strip through the buffer would join separate lines.
    glDrawArrays(GL_TRIANGLE_STRIP, l.first, l.count);
    ++lastCalls;
  }
  // Clearing the depth buffer obeys this mask, so with writes left off the next clear would leave
  // old depths in place.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void SceneRenderer::Impl::addLine(const LineRenderer& line, glm::vec3 camPos) {
  if (line.outlineColor.a > 0 && line.outlineWidth > 1.0f)
    addRibbon(line, camPos, line.outlineWidth, premultiply(line.outlineColor), white);
  addRibbon(line, camPos, 1.0f, premultiply(line.material.color),
            textureOf(line.material.texture.empty() ? meshes::kLineTexture : line.material.texture));
}

// Appends two vertices per point, one on each side of the line, and records the range as one
// strip. Points past the limit are dropped; the caller has made sure there are at least two.
void SceneRenderer::Impl::addRibbon(const LineRenderer& line, glm::vec3 camPos, float widthScale, glm::vec4 tint,
                                    GLuint texture) {
  const auto& pts = line.points;
  const size_t n = std::min(pts.size(), kMaxLineVertices / 2);
  const size_t first = lineVertices.size();
  const float offset = line.material.getFloat("_Offset", 0.0f);
  float along = 0;
  const float wRef = std::max(0.01f, (line.startWidth + line.endWidth) * 0.5f);
  for (size_t k = 0; k < n; ++k) {
    const glm::vec3 p = pts[k];
    // The direction from the previous point to the next, which smooths the corners. At both ends
    // the index stops at the point itself.
    const glm::vec3 tangent = pts[std::min(k + 1, n - 1)] - pts[k > 0 ? k - 1 : 0];
    // At right angles to both the line and the view, so the ribbon turns its flat side to the
    // camera. The cross product vanishes when points coincide or the line runs straight at the
    // camera, and normalising it would give NaN, hence the fixed direction.
    glm::vec3 side = glm::cross(tangent, camPos - p);
    side = glm::dot(side, side) > 1e-10f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    const float f = n > 1 ? static_cast<float>(k) / (n - 1) : 0.0f;
    const float w = glm::mix(line.startWidth, line.endWidth, f) * 0.5f * widthScale;
    if (k > 0) along += glm::length(pts[k] - pts[k - 1]);
    const float u = along / (wRef * 2.0f) - offset;
    lineVertices.push_back({p - side * w, {0, 1, 0}, {u, 0.0f}, glm::vec4(1)});
    lineVertices.push_back({p + side * w, {0, 1, 0}, {u, 1.0f}, glm::vec4(1)});
  }
  // first counts vertices in the list shared by all ribbons, which drawLines uploads in one piece.
  lines.push_back({static_cast<GLint>(first), static_cast<GLsizei>(lineVertices.size() - first), tint, texture});
}

}  // namespace sky

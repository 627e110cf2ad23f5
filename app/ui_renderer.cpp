/*
 * Turns widgets, sprites and text into coloured quads on the CPU and draws them with OpenGL in as
 * few calls as their order allows. init must succeed first; then a frame runs begin, any mix of
 * drawWidgets, sprite and text, and end, which uploads and draws what was gathered. A batch is
 * closed when the texture, shader variant or clip changes, so painting order is kept. takeVeil may
 * run before drawWidgets and leaves behind the widget order and the number of leading widgets to
 * skip. Colours arrive with straight alpha and are premultiplied as the vertices are made.
 */
#include "app/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "app/art.h"
#include "app/font.h"
#include "app/gl_util.h"
#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/log/log.h"

namespace sky {
namespace {

// Maps canvas units to clip space: with uScreen.x at 1080, x = 0 gives -1, 540 gives 0 and 1080
// gives 1. Y is not flipped, since both spaces grow upwards.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four variants of one fragment shader (KIND defined in front): a sprite, a sprite with a fill, text
// (coverage from a font atlas) and a plain colour. A software rasteriser then runs only what a quad needs.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vFill;  // fill method (1 horizontal, 2 vertical, 3 radial) and amount
uniform sampler2D uTex;
out vec4 frag;
void main() {
#if KIND == 1
  int method = int(vFill.x + 0.5);
  if (method == 1 && vLocal.x > vFill.y) discard;
  if (method == 2 && vLocal.y > vFill.y) discard;
  if (method == 3) {
    // Clockwise from the top, as a cooldown or progress ring.
    vec2 d = vLocal - 0.5;
    float a = atan(d.x, d.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    if (a > vFill.y) discard;
  }
#endif
#if KIND == 2
  frag = vColor * texture(uTex, vUv).r;
#elif KIND == 3
  frag = vColor;
#else
  frag = texture(uTex, vUv) * vColor;
#endif
}
)";

// The attribute pointers in init are set from this layout, so a change here needs the same change
// there and in kVertex. local runs 0 to 1 over the whole unrotated rectangle, even when the quad
// is just one slice of it; fill holds the method in x and the amount in y.
struct UiVertex {
  glm::vec2 pos, uv;
  glm::vec4 color;
  glm::vec2 local;
  glm::vec3 fill;
};

// width, height and border are in the picture's own pixels; a border of 0 or less makes sprite()
// stretch the picture as one quad. Several names may share one tex, so it must not be deleted once
// per entry.
struct SpriteTex {
  GLuint tex;
  int width, height, border;
};


// Matches the blend function set in begin, which adds the source colour unscaled: {1, 0.5, 0, 0.5}
// becomes {0.5, 0.25, 0, 0.5}. Applying it twice would darken translucent colours.
glm::vec4 premultiply(glm::vec4 c) { return {glm::vec3(c) * c.a, c.a}; }

// Two absent clips count as equal, so unclipped neighbours can stay in one batch.
bool sameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
  return a.has_value() == b.has_value() && (!a || (a->min == b->min && a->max == b->max));
}

// Where a widget may draw: the intersection of the rectangles of its ancestors that clip their
// children, or none when no ancestor clips.
std::optional<Rect> clipOf(const Ui& ui, const GameObject& go) {
  std::optional<Rect> clip;
  // The walk starts at the parent, so a widget with clipChildren set is not cut by its own
  // rectangle.
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
    const UIRect* rect = t->gameObject().getComponent<UIRect>();
    if (!rect || !rect->clipChildren) continue;
    const Rect r = ui.rectOf(t->gameObject());
    clip = clip ? Rect{glm::max(clip->min, r.min), glm::min(clip->max, r.max)} : r;
  }
  // Ancestors that do not overlap give a max below min, for example 0..100 with 200..300 gives
  // 200..100; drawWidgets spots this by the negative size and skips the widget.
  return clip;
}

}  // namespace

// Holds the GL objects, the sprite cache and the geometry gathered so far. verts and batches grow
// together between flushes, and the batches cover verts from the start without gaps;
// currentSprite, currentKind and clip describe the run still open at its end.
struct UiRenderer::Impl {
  enum Kind { kSprite = 0, kFilled = 1, kText = 2, kSolid = 3 };
  GLuint programs[4] = {};
  GLuint vao = 0, vbo = 0, fontTex = 0, boldTex = 0;
  int currentKind = kSprite;
  std::unique_ptr<Font> font, bold;
  // Filled on first use and kept until destruction. References handed out by spriteOf stay valid
  // while more sprites are added, because an unordered_map does not move its elements when it
  // grows.
  std::unordered_map<std::string, SpriteTex> sprites;
  std::set<std::string> warned;
  std::vector<UiVertex> verts;
  GLuint currentSprite = 0;
  int calls = 0;
  std::vector<Font::Quad> quads;
  // Set by takeVeil for the next drawWidgets: the draw order and how many leading widgets the veil took.
  const World* veiledWorld = nullptr;
  std::vector<GameObject*> order;
  size_t veiled = 0;

  const SpriteTex& spriteOf(std::string_view name) {
    const std::string key = name.empty() ? "white" : std::string(name);
    auto it = sprites.find(key);
    if (it != sprites.end()) return it->second;
    std::optional<Pixels> px = paintSprite(key);
    if (!px) {
      // The fallback is cached under the missing name too, sharing the white texture, so the next
      // request is a plain lookup with no new attempt to paint it.
      if (warned.insert(key).second) log::error(str("no sprite \"", key, "\": drawn as a plain rectangle"));
      const SpriteTex& w = spriteOf("white");
      return sprites[key] = w;
    }
    return sprites[key] = SpriteTex{gl::texture(*px), px->width, px->height, spriteBorder(key)};
  }

  // A run of vertices drawn with one texture, one shader variant and one clip rectangle.
  struct Batch {
    GLuint tex;
    int kind;
    GLint first;
    GLsizei count;
    std::optional<Rect> clip;  // reference screen; none: the whole viewport
  };
  std::optional<Rect> clip;  // of the quads being added
  Viewport viewport;
  glm::vec2 canvas{1080.0f, 1920.0f};  // the canvas units across the viewport
  std::vector<Batch> batches;
  size_t bufferBytes = 0;

  // Closes the open run of vertices as a batch.
  void cut() {
    // Where the open run starts: after a batch with first 12 and count 6 it is vertex 18. With no
    // vertices beyond that nothing is pushed, so cutting twice or changing state without drawing
    // adds no empty batch.
    const size_t drawn = batches.empty() ? 0 : batches.back().first + batches.back().count;
    if (verts.size() > drawn)
      batches.push_back(
          {currentSprite, currentKind, static_cast<GLint>(drawn), static_cast<GLsizei>(verts.size() - drawn), clip});
  }

  // The whole frame's screens go up in one buffer upload, then draw batch by batch: a software
  // driver pays for every buffer it has to allocate, so one per frame, not one per texture change.
  void flush() {
    cut();
    if (!batches.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, vbo);
      const size_t bytes = verts.size() * sizeof(UiVertex);
      // Grows at least twofold and never shrinks: from 100000 bytes, a frame needing 120000 takes
      // 200000, so slowly growing frames do not resize the buffer each time.
      if (bytes > bufferBytes) bufferBytes = std::max(bytes, bufferBytes * 2);
      glBufferData(GL_ARRAY_BUFFER, bufferBytes, nullptr, GL_STREAM_DRAW);  // orphans last frame's
      glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
      int kind = -1;
      GLuint tex = 0;
      // Points at the clip inside the batch last applied, which is sound because batches is not
      // altered until the loop has ended. Null forces the first batch to set its scissor box,
      // whatever was there before.
      const std::optional<Rect>* scissor = nullptr;
      for (const Batch& b : batches) {
        if (b.kind != kind) glUseProgram(programs[kind = b.kind]);
        if (b.tex != tex) glBindTexture(GL_TEXTURE_2D, tex = b.tex);
        if (!scissor || !sameClip(*scissor, b.clip)) scissorTo(*(scissor = &b.clip));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++calls;
      }
      // Puts the box back over the whole viewport, so the last batch's clip does not linger in the
      // GL state.
      scissorTo(std::nullopt);
    }
    // Both lists are emptied together, since cut() reads the start of the open run from the last
    // batch; clearing keeps their capacity for the next frame.
    batches.clear();
    verts.clear();
  }

  // The scissor box of a clip rectangle on the reference screen, within the viewport.
  void scissorTo(const std::optional<Rect>& r) const {
    const Viewport& v = viewport;
    if (!r) {
      glScissor(v.x, v.y, v.width, v.height);
      return;
    }
    const glm::vec2 scale = glm::vec2(v.width, v.height) / canvas;
    // Edges are rounded to pixels one by one, so clips that share an edge on the canvas share it
    // on screen too. With a 1080 wide canvas on 540 pixels, a clip from 100 to 500 becomes pixels
    // 50 to 250, a box 200 wide.
    const glm::ivec2 lo = glm::round(glm::clamp(r->min, glm::vec2(0.0f), canvas) * scale);
    const glm::ivec2 hi = glm::round(glm::clamp(r->max, glm::vec2(0.0f), canvas) * scale);
    // glScissor rejects a negative size with an error and would keep the previous box, so an
    // inverted clip becomes an empty one.
    glScissor(v.x + lo.x, v.y + lo.y, std::max(hi.x - lo.x, 0), std::max(hi.y - lo.y, 0));
  }

  void setClip(const std::optional<Rect>& r) {
    if (sameClip(r, clip)) return;
    // The cut comes before the assignment because cut() stamps the batch with the current clip;
    // the other way round, quads already added would take the new one.
    cut();
    clip = r;
  }

  // Starts a new batch when the texture or the shader variant changes.
  void use(GLuint tex, int kind) {
    if (tex != currentSprite || kind != currentKind) {
      // As in setClip, the open run is closed while the old texture and variant are still current.
      cut();
      currentSprite = tex;
      currentKind = kind;
    }
  }

  // One quad; corners given bottom-left, bottom-right, top-right, top-left.
  void quad(const glm::vec2 p[4], const glm::vec2 uv[4], const glm::vec2 local[4], glm::vec4 color, glm::vec3 fill) {
    // Two triangles that share the diagonal from corner 0 to corner 2, six vertices in all, as
    // there is no index buffer.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) verts.push_back({p[k], uv[k], color, local[k], fill});
  }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}

UiRenderer::~UiRenderer() {
  Impl& m = *impl_;
  // Without a first program init did not get as far as making GL objects, so there is nothing to
  // delete. After a later failure some names are still 0, which the glDelete calls ignore.
  if (!m.programs[0]) return;
  for (GLuint p : m.programs) glDeleteProgram(p);
  glDeleteBuffers(1, &m.vbo);
  glDeleteVertexArrays(1, &m.vao);
  // A set, because missing sprites share the white texture and each name should be deleted once.
  std::set<GLuint> tex{m.fontTex, m.boldTex};
  for (auto& [n, s] : m.sprites) tex.insert(s.tex);
  for (GLuint t : tex) glDeleteTextures(1, &t);
}

// begin resets the count and flush adds to it, so it covers a frame only after end().
int UiRenderer::drawCalls() const { return impl_->calls; }

bool UiRenderer::init(std::string* error, const std::string& assetsDir) {
  Impl& m = *impl_;
  std::string tried;
  const std::string regular = findFontFile(false, &tried), boldPath = findFontFile(true, &tried);
  if (regular.empty() || boldPath.empty()) {
    *error = "the DejaVu Sans font is missing (install Debian's fonts-dejavu-core); looked for " + tried;
    return false;
  }
  // The game's face with DejaVu behind it; DejaVu alone when the game's face cannot be had.
  const auto load = [&](bool bold, const std::string& dejavu, std::string* why) {
    if (!assetsDir.empty()) {
      std::string gameError;
      if (auto f = Font::load(gameFontFile(assetsDir, bold), &gameError, dejavu)) return f;
      log::error(gameError + "; the text is drawn in DejaVu Sans");
    }
    return Font::load(dejavu, why);
  };
  // The two faces bake at the same time.
  std::string boldError;
  // The bold face reports into its own string so that the two threads do not write to the same
  // one. The lambda holds references to locals of init, and get() below waits for it before any
  // return.
  auto boldLoad = std::async(std::launch::async, [&] { return load(true, boldPath, &boldError); });
  m.font = load(false, regular, error);
  m.bold = boldLoad.get();
  if (!m.font) return false;
  if (!m.bold) {
    *error = boldError;
    return false;
  }
  for (int kind = 0; kind < 4; ++kind) {
    // The variant is chosen at compile time by the KIND line, which goes after the header and
    // before the source; the index in programs therefore has to match the Kind enum.
    const std::string head = std::string(gl::kGlslHeader) + "#define KIND " + std::to_string(kind) + "\n";
    m.programs[kind] = gl::program((head + kVertex).c_str(), (head + kFragment).c_str(), error);
    if (!m.programs[kind]) return false;
    glUseProgram(m.programs[kind]);
    glUniform1i(glGetUniformLocation(m.programs[kind], "uTex"), 0);
  }
  m.fontTex = gl::coverageTexture(m.font->atlasWidth(), m.font->atlasHeight(), m.font->atlas().data());
  m.boldTex = gl::coverageTexture(m.bold->atlasWidth(), m.bold->atlasHeight(), m.bold->atlas().data());
  m.font->releaseAtlas();  // the GL copy is the one drawn from
  m.bold->releaseAtlas();
  glGenVertexArrays(1, &m.vao);
  // The vertex array remembers the attribute pointers together with the buffer bound at each call,
  // so vbo must be bound before them; later frames need just the vertex array.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, fill)));
  glBindVertexArray(0);
  m.verts.reserve(6 * 2048);
  m.batches.reserve(256);
  m.spriteOf("white");
  return true;
}

void UiRenderer::begin(const Viewport& vp, glm::vec2 canvas) {
  Impl& m = *impl_;
  m.calls = 0;
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(m.vao);
  glActiveTexture(GL_TEXTURE0);
  m.currentSprite = m.spriteOf("white").tex;
  m.currentKind = Impl::kSprite;
  m.viewport = vp;
  m.canvas = canvas;
  // Uniforms belong to a program, so each variant needs the canvas size set, not just the one in
  // use.
  for (GLuint p : m.programs) {
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "uScreen"), canvas.x, canvas.y);
  }
  m.clip.reset();
  glEnable(GL_SCISSOR_TEST);
}

void UiRenderer::end() {
  // The flush has to come first: it draws through the vertex array and with the blending that the
  // next lines switch off.
  impl_->flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Queues one quad, or nine for a bordered sprite, turned about the rectangle's centre. Nothing
// reaches GL here, apart from the texture made when a name is first seen.
void UiRenderer::sprite(std::string_view name, const Rect& r, glm::vec4 color, float degrees, FillMethod fill,
                        float amount) {
  Impl& m = *impl_;
  const SpriteTex& s = m.spriteOf(name);
  const bool plain = name.empty() || name == "white";
  // A plain unfilled rectangle takes the variant that reads no texture, while a fill needs kFilled
  // even on plain white, since that variant does the discarding.
  m.use(plain && fill == FillMethod::None ? m.spriteOf("white").tex : s.tex,
        fill != FillMethod::None ? Impl::kFilled : plain ? Impl::kSolid : Impl::kSprite);
  const glm::vec2 size = r.size();
  if (size.x <= 0 || size.y <= 0 || color.a <= 0) return;
  const glm::vec4 c = premultiply(color);
  const glm::vec3 f{static_cast<float>(fill), std::clamp(amount, 0.0f, 1.0f), 0.0f};
  const glm::vec2 centre = r.center();
  const float a = glm::radians(degrees), ca = std::cos(a), sa = std::sin(a);
  // Positive degrees turn counter-clockwise with y up: at 90, a point 10 to the right of the
  // centre lands 10 above it.
  auto place = [&](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    return centre + glm::vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
  };
  auto piece = [&](glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
    // uv rows run from the top of the picture; the screen's y goes up.
    const glm::vec2 p[4] = {place(p0), place({p1.x, p0.y}), place(p1), place({p0.x, p1.y})};
    const glm::vec2 uv[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
    // Measured before rotation and against the whole rectangle, so a fill of 0.5 stops at the
    // middle of the widget across its slices and turns with it.
    const glm::vec2 l[4] = {(p0 - r.min) / size, (glm::vec2(p1.x, p0.y) - r.min) / size, (p1 - r.min) / size,
                            (glm::vec2(p0.x, p1.y) - r.min) / size};
    m.quad(p, uv, l, c, f);
  };
  if (s.border <= 0) {
    piece(r.min, r.max, {0, 0}, {1, 1});
    return;
  }
  // Nine slices: the corners keep their shape, the edges and middle stretch.
  const float b = std::min({s.border * 1.6f, size.x * 0.5f, size.y * 0.5f});
  // The border as a share of the picture: 16 of 64 pixels is 0.25. On screen it is 1.6 units per
  // pixel, at most half the rectangle each way, so in a small rectangle opposite corners meet
  // instead of crossing.
  const float bu = static_cast<float>(s.border) / s.width, bv = static_cast<float>(s.border) / s.height;
  const float xs[4] = {r.min.x, r.min.x + b, r.max.x - b, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + b, r.max.y - b, r.max.y};
  const float us[4] = {0, bu, 1 - bu, 1};
  const float vs[4] = {1, 1 - bv, bv, 0};  // v of each y line (bottom of the picture is v = 1)
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) piece({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
}

float UiRenderer::textWidth(std::string_view s, float size, bool bold) const {
  // Lays out a single line without collecting quads; unlike text(), it does no wrapping.
  return (bold ? impl_->bold : impl_->font)->layoutLine(s, size, nullptr);
}

void UiRenderer::text(std::string_view s, const Rect& r, float size, glm::vec4 color, TextAlign align, bool bold,
                      float degrees) {
  Impl& m = *impl_;
  if (s.empty() || size <= 0 || color.a <= 0) return;
  const Font& font = bold ? *m.bold : *m.font;
  const glm::vec4 c = premultiply(color);
  const glm::vec3 f{0, 1, 0};
  m.use(bold ? m.boldTex : m.fontTex, Impl::kText);
  const std::vector<std::string> lines = wrapText(font, s, size, r.size().x);
  const float lh = font.lineHeight(size);
  // The spare part of the line height is split above and below the letters. With line height 60,
  // ascent 40, descent -10 and two lines centred on y = 500, the block's top is 560, the first
  // baseline 560 - 40 - 5 = 515 and the second 455.
  const float total = lh * lines.size();
  // The first baseline, with the block centred vertically in the rectangle.
  float baseline = r.center().y + total * 0.5f - font.ascent(size) - (lh - (font.ascent(size) - font.descent(size))) * 0.5f;
  const glm::vec2 centre = r.center();
  const float a = glm::radians(degrees), ca = std::cos(a), sa = std::sin(a);
  auto place = [&](glm::vec2 p) {
    const glm::vec2 d = p - centre;
    return centre + glm::vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
  };
  for (const std::string& line : lines) {
    m.quads.clear();
    const float w = font.layoutLine(line, size, &m.quads);
    float x = align == TextAlign::Left ? r.min.x : align == TextAlign::Right ? r.max.x - w : centre.x - w * 0.5f;
    for (const Font::Quad& q : m.quads) {
      // Glyph offsets grow downwards from the baseline while the canvas grows upwards, so y1, the
      // lower edge, gives the bottom corner.
      const glm::vec2 p0{x + q.x0, baseline - q.y1}, p1{x + q.x1, baseline - q.y0};
      const glm::vec2 p[4] = {place(p0), place({p1.x, p0.y}), place(p1), place({p0.x, p1.y})};
      const glm::vec2 uv[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
      const glm::vec2 l[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      m.quad(p, uv, l, c, f);
    }
    baseline -= lh;
  }
}

glm::vec4 UiRenderer::takeVeil(const World& world) {
  Impl& m = *impl_;
  const Ui& ui = const_cast<World&>(world).ui();
  // Kept for the next drawWidgets, whose skip count is only right for this same order. It holds
  // bare pointers, so the widgets must not be destroyed or reordered between the two calls.
  m.order = ui.drawOrder();
  m.veiledWorld = &world;
  m.veiled = 0;
  glm::vec4 veil(0.0f);
  for (GameObject* go : m.order) {
    const Image* img = go->getComponent<Image>();
    const Text* t = go->getComponent<Text>();
    const Slider* sl = go->getComponent<Slider>();
    const bool image = img && img->enabled() && img->color.a > 0;
    const bool text = t && t->enabled() && !t->text.empty() && t->color.a > 0;
    // Invisible widgets are counted as taken, so an empty container ahead of a dimming layer does
    // not end the run.
    if (!image && !text && !(sl && sl->enabled())) {  // draws nothing
      ++m.veiled;
      continue;
    }
    const Rect r = ui.rectOf(*go);
    const glm::vec2 canvas = ui.canvasSize();
    // Half a unit of slack absorbs rounding in the layout: on a 1080 wide canvas, edges at 0.4 and
    // 1079.7 still count as full width.
    const bool fullScreen = r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= canvas.x - 0.5f && r.max.y >= canvas.y - 0.5f;
    // The run ends at the first widget one flat colour cannot stand for: it has text, a slider, a
    // picture, a partial fill or a rotation, may be cut by a clip, or sits in a button whose look
    // could change its colour. Later layers must stay out too, as they lie on top of this one.
    if (!image || text || (sl && sl->enabled()) || !fullScreen || (!img->sprite.empty() && img->sprite != "white") ||
        img->fillMethod != FillMethod::None || go->transform().eulerAngles().z != 0.0f ||
        go->getComponentInParent<Button>() || clipOf(ui, *go))
      break;
    // The clamp keeps alpha at 1 or below, so the factor 1 - c.a on the next line cannot turn
    // negative.
    const glm::vec4 c = premultiply(glm::clamp(img->color, glm::vec4(0.0f), glm::vec4(1.0f)));
    // White at alpha 0.5 gives {0.5, 0.5, 0.5, 0.5}; black at 0.5 over it gives {0.25, 0.25, 0.25,
    // 0.75}.
    veil = c + veil * (1.0f - c.a);  // this layer over the ones before it
    ++m.veiled;
  }
  return veil;
}

void UiRenderer::drawWidgets(const World& world, const Button* pressed) {
  Impl& m = *impl_;
  const Ui& ui = const_cast<World&>(world).ui();
  // Without a takeVeil for this very world the order is fetched afresh and nothing is skipped.
  if (m.veiledWorld != &world) {
    m.order = ui.drawOrder();
    m.veiled = 0;
  }
  // The veil counts for one call; otherwise a later frame would reuse an old order and skip count.
  m.veiledWorld = nullptr;
  for (size_t i = m.veiled; i < m.order.size(); ++i) {
    GameObject* go = m.order[i];
    const std::optional<Rect> clip = clipOf(ui, *go);
    if (clip && (clip->size().x <= 0 || clip->size().y <= 0)) continue;  // clipped away altogether
    m.setClip(clip);
    Rect r = ui.rectOf(*go);
    // The look of the control a widget belongs to: pushed in while held, greyed when it cannot be used.
    glm::vec4 look(1.0f);
    if (const Button* b = go->getComponentInParent<Button>()) {
      if (!b->interactable || !b->enabled()) look = {0.55f, 0.55f, 0.58f, 0.75f};
      else if (b == pressed) {
        look = {0.8f, 0.8f, 0.8f, 1.0f};
        const glm::vec2 c = ui.rectOf(b->gameObject()).center();
        // Shrinks towards the button's centre rather than the widget's own, so background, icon
        // and label move as one: with the centre at 500, an edge at 600 goes to 595.
        r = {c + (r.min - c) * 0.95f, c + (r.max - c) * 0.95f};
      }
    }
    auto greyed = [&](glm::vec4 col) {
      // Only the unusable look has alpha below 1. Pure red has brightness 0.3, so mixing leaves
      // {0.51, 0.21, 0.21}, which the look then darkens to about {0.28, 0.12, 0.12} at three
      // quarters of its alpha.
      if (look.a < 1.0f) {
        const float l = glm::dot(glm::vec3(col), glm::vec3(0.3f, 0.59f, 0.11f));
        col = glm::vec4(glm::mix(glm::vec3(l), glm::vec3(col), 0.3f), col.a);
      }
      return col * look;
    };
    const float degrees = go->transform().eulerAngles().z;
    if (const Image* img = go->getComponent<Image>(); img && img->enabled())
      sprite(img->sprite, r, greyed(img->color), degrees, img->fillMethod, img->fillAmount);
    if (const Slider* s = go->getComponent<Slider>(); s && s->enabled()) {
      // Track, fill and knob across the slider's rectangle.
      const float h = std::min(r.size().y, 48.0f);
      const Rect track{{r.min.x, r.center().y - h * 0.5f}, {r.max.x, r.center().y + h * 0.5f}};
      sprite("button", track, greyed({0.1f, 0.12f, 0.2f, 0.6f}));
      const float t = s->normalized();
      if (t > 0) sprite("button", {track.min, {glm::mix(track.min.x + h, track.max.x, t), track.max.y}}, greyed({0.3f, 0.85f, 0.4f, 1}));
      // On a track from 0 to 300 with h = 48, the knob's centre is 24 + 252t and the fill ends at
      // 48 + 252t. The fill's end thus stays 24 past the centre, hidden under a knob reaching 36
      // each way.
      const float kx = glm::mix(track.min.x + h * 0.5f, track.max.x - h * 0.5f, t);
      sprite("button_round", {{kx - h * 0.75f, r.center().y - h * 0.75f}, {kx + h * 0.75f, r.center().y + h * 0.75f}},
             greyed(glm::vec4(1.0f)));
    }
    if (const Text* t = go->getComponent<Text>(); t && t->enabled()) {
      // The absolute value keeps mirrored text at a positive size, and a scale of 0 falls back to
      // the plain font size.
      const float scale = std::abs(ui.scaleOf(*go).y);
      const float size = t->fontSize * (scale > 0 ? scale : 1.0f);
      const glm::vec4 colour = greyed(t->color);
      if (const TextOutline* o = go->getComponent<TextOutline>(); o && o->enabled()) {
        // The shadow, then the outline as the letters stamped in eight directions, then the letters.
        const glm::vec4 dark{glm::vec3(o->color), o->color.a * colour.a};
        // Shifts the whole rectangle, so the copy wraps and aligns like the letters themselves.
        // The centre of rotation moves along, which keeps the offset in screen directions even for
        // turned text.
        const auto at = [&](glm::vec2 d, glm::vec4 c) { text(t->text, {r.min + d, r.max + d}, size, c, t->align, t->bold, degrees); };
        if (o->shadow > 0) at({0.0f, -o->shadow * size}, dark * glm::vec4(1, 1, 1, 0.6f));
        const float w = o->width * size;
        for (int k = 0; k < 8 && w > 0; ++k) {
          const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
          at({w * std::cos(a), w * std::sin(a)}, dark);
        }
      }
      // Drawn last so that the letters cover the inner part of the stamped copies.
      text(t->text, r, size, colour, t->align, t->bold, degrees);
    }
  }
  m.setClip(std::nullopt);  // the front end's own overlays are not clipped
  // Added after the widgets and without a clip, so these sprites lie on top of the screens.
  for (const ScreenSprites* s : world.findObjectsOfType<ScreenSprites>())
    for (const ScreenSprites::Sprite& p : s->sprites)
      sprite(p.name, {p.centre - p.size * 0.5f, p.centre + p.size * 0.5f}, glm::vec4(1.0f));
}

}  // namespace sky

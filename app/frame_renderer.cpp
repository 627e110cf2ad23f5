#include "app/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/gl_api.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

namespace {

const glm::vec3 kAdvertBackdrop{0.09f, 0.05f, 0.2f};

// One triangle over the whole viewport (its corners from the vertex index), sampling the scene's
// target: the software rasterisers fill it far faster than they blit a scaled copy.
const char* kUpscaleVs = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kUpscaleFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 outColour;
void main() { outColour = vec4(texture(uScene, vUv).rgb, 1.0); })";

}  // namespace

bool FrameRenderer::init(std::string* error, const std::string& assetsDir) {
  return scene_.init(error) && ui_.init(error, assetsDir);
}

FrameRenderer::~FrameRenderer() {
  if (upscale_) glDeleteProgram(upscale_);
  if (upscaleVao_) glDeleteVertexArrays(1, &upscaleVao_);
}

void FrameRenderer::setSceneScale(float scale) { sceneScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.1f, 1.0f); }

float sceneScaleFor(glm::ivec2 drawable, float pixelRatio, float pixelBudget) {
  const float pixels = static_cast<float>(drawable.x) * static_cast<float>(drawable.y);
  if (pixels <= pixelBudget || pixels <= 0) return 1.0f;
  const float floor = pixelRatio > 1.0f ? 1.0f / pixelRatio : 1.0f;
  return std::clamp(std::sqrt(pixelBudget / pixels), floor, 1.0f);
}

// The scene into its own target at the lower resolution, then up into the viewport; false sends
// the frame the direct way (the target cannot be made, or the shader does not build).
bool FrameRenderer::drawSceneScaled(const World& world, const Viewport& vp, double time, glm::vec4 veil) {
  if (!upscale_ && !upscaleFailed_) {
    std::string error;
    const std::string vs = std::string(gl::kGlslHeader) + kUpscaleVs, fs = std::string(gl::kGlslHeader) + kUpscaleFs;
    upscale_ = gl::program(vs.c_str(), fs.c_str(), &error);
    if (upscale_) {
      glGenVertexArrays(1, &upscaleVao_);
    } else {
      upscaleFailed_ = true;
      log::error("the scene draws at the full resolution: " + error);
    }
  }
  const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(vp.width * sceneScale_))),
                        std::max(1, static_cast<int>(std::lround(vp.height * sceneScale_)))};
  if (!upscale_ || !sceneTarget_.resize(size)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.framebuffer());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers the whole target
  scene_.draw(world, Viewport{0, 0, size.x, size.y}, time, veil);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(upscale_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTarget_.colour());
  glUniform1i(glGetUniformLocation(upscale_, "uScene"), 0);
  glBindVertexArray(upscaleVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return true;
}

void FrameRenderer::draw(const World& world, glm::ivec2 drawable, double time, const Button* pressed,
                         const Toasts& toasts, const AdvertOverlay& adverts) {
  const CanvasFit fit = fitCanvas(drawable);
  const Viewport& vp = fit.viewport;
  // The screens lay out on the canvas of the window's shape.
  const_cast<World&>(world).ui().setCanvasSize(fit.canvas);
  canvas_ = fit.canvas;
  glViewport(0, 0, drawable.x, drawable.y);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.02f, 0.03f, 0.05f, 1.0f);
  glDepthMask(GL_TRUE);
  // The sky covers the whole picture, so colour is cleared only where bars show (beyond 9:21 or 21:9).
  // A scene drawn at a lower resolution brings its own depth, so the window's is left alone.
  const bool bars = vp.width != drawable.x || vp.height != drawable.y;
  const bool scaled = sceneScale_ < 1.0f;
  const GLbitfield clear = (scaled ? 0 : GL_DEPTH_BUFFER_BIT) | (bars ? GL_COLOR_BUFFER_BIT : 0);
  if (clear) glClear(clear);
  if (vp.width <= 0) return;
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  // A full advert hides everything under it: the frame is its backdrop and itself.
  if (const std::optional<AdvertOverlay::Full> ad = adverts.full()) {
    glClearColor(kAdvertBackdrop.r, kAdvertBackdrop.g, kAdvertBackdrop.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui_.begin(vp, fit.canvas);
    drawAdvert(*ad, adverts.closeRect(), time);
    ui_.end();
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // A full-screen layer straight over the scene is shaded into it; an opaque one hides it altogether.
  const glm::vec4 veil = ui_.takeVeil(world);
  if (veil.a < 0.999f) {
    if (!scaled || !drawSceneScaled(world, vp, time, veil)) {
      if (scaled) {
        sceneScale_ = 1.0f;  // no target here: the direct way from now on
        glClear(GL_DEPTH_BUFFER_BIT);
      }
      scene_.draw(world, vp, time, veil);
    }
  } else {
    glClearColor(veil.r, veil.g, veil.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  ui_.begin(vp, fit.canvas);
  ui_.drawWidgets(world, pressed);
  for (const AdvertOverlay::Banner& b : adverts.banners()) {
    const Rect& r = b.rect;
    const float h = r.size().y;
    ui_.sprite("white", r, {0.98f, 0.98f, 1.0f, 1});
    ui_.sprite("white", {{r.min.x, r.max.y - 6}, r.max}, {0.85f, 0.3f, 0.15f, 1});
    const Rect badge{{r.min.x + 24, r.center().y - h * 0.22f}, {r.min.x + 24 + h * 0.6f, r.center().y + h * 0.22f}};
    ui_.sprite("button", badge, {0.95f, 0.7f, 0.1f, 1});
    ui_.text("AD", badge, h * 0.25f, {0.2f, 0.12f, 0.0f, 1}, TextAlign::Center, true);
    const Rect line{{badge.max.x + 24, r.min.y}, {r.max.x - 24, r.max.y}};
    ui_.text("Skydisc Pro: every disc skin, no waiting", line, std::min(h * 0.26f, 46.0f), {0.1f, 0.12f, 0.2f, 1},
             TextAlign::Left, true);
  }
  if (auto t = toasts.visible(time)) {
    const float size = 42;
    const float w = std::min(ui_.textWidth(t->text, size, false) + 90.0f, 1000.0f);
    const float lines = std::ceil((ui_.textWidth(t->text, size, false) + 1) / 910.0f);
    const float h = 60 + lines * size * 1.25f;
    const float mid = fit.canvas.x / 2, low = const_cast<World&>(world).ui().safeRect().min.y + 330;
    const Rect r{{mid - w / 2, low}, {mid + w / 2, low + h}};
    ui_.sprite("panel_dark", r, {1, 1, 1, 0.92f * t->alpha});
    ui_.text(t->text, {{r.min.x + 40, r.min.y}, {r.max.x - 40, r.max.y}}, size, {1, 1, 1, t->alpha});
  }
  ui_.end();
  glDisable(GL_SCISSOR_TEST);
}

void FrameRenderer::drawAdvert(const AdvertOverlay::Full& ad, const Rect& close, double time) {
  // The made-up product is laid out on the reference portrait, centred on the canvas.
  const glm::vec2 o = (canvas_ - glm::vec2(Input::kScreenWidth, Input::kScreenHeight)) * 0.5f;
  auto at = [&](glm::vec2 a, glm::vec2 b) { return Rect{o + a, o + b}; };
  ui_.sprite("gradient", {{0, o.y + 700}, canvas_}, {0.55f, 0.2f, 0.75f, 0.8f});
  // A disc spinning over its name.
  const float spin = static_cast<float>(std::fmod(time * 140.0, 360.0));
  const float bob = static_cast<float>(std::sin(time * 2.5) * 25.0);
  const int skin = static_cast<int>(time / 1.5) % 8;
  ui_.sprite("shadow", at({340, 780}, {740, 880}), {1, 1, 1, 0.8f});
  ui_.sprite("icon_disc_" + std::to_string(skin), at({340, 880 + bob}, {740, 1280 + bob}), {1, 1, 1, 1}, spin);
  ui_.text("SKYDISC PRO", at({60, 1380}, {1020, 1520}), 110, {1, 1, 1, 1}, TextAlign::Center, true);
  ui_.text("Every disc skin. Every jersey. No waiting.", at({80, 1280}, {1000, 1380}), 44, {0.9f, 0.85f, 1, 1});
  ui_.sprite("button", at({290, 520}, {790, 680}), {0.2f, 0.8f, 0.35f, 1});
  ui_.text("INSTALL", at({290, 520}, {790, 690}), 64, {1, 1, 1, 1}, TextAlign::Center, true);
  // Its kind at the top left of the product, the countdown and the close control at the top right of the safe area.
  ui_.text(ad.rewarded ? "Rewarded video" : "Advert", {{o.x + 50, close.min.y}, {o.x + 700, close.max.y}}, 40,
           {1, 1, 1, 0.75f}, TextAlign::Left, true);

  // The countdown ring, then the close control.
  const bool done = ad.secondsLeft <= 0;
  if (!done) {
    const Rect ring{{close.min.x - 170, close.min.y}, {close.min.x - 20, close.max.y}};
    ui_.sprite("circle", ring, {0, 0, 0, 0.45f});
    ui_.sprite("ring", ring, {1, 1, 1, 0.9f}, 0, FillMethod::Radial,
               static_cast<float>(ad.secondsLeft - std::floor(ad.secondsLeft)));
    ui_.text(std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))), ring, 60, {1, 1, 1, 1}, TextAlign::Center, true);
  }
  ui_.sprite("circle", close, done ? glm::vec4(1, 1, 1, 1) : glm::vec4(1, 1, 1, 0.35f));
  ui_.sprite("icon_close", {close.min + 30.0f, close.max - 30.0f}, done ? glm::vec4(0.1f, 0.1f, 0.2f, 1) : glm::vec4(1, 1, 1, 0.9f));
  std::string note;
  if (ad.rewarded) note = done ? "Reward earned: close to collect" : "Closing now gives no reward";
  if (!note.empty()) ui_.text(note, {{close.max.x - 960, close.min.y - 200}, {close.max.x, close.min.y - 120}}, 38, {1, 1, 1, 0.85f}, TextAlign::Right);
}

}  // namespace sky

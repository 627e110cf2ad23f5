// One drawn frame: the 3D scene over the whole window, the screens, then the front end's overlays
// (advert banners, the toast, a full-screen advert). The scene may draw at a lower resolution than
// the window (a slow rasteriser on a dense screen): into an offscreen target, then drawn up to the
// window as one textured triangle before the screens go on top at the full resolution.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/gl_util.h"
#include "app/overlays.h"
#include "app/scene_renderer.h"
#include "app/ui_renderer.h"

namespace sky {

class World;

class FrameRenderer {
 public:
  FrameRenderer() = default;
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  ~FrameRenderer();
  bool init(std::string* error, const std::string& assetsDir = "");  // the game font is in assetsDir/fonts
  void draw(const World& world, glm::ivec2 drawable, double time, const Button* pressed, const Toasts& toasts,
            const AdvertOverlay& adverts);
  const SceneRenderer& scene() const { return scene_; }
  // The scene's resolution as a share of the window's on each side, in (0, 1]; 1 (the default)
  // draws it straight into the window.
  void setSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }

 private:
  void drawAdvert(const AdvertOverlay::Full& ad, const Rect& close, double time);
  bool drawSceneScaled(const World& world, const Viewport& vp, double time, glm::vec4 veil);
  glm::vec2 canvas_{1080.0f, 1920.0f};
  SceneRenderer scene_;
  UiRenderer ui_;
  float sceneScale_ = 1.0f;
  gl::RenderTarget sceneTarget_;
  GLuint upscale_ = 0, upscaleVao_ = 0;
  bool upscaleFailed_ = false;
};

// The scene's resolution for a window of `drawable` pixels at `pixelRatio` device pixels per CSS
// pixel: full while its pixels fit `pixelBudget`, else scaled down to fit, but never coarser than
// one scene pixel per CSS pixel.
float sceneScaleFor(glm::ivec2 drawable, float pixelRatio, float pixelBudget);

}  // namespace sky

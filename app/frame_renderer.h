// One drawn frame: the letterbox bars, the 3D scene, the screens, then the front end's overlays
// (advert banners, the toast, a full-screen advert).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/overlays.h"
#include "app/scene_renderer.h"
#include "app/ui_renderer.h"

namespace sky {

class World;

class FrameRenderer {
 public:
  bool init(std::string* error);
  void draw(const World& world, glm::ivec2 drawable, double time, const Button* pressed, const Toasts& toasts,
            const AdvertOverlay& adverts);
  const SceneRenderer& scene() const { return scene_; }
  // The 3D scene drawn at this fraction (0.5..1) of the picture's width and height and scaled up,
  // the screens still at full size: what a slow renderer (the browser's on a phone) trades for its
  // frame rate. 1, the default, draws the scene directly.
  void setSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }

 private:
  void drawAdvert(const AdvertOverlay::Full& ad, double time);
  void drawSceneScaled(const World& world, const Viewport& vp, double time, glm::vec4 veil);
  SceneRenderer scene_;
  UiRenderer ui_;
  float sceneScale_ = 1;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int fboW_ = 0, fboH_ = 0;
};

}  // namespace sky

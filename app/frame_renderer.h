// One drawn frame: the 3D scene over the whole window, the screens, then the front end's overlays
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
  bool init(std::string* error, const std::string& assetsDir = "");  // the game font is in assetsDir/fonts
  void draw(const World& world, glm::ivec2 drawable, double time, const Button* pressed, const Toasts& toasts,
            const AdvertOverlay& adverts);
  const SceneRenderer& scene() const { return scene_; }

 private:
  void drawAdvert(const AdvertOverlay::Full& ad, const Rect& close, double time);
  glm::vec2 canvas_{1080.0f, 1920.0f};
  SceneRenderer scene_;
  UiRenderer ui_;
};

}  // namespace sky

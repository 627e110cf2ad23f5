// What the front end shows on top of the game: the toast pop-up and the advertising stand-in's
// adverts (a full-screen overlay with a countdown and a close control, banners as a strip at the
// bottom). Timing and hit-testing live here, without GL; the frame renderer
// draws them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace adnet {
class Network;
}

namespace sky {

class Toasts {
 public:
  static constexpr double kShown = 2.0, kFade = 0.4;
  void show(std::string text, double now);
  // The toast on screen and its opacity, or empty once it has faded.
  struct Visible {
    std::string text;
    float alpha;
  };
  std::optional<Visible> visible(double now) const;

 private:
  std::string text_;
  double since_ = -1e9;
};

class AdvertOverlay {
 public:
  // The canvas the overlay is drawn on and the device's safe area in it: banners sit on the safe
  // area's edge, the close control inside it.
  void setFrame(glm::vec2 canvas, const Insets& safe) {
    canvas_ = canvas;
    safe_ = safe;
  }
  // Follows what the network shows; now is the front end's clock in seconds.
  void update(adnet::Network* network, double now);

  struct Full {
    bool rewarded = false;
    std::string unitId;
    double secondsLeft = 0;  // countdown; at 0 the advert has been watched to the end
  };
  std::optional<Full> full() const;
  struct Banner {
    Rect rect;  // canvas units
    std::string unitId;
  };
  const std::vector<Banner>& banners() const { return banners_; }
  // The strips the banners take at the canvas's edges, to be kept free of the screens' controls.
  Insets bannerStrips() const;
  // A press on a banner reaches only the banner (true).
  bool pressBanner(glm::vec2 p) const;

  // The close control of the full-screen advert.
  Rect closeRect() const;
  // A press while a full-screen advert shows always lands on the advert (true); on its close control
  // it ends the advert: watched when the countdown is over, closed early (no reward) before.
  bool press(glm::vec2 p);

 private:
  adnet::Network* network_ = nullptr;
  bool showing_ = false;
  Full full_;
  double shownAt_ = 0, length_ = 0, now_ = 0;
  std::string shownUnit_;
  std::vector<Banner> banners_;
  glm::vec2 canvas_{1080.0f, 1920.0f};
  Insets safe_;
};

}  // namespace sky

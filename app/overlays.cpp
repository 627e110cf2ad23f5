/*
 * Keeps the timing and layout of toasts and adverts and decides which presses the adverts take.
 * The caller passes the clock in. AdvertOverlay works from what update last copied out of the
 * network, so setFrame has to precede update for the banners to use the current canvas.
 */
#include "app/overlays.h"

#include <algorithm>

#include "adnet/adnet.h"
#include "engine/input/input.h"

namespace sky {

void Toasts::show(std::string text, double now) {
  text_ = std::move(text);
  since_ = now;
}

std::optional<Toasts::Visible> Toasts::visible(double now) const {
  const double age = now - since_;
  if (text_.empty() || age < 0 || age >= kShown) return std::nullopt;
  // The lower of the two ramps wins: at age 1.8 the fade out gives (2.0 - 1.8) / 0.4 = 0.5.
  const double fadeIn = std::min(1.0, age / 0.15), fadeOut = std::min(1.0, (kShown - age) / kFade);
  return Visible{text_, static_cast<float>(std::min(fadeIn, fadeOut))};
}

void AdvertOverlay::update(adnet::Network* network, double now) {
  network_ = network;
  now_ = now;
  banners_.clear();
  if (!network) {
    showing_ = false;
    return;
  }
  const std::optional<adnet::ShownAd> shown = network->shown();
  if (!shown) {
    showing_ = false;
  } else if (!showing_ || shown->unitId != shownUnit_) {
    showing_ = true;
    shownUnit_ = shown->unitId;
    shownAt_ = now;
    // Taken once per advert: the countdown restarts when the unit id changes or after a gap, not
    // on each update.
    length_ = std::clamp(shown->seconds, 0.0, 120.0);
  }
  if (showing_) {
    full_.rewarded = shown->kind == adnet::AdKind::Rewarded;
    full_.unitId = shown->unitId;
    full_.secondsLeft = std::max(0.0, length_ - (now - shownAt_));
  }
  // Banners across the bottom (or top) of the safe area, stacked; their height follows the advert
  // size's proportion of a phone width (a 320 x 50 banner is about 170 units high on a portrait
  // canvas), never wider than the reference width.
  float below = safe_.bottom, above = safe_.top;
  for (const adnet::ShownBanner& b : network->shownBanners()) {
    const float w = std::min(canvas_.x, Input::kScreenWidth);
    // Counting a width under 320 as 320 limits the scaling: on a width of 1080 a 300 x 250 advert
    // comes to 843 and is cut to 420.
    const float h = b.size.height > 0 && b.size.width > 0 ? std::clamp(w * b.size.height / std::max(b.size.width, 320), 90.0f, 420.0f)
                                                           : 150.0f;
    const float x0 = (canvas_.x - w) / 2;
    const bool top = b.position == adnet::AdPosition::Top;
    const Rect r = top ? Rect{{x0, canvas_.y - above - h}, {x0 + w, canvas_.y - above}} : Rect{{x0, below}, {x0 + w, below + h}};
    banners_.push_back({r, b.unitId});
    (top ? above : below) += h;
  }
}

Insets AdvertOverlay::bannerStrips() const {
  Insets strips;
  for (const Banner& b : banners_) {
    // A banner keeps no position, so the half of the canvas it lies in tells which strip it
    // belongs to.
    if (b.rect.center().y < canvas_.y / 2) strips.bottom = std::max(strips.bottom, b.rect.max.y - safe_.bottom);
    else strips.top = std::max(strips.top, canvas_.y - safe_.top - b.rect.min.y);
  }
  return strips;
}

bool AdvertOverlay::pressBanner(glm::vec2 p) const {
  return std::any_of(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.rect.contains(p); });
}

std::optional<AdvertOverlay::Full> AdvertOverlay::full() const {
  if (!showing_) return std::nullopt;
  return full_;
}

Rect AdvertOverlay::closeRect() const {
  const glm::vec2 corner{canvas_.x - safe_.right, canvas_.y - safe_.top};
  // A square of 150 units, 40 in from the safe area's top right corner.
  return {corner - 190.0f, corner - 40.0f};
}

bool AdvertOverlay::press(glm::vec2 p) {
  if (!showing_) return false;
  if (closeRect().contains(p) && network_) {
    // Uses the countdown as of the last update, not the moment of the press.
    network_->finishShown(full_.secondsLeft <= 0);
    showing_ = false;
  }
  return true;
}

}  // namespace sky

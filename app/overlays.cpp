/*
 * Keeps the timing and press handling of the toast, the adverts and the pause panel, on a clock
 * passed in by the caller. AdvertOverlay::update copies the network's state into the overlay, and
 * full, banners and press then answer from that copy, so update has to run before them in a frame.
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
  // A negative age hides a toast stamped later than now. The lower of the two fades wins: at age
  // 1.8 the fade-out gives 0.2 / 0.4 = 0.5.
  if (text_.empty() || age < 0 || age >= kShown) return std::nullopt;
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
    // The countdown starts when an advert appears or its unit changes; later updates of the same
    // one keep shownAt_, or it would not run down.
    showing_ = true;
    shownUnit_ = shown->unitId;
    shownAt_ = now;
    length_ = std::clamp(shown->seconds, 0.0, 120.0);
  }
  if (showing_) {
    full_.rewarded = shown->kind == adnet::AdKind::Rewarded;
    full_.unitId = shown->unitId;
    full_.secondsLeft = std::max(0.0, length_ - (now - shownAt_));
  }
  // Banners across the bottom of the screen, stacked; their height follows the advert size's
  // proportion of a phone width (a 320 x 50 banner is about 170 reference pixels high).
  float y = 0;
  for (const adnet::ShownBanner& b : network->shownBanners()) {
    const float w = Input::kScreenWidth;
    const float h = b.size.height > 0 && b.size.width > 0 ? std::clamp(w * b.size.height / std::max(b.size.width, 320), 90.0f, 420.0f)
                                                           : 150.0f;
    const bool top = b.position == adnet::AdPosition::Top;
    const Rect r = top ? Rect{{0, Input::kScreenHeight - h - y}, {w, Input::kScreenHeight - y}} : Rect{{0, y}, {w, y + h}};
    banners_.push_back({r, b.unitId});
    y += h;
  }
}

std::optional<AdvertOverlay::Full> AdvertOverlay::full() const {
  if (!showing_) return std::nullopt;
  return full_;
}

Rect AdvertOverlay::closeRect() {
  return {{Input::kScreenWidth - 190, Input::kScreenHeight - 190}, {Input::kScreenWidth - 40, Input::kScreenHeight - 40}};
}

bool AdvertOverlay::press(glm::vec2 p) {
  if (!showing_) return false;
  if (closeRect().contains(p) && network_) {
    // Time left is as of the last update. Clearing showing_ straight away keeps a second press
    // from finishing the advert twice.
    network_->finishShown(full_.secondsLeft <= 0);
    showing_ = false;
  }
  return true;
}

Rect PausePanel::panelRect() { return {{140, 560}, {940, 1360}}; }
Rect PausePanel::resumeRect() { return {{240, 900}, {840, 1060}}; }
Rect PausePanel::menuRect() { return {{240, 680}, {840, 840}}; }

PausePanel::Choice PausePanel::press(glm::vec2 p) const {
  if (!shown_) return Choice::None;
  if (resumeRect().contains(p)) return Choice::Resume;
  if (menuRect().contains(p)) return Choice::Menu;
  return Choice::None;
}

}  // namespace sky

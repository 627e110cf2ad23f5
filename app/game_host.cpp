#include "app/game_host.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log/log.h"

namespace sky {

GameHost::GameHost(Engine& engine, HostHooks hooks, bool fixedFrames)
    : engine_(engine), hooks_(std::move(hooks)), fixedFrames_(fixedFrames), router_(engine) {}

bool GameHost::init(std::string* error, const std::string& assetsDir) { return renderer_.init(error, assetsDir); }

void GameHost::poll(const std::vector<HostEvent>& events) {
  for (const HostEvent& e : events) handle(e);
}

void GameHost::handle(const HostEvent& e) {
  using K = HostEvent::Kind;
  switch (e.kind) {
    case K::PointerDown: press(e.at); break;
    case K::PointerMove: router_.move(e.at); break;
    case K::PointerUp: router_.up(e.at); break;
    case K::PointerCancel: router_.cancel(); break;
    case K::Back: back(); break;
    case K::Background: setBackground(true); break;
    case K::Foreground: setBackground(false); break;
  }
}

void GameHost::press(glm::vec2 p) {
  if (adverts_.press(p)) return;  // a full-screen advert takes every press
  if (adverts_.pressBanner(p)) return;  // a banner's tap is the banner's alone
  router_.down(p);
}

// Back closes what is on top first: the advert, then the pause panel.
void GameHost::back() {
  if (adverts_.full()) {
    adverts_.press(adverts_.closeRect().center());
    return;
  }
  if (pausedByPlayer()) {
    setPlayerPause(false);
    return;
  }
  if (hooks_.onBack && hooks_.onBack() == BackOutcome::PausePlay) setPlayerPause(true);
}

void GameHost::setBackground(bool on) {
  // Repeated events for one change, such as focus loss followed by minimising, reach the engine
  // once.
  if (on == background_) return;
  background_ = on;
  if (on) router_.cancel();  // the release will never come
  engine_.applicationPause(on);
}

void GameHost::setPlayerPause(bool on) {
  if (on) router_.cancel();
  if (hooks_.showPause) hooks_.showPause(on);
  accumulator_ = 0;
}

int GameHost::advance(double seconds, double wall) {
  int steps = 1;
  if (!fixedFrames_) {
    steps = 0;
    if (background_ || pausedByPlayer()) {
      accumulator_ = 0;
    } else {
      accumulator_ += std::clamp(seconds, 0.0, 0.25);
      constexpr int kMaxSteps = 4;
      while (accumulator_ >= Time::kFixedStep && steps < kMaxSteps) {
        accumulator_ -= Time::kFixedStep;
        ++steps;
      }
      if (steps == kMaxSteps) accumulator_ = 0;
    }
  } else if (pausedByPlayer()) {
    steps = 0;
  }
  for (int s = 0; s < steps; ++s) {
    if (hooks_.perFrame) hooks_.perFrame(engine_);
    engine_.step();
  }
  if (hooks_.pollToast)
    if (std::string t = hooks_.pollToast(); !t.empty()) toasts_.show(std::move(t), wall);
  adverts_.setFrame(canvas_, safeArea_);
  adverts_.update(hooks_.adverts, wall);
  engine_.ui().setInsets(safeArea_ + adverts_.bannerStrips());
  return steps;
}

// The platform's figures are outside input: a side is kept to a quarter of the canvas across it (a
// notch or a home bar is far less), and one that is not a number counts as none.
void GameHost::setSafeArea(const Insets& insets) {
  auto bounded = [](float v, float across) { return std::isfinite(v) ? std::clamp(v, 0.0f, across / 4) : 0.0f; };
  const Insets kept{bounded(insets.left, canvas_.x), bounded(insets.right, canvas_.x), bounded(insets.bottom, canvas_.y),
                    bounded(insets.top, canvas_.y)};
  if (!(kept == insets)) log::error(str("safe area of ", insets.left, ", ", insets.right, ", ", insets.bottom, ", ",
                                        insets.top, " is out of bounds; keeping ", kept.left, ", ", kept.right, ", ",
                                        kept.bottom, ", ", kept.top));
  safeArea_ = kept;
  engine_.ui().setInsets(safeArea_ + adverts_.bannerStrips());
}

void GameHost::present(glm::ivec2 drawable, double time) {
  canvas_ = fitCanvas(drawable).canvas;
  renderer_.draw(engine_, drawable, time, router_.pressedControl(), toasts_, adverts_);
}

}  // namespace sky

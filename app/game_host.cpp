#include "app/game_host.h"

#include <algorithm>

#include "engine/engine.h"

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
  if (pause_.shown()) {
    switch (pause_.press(p)) {
      case PausePanel::Choice::Resume: setPlayerPause(false); break;
      case PausePanel::Choice::Menu:
        setPlayerPause(false);
        if (hooks_.leavePlay) hooks_.leavePlay();
        break;
      case PausePanel::Choice::None: break;
    }
    return;
  }
  router_.down(p);
}

// Back closes what the front end shows on top first: the advert, then the pause panel.
void GameHost::back() {
  if (adverts_.full()) {
    adverts_.press(AdvertOverlay::closeRect().center());
    return;
  }
  if (pause_.shown()) {
    setPlayerPause(false);
    return;
  }
  if (hooks_.onBack && hooks_.onBack() == BackOutcome::PausePlay) setPlayerPause(true);
}

void GameHost::setBackground(bool on) {
  if (on == background_) return;
  background_ = on;
  if (on) router_.cancel();  // the release will never come
  engine_.applicationPause(on);
}

void GameHost::setPlayerPause(bool on) {
  if (on) router_.cancel();
  pause_.setShown(on);
  accumulator_ = 0;
}

int GameHost::advance(double seconds, double wall) {
  int steps = 1;
  if (!fixedFrames_) {
    steps = 0;
    if (background_ || pause_.shown()) {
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
  } else if (pause_.shown()) {
    steps = 0;
  }
  for (int s = 0; s < steps; ++s) {
    if (hooks_.perFrame) hooks_.perFrame(engine_);
    engine_.step();
  }
  if (hooks_.pollToast)
    if (std::string t = hooks_.pollToast(); !t.empty()) toasts_.show(std::move(t), wall);
  adverts_.update(hooks_.adverts, wall);
  return steps;
}

void GameHost::present(glm::ivec2 drawable, double time) {
  renderer_.draw(engine_, drawable, time, router_.pressedControl(), toasts_, adverts_, &pause_);
}

}  // namespace sky

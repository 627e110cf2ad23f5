#include "app/input_mapping.h"

#include <algorithm>

#include "engine/core/world.h"

namespace sky {

Viewport letterbox(glm::ivec2 drawable) {
  if (drawable.x <= 0 || drawable.y <= 0) return {};
  // Width-limited when the drawable is narrower than 9:16, height-limited otherwise.
  const double aspect = Input::kScreenWidth / Input::kScreenHeight;
  int w = drawable.x, h = drawable.y;
  if (static_cast<double>(w) / h > aspect)
    w = std::max(1, static_cast<int>(h * aspect + 0.5));
  else
    h = std::max(1, static_cast<int>(w / aspect + 0.5));
  return {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
}

std::optional<glm::vec2> windowToReference(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize, bool clamp) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return std::nullopt;
  const Viewport v = letterbox(drawableSize);
  if (v.width <= 0) return std::nullopt;
  // Window units to drawable pixels (HiDPI), then y up.
  const glm::vec2 px{p.x * drawableSize.x / windowSize.x, (windowSize.y - p.y) * drawableSize.y / windowSize.y};
  glm::vec2 r{(px.x - v.x) / v.width * Input::kScreenWidth, (px.y - v.y) / v.height * Input::kScreenHeight};
  const bool inside = r.x >= 0 && r.x <= Input::kScreenWidth && r.y >= 0 && r.y <= Input::kScreenHeight;
  if (!inside && !clamp) return std::nullopt;
  r = glm::clamp(r, glm::vec2(0.0f), glm::vec2(Input::kScreenWidth, Input::kScreenHeight));
  return r;
}

void PointerRouter::down(glm::vec2 p) {
  if (owner_ != Owner::None) return;  // a second finger while one is down
  last_ = p;
  // The control is looked up before the press: a click may hide the screen it sits on.
  GameObject* hit = world_.ui().hitTest(p);
  Button* b = hit ? hit->getComponentInParent<Button>() : nullptr;
  if (world_.ui().press(p)) {
    owner_ = Owner::Control;
    pressed_ = b ? &b->gameObject() : nullptr;
    return;
  }
  owner_ = Owner::Game;
  world_.input().pointerDown(p);
}

void PointerRouter::move(glm::vec2 p) {
  last_ = p;
  if (owner_ == Owner::Game) world_.input().pointerMove(p);
}

void PointerRouter::up(glm::vec2 p) {
  if (owner_ == Owner::Game) world_.input().pointerUp(p);
  owner_ = Owner::None;
  pressed_ = nullptr;
}

// Not a release: a throw must not come from a press the player never let go of.
void PointerRouter::cancel() {
  if (owner_ == Owner::Game) world_.input().pointerCancel();
  owner_ = Owner::None;
  pressed_ = nullptr;
}

const Button* PointerRouter::pressedControl() const {
  GameObject* go = pressed_.get();
  return go ? go->getComponent<Button>() : nullptr;
}

}  // namespace sky

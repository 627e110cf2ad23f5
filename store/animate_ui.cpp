/*
 * Plays a widget's entrance or idle loop from the moment it is enabled and undoes it on disable.
 * onEnable saves the rest pose, then starts an endless yoyo tween or schedules AnimateMe through
 * invoke; onDisable cancels both and puts the saved pose back.
 */
#include "store/animate_ui.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"

namespace {
// The delayed entrance, as a self-call.
const sky::OpLink<animateUI> kAnimateMe{"AnimateMe"};
}  // namespace

const sky::OpTable* animateUI::operations() const {
  static const sky::OpTable ops{sky::op<&animateUI::AnimateMe>("AnimateMe")};
  return &ops;
}

void animateUI::onEnable() {
  sky::Transform& t = transform();
  restPosition_ = t.localPosition();  // its place on its screen, which may move meanwhile
  restScale_ = t.localScale();
  auto& tweens = engine().tweens();
  if (loop) {
    const glm::vec3 s = t.localScale();
    tweens.scale(t, {scaleLength, scaleLength, s.z}, time).ease(sky::Ease::Linear).loops(-1, sky::LoopType::Yoyo);
  } else if (!LoopMovenentX) {
    invoke(kAnimateMe, delay);
    // Zero scale keeps the widget unseen through the delay; AnimateMe sets it back to 1.
    t.setLocalScale(glm::vec3(0.0f));
    restScale_ = glm::vec3(1.0f);  // where the entrance ends
  } else {
    tweens.moveX(t, t.position().x + MovementX, time).ease(sky::Ease::Linear).loops(-1, sky::LoopType::Yoyo);
  }
}

// Without the restore, the next onEnable would save a half-finished pose as the rest pose, and a
// sway would drift.
void animateUI::onDisable() {
  cancelInvoke(kAnimateMe);
  engine().tweens().kill(transform());
  transform().setLocalPosition(restPosition_);
  transform().setLocalScale(restScale_);
}

void animateUI::AnimateMe() {
  sky::Transform& t = transform();
  t.setLocalScale(glm::vec3(1.0f));
  auto& tweens = engine().tweens();
  // The first flag set wins: PositionX, then PositionY, then ScaleThis.
  if (PositionX) {
    tweens.moveX(t, MoveFromX, time).from().ease(sky::Ease::Linear);
  } else if (PositionY) {
    tweens.moveY(t, MoveFromY, time).from().ease(sky::Ease::Linear);
  } else if (ScaleThis) {
    tweens.scale(t, {0.5f, 0.5f, t.localScale().z}, time).from().ease(sky::Ease::OutBack);
  }
}

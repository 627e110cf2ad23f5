/*
 * Enabling the object stores its position and starts an endless yoyo tween; disabling it undoes
 * both, so each showing begins at the same place.
 */
#include "match/hand_animation_script.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"

const sky::OpTable* HandAnimationScript::operations() const {
  static const sky::OpTable ops{sky::op<&HandAnimationScript::Disable>("Disable")};
  return &ops;
}

void HandAnimationScript::onEnable() {
  startPos = transform().position();
  engine().tweens().moveX(transform(), kSweepX, Duration).ease(sky::Ease::Linear).loops(-1, sky::LoopType::Yoyo);
}

void HandAnimationScript::onDisable() {
  // Killed first, or the tween could move the hand again after its position is restored.
  engine().tweens().kill(transform());
  transform().setPosition(startPos);
}

void HandAnimationScript::Disable() { gameObject().setActive(false); }

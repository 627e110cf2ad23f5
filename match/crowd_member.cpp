#include "match/crowd_member.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"

namespace {
// The start of a crowd member's jumping, as a delayed self-call.
const sky::OpLink<SpectatorsScript> kPlayAnimation{"PlayAnimation"};
}  // namespace

const sky::OpTable* SpectatorsScript::operations() const {
  static const sky::OpTable ops{sky::op<&SpectatorsScript::Animate>("Animate"),
                                sky::op<&SpectatorsScript::Reset>("Reset"),
                                sky::op<&SpectatorsScript::PlayAnimation>("PlayAnimation")};
  return &ops;
}

void SpectatorsScript::start() { startPos = transform().position(); }

void SpectatorsScript::Animate() {
  Delay = engine().random().range(0.0f, kMaxDelay);
  invoke(kPlayAnimation, Delay);
}

void SpectatorsScript::PlayAnimation() {
  const float y = transform().position().y;
  engine().tweens().moveY(transform(), y + JumpHeight, Duration).loops(-1, sky::LoopType::Yoyo);
}

// A PlayAnimation still waiting is not cancelled: that crowd member starts jumping after the reset.
void SpectatorsScript::Reset() {
  engine().tweens().kill(transform());
  transform().setPosition(startPos);
}

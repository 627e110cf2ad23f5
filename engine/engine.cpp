/*
 * Builds the motion facilities, publishes them as services that components can look up by type,
 * and runs them each frame after the world's own phases. They receive deltaTime, not the raw step
 * passed in.
 */
#include "engine/engine.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_manager.h"

namespace sky {

Engine::Engine()
    : tweens_(std::make_unique<TweenManager>()),
      animators_(std::make_unique<AnimatorSystem>(*this)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      prefs_(openMemoryPrefs()) {
  setService<TweenManager>(tweens_.get());
  setService<AnimatorSystem>(animators_.get());
  setService<PhysicsWorld>(physics_.get());
}

Engine::~Engine() {
  // Objects hold colliders and animators that unregister from the facilities, so they go first.
  clearObjects();
}

void Engine::setPrefs(std::unique_ptr<PrefStore> store) {
  // A null store is ignored and the current one stays, since prefs() dereferences the pointer
  // unchecked.
  if (store) prefs_ = std::move(store);
}

void Engine::step() { step(Time::kFixedStep); }

void Engine::step(float unscaledStep) {
  time().advance(unscaledStep);
  input().beginFrame();
  flushNew();
  runStarts();
  runUpdates();
  runScheduled();
  const float dt = time().deltaTime;
  tweens_->update(dt);
  animators_->update(dt);
  physics_->step(dt);
  runEndOfFrame();
}

}  // namespace sky

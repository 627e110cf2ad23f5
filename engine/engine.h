// The engine: the world plus the motion facilities (tweens, animators, physics) and the preference
// store, run one frame at a time by step(). The window and the headless runner both call step().
//
// One frame, always in this order:
//   1. time advances (scaled by the time scale) and the input snapshot is taken
//   2. objects made outside a frame get their awake/onEnable; new behaviours get start()
//   3. update() of every active behaviour, in creation order
//   4. delayed self-calls that are due, then routines
//   5. tweens
//   6. animators (animation events fire here)
//   7. physics step (trigger and collision contacts fire here)
//   8. destruction of marked objects, then a pending scene load
// Objects created during a frame join the next one (their start() runs before their first update()).
#pragma once

#include <memory>

#include "engine/core/world.h"

namespace sky {

class TweenManager;
class AnimatorSystem;
class PhysicsWorld;
class PrefStore;

class Engine : public World {
 public:
  Engine();
  ~Engine() override;

  void step();                   // one frame of Time::kFixedStep
  void step(float unscaledStep);  // one frame of the given length (the window's clamped frame time)
  void steps(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }

  TweenManager& tweens() { return *tweens_; }
  AnimatorSystem& animators() { return *animators_; }
  PhysicsWorld& physics() { return *physics_; }

  // The preference store; an in-memory one until the game opens the player's store.
  PrefStore& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<PrefStore> store);

 private:
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AnimatorSystem> animators_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PrefStore> prefs_;
};

inline Engine& Behaviour::engine() const { return static_cast<Engine&>(world()); }

}  // namespace sky

// The animator: plays an AnimationSet on the object it sits on. Float and trigger parameters drive
// the transitions between states, bone tracks move named child transforms, and clip events call
// operations by name on the object's behaviours. AnimatorSystem steps every animator once a frame
// on scaled time, after the tweens (engine/engine.h); events fire there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_set.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace sky {

class World;
class Transform;

class Animator : public Component, public PoseSource {
 public:
  explicit Animator(std::shared_ptr<const AnimationSet> set = nullptr);
  ~Animator() override;

  // Swaps the set; parameters take its defaults and its default state plays.
  void setAnimationSet(std::shared_ptr<const AnimationSet> set);
  const std::shared_ptr<const AnimationSet>& animationSet() const { return set_; }

  // Unknown names log an error and change nothing (getFloat then reads 0).
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getTrigger(std::string_view name) const;

  // Switches to the state at once, from its start (bones take its first pose now).
  bool play(std::string_view state);

  // For drawing and for tests.
  const std::string& currentState() const;
  bool isInState(std::string_view state) const { return currentState() == state; }
  // Seconds of the current clip played since the state began (its speed applied).
  float stateTime() const;
  // Plays of the current clip so far: 0..1 through the first, 2.5 halfway through the third
  // loop; a non-looping clip stays at 1 once done.
  float normalizedTime() const;

  // When set, enabling the animator again starts its default state afresh (a celebration that plays
  // each time its panel is shown); otherwise it plays on from where it was frozen.
  bool restartOnEnable = false;

  // One step of scaled time; AnimatorSystem calls it for every active, enabled animator.
  void advance(float dt);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Sets the bones to the pose owed since the last step (see PoseSource); bones settle it
  // themselves when they are read or written.
  void settle() override;

  // Each event of the set must be published by a behaviour on this object.
  void checkLinks(std::vector<std::string>& problems) const override;

 private:
  int param(std::string_view name, ParamType type) const;
  void enter(int state);
  void transitions();
  // Takes it when it may be taken now; otherwise lowers until to its exit time if only that stops it.
  bool tryTransition(const Transition& t, float& until);
  void setValue(int param, float value);
  bool holds(const Condition& c) const;
  void fireEvents(float from, float to, bool fromStart);
  void pose();
  Transform* boneTransform(int bone);

  std::shared_ptr<const AnimationSet> set_;
  std::vector<float> values_;             // per parameter; triggers are 0 or 1
  std::vector<Ref<Transform>> bones_;     // per set bone, found by name below this object
  std::vector<bool> boneLookedUp_;
  int state_ = -1;
  float time_ = 0;  // into the current play of the clip
  int plays_ = 0;   // whole plays of a looping clip so far
  bool fresh_ = true;     // the state has just begun: events at time 0 are still due
  unsigned serial_ = 0;   // bumped on every state change, so an event that changes state stops the rest
  bool wasDisabled_ = false;
  // No transition of this state can be taken before the play reaches quietUntil_ (normalized
  // time), as long as no parameter changes.
  bool quiet_ = false;
  float quietUntil_ = 0;
  // The bones of this clip are owed its pose at time_ (the one pose() last marked).
  const Clip* owed_ = nullptr;
};

// Steps the animators of a world. Animators join it when they awake.
class AnimatorSystem {
 public:
  explicit AnimatorSystem(World& world);
  ~AnimatorSystem();
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  void update(float scaledDt);
  void add(Animator& a);
  int count() const;  // live animators

 private:
  World& world_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace sky

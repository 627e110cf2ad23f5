// Animation sets: the data an Animator plays. Clips (length, loop, bone tracks, events), states
// that play a clip, transitions between states and the parameters they test. A set is built once
// by content and shared, read-only, by every animator that uses it.
//
//   auto set = sky::AnimationSetBuilder()
//       .state("Idle", 2.0f, sky::Loop::Yes)
//         .bone("Hand").rotationKey(0, restHand).rotationKey(1, raisedHand).rotationKey(2, restHand)
//       .state("Throw", 0.8f, sky::Loop::No)
//         .event(0.35f, "ThrowDisc")
//       .transition("Idle", "Throw").when("Throw")             // a trigger
//       .transition("Throw", "Idle").exitTime(1.0f)            // when the clip has played out
//       .anyTransition("Dance3").when("Dance", sky::Cmp::Equals, 3)
//       .build();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/operations.h"

namespace sky {

enum class Loop : bool { No = false, Yes = true };
enum class ParamType : unsigned char { Float, Trigger };
enum class Cmp : unsigned char { Greater, Less, Equals, NotEquals, Trigger };

struct AnimParameter {
  std::string name;
  ParamType type = ParamType::Float;
  float defaultValue = 0;
};

template <class V>
struct Key {
  float time;
  V value;
};

// Keys of one named child transform; either list may be empty (that channel is left alone).
struct BoneTrack {
  int bone = -1;  // index into AnimationSet::bones
  std::vector<Key<glm::vec3>> position;  // local position, by time
  std::vector<Key<glm::quat>> rotation;  // local rotation, by time
};

// Calls the operation on every component of the animated object that publishes it.
struct ClipEvent {
  float time = 0;
  std::string op;
  OpArg arg;
};

struct Clip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<ClipEvent> events;  // by time
};

struct AnimState {
  std::string name;
  int clip = -1;
  float speed = 1;
};

struct Condition {
  int param = -1;
  Cmp cmp = Cmp::Trigger;
  float threshold = 0;  // Equals / NotEquals compare within kEqualsTolerance
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = -1;
  std::vector<Condition> conditions;  // all must hold; the triggers among them are consumed
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state (1 = its clip has played once)
};

struct AnimationSet {
  static constexpr float kEqualsTolerance = 1e-4f;

  std::vector<AnimParameter> parameters;
  std::vector<Clip> clips;
  std::vector<AnimState> states;
  std::vector<Transition> transitions;  // any-state ones are tried first, then in order
  // Per state, the transitions that may leave it, by index in the order above (an any-state one
  // never leads into the state it leaves). Filled by the builder; a set made by hand without it
  // has every transition tried.
  std::vector<std::vector<int>> leaving;
  std::vector<std::string> bones;       // names of the child transforms the tracks move
  int defaultState = 0;

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;
};

// Builds a set in reading order. Names are resolved at build(); an unknown state or a bad value
// logs an error and that piece is left out, so a content slip never breaks the animator.
class AnimationSetBuilder {
 public:
  AnimationSetBuilder& floatParam(std::string name, float defaultValue = 0);
  AnimationSetBuilder& trigger(std::string name);

  // A state with its own clip of the same name; the first state is the default one.
  AnimationSetBuilder& state(std::string name, float length, Loop loop, float speed = 1);
  AnimationSetBuilder& defaultState(std::string name);
  // Added to the clip of the last state.
  AnimationSetBuilder& event(float time, std::string op, OpArg arg = {});
  AnimationSetBuilder& bone(std::string childName);
  // Added to the last bone.
  AnimationSetBuilder& positionKey(float time, const glm::vec3& localPosition);
  AnimationSetBuilder& rotationKey(float time, const glm::quat& localRotation);

  AnimationSetBuilder& transition(std::string from, std::string to);
  AnimationSetBuilder& anyTransition(std::string to);
  // Added to the last transition. A parameter named here is declared if it was not.
  AnimationSetBuilder& when(std::string triggerName);
  AnimationSetBuilder& when(std::string floatName, Cmp cmp, float threshold);
  AnimationSetBuilder& exitTime(float normalizedTime = 1);

  std::shared_ptr<const AnimationSet> build();

 private:
  struct PendingTransition {
    std::string from, to;  // from empty: any state
    std::vector<std::pair<std::string, Condition>> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
  };
  int param(const std::string& name, ParamType type);

  AnimationSet set_;
  std::vector<PendingTransition> transitions_;
  std::string defaultState_;
  BoneTrack* track_ = nullptr;
};

}  // namespace sky

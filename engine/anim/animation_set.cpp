/*
 * Collects clips, states and transitions from chained builder calls and turns them into a shared,
 * read-only AnimationSet. The calls depend on order: events and bones go to the latest state's
 * clip, keys to the latest bone, conditions and exit times to the latest transition. Transitions
 * are held by name until build(), so they may mention states defined later. build() then sorts,
 * resolves names to indices, drops what does not fit and indexes the transitions by source state.
 */
#include "engine/anim/animation_set.h"

#include <algorithm>

#include "engine/log/log.h"

namespace sky {

// Returns the first match, or -1 when there is none; this is why the earlier of two states with
// the same name wins.
int AnimationSet::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationSet::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Finds or declares a parameter and returns its index. A name already declared with the other type
// gives -1 and keeps its first type, so callers must check before indexing.
int AnimationSetBuilder::param(const std::string& name, ParamType type) {
  int i = set_.findParameter(name);
  if (i < 0) {
    set_.parameters.push_back({name, type, 0});
    return static_cast<int>(set_.parameters.size() - 1);
  }
  if (set_.parameters[i].type != type) {
    log::error(str("animation parameter \"", name, "\" used both as a float and as a trigger"));
    return -1;
  }
  return i;
}

AnimationSetBuilder& AnimationSetBuilder::floatParam(std::string name, float defaultValue) {
  if (const int i = param(name, ParamType::Float); i >= 0) set_.parameters[i].defaultValue = defaultValue;
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::trigger(std::string name) {
  param(name, ParamType::Trigger);
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::state(std::string name, float length, Loop loop, float speed) {
  if (set_.findState(name) >= 0) log::error(str("animation state \"", name, "\" is defined twice; the first wins"));
  // Written as a negation so that NaN is rejected along with zero and negative lengths.
  if (!(length > 0)) {
    log::error(str("animation clip \"", name, "\" needs a positive length"));
    length = 1;
  }
  set_.clips.push_back({name, length, loop == Loop::Yes, {}, {}});
  set_.states.push_back({std::move(name), static_cast<int>(set_.clips.size() - 1), speed >= 0 ? speed : 0.0f});
  // Keys must not land in the previous state's clip, so a new state needs its own bone() call
  // before any key.
  track_ = nullptr;
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::defaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::event(float time, std::string op, OpArg arg) {
  if (set_.clips.empty()) {
    log::error(str("animation event \"", op, "\" comes before any state"));
    return *this;
  }
  Clip& c = set_.clips.back();
  // Both ends of the clip are allowed; the negated test also turns away NaN.
  if (!(time >= 0 && time <= c.length)) {
    log::error(str("animation event \"", op, "\" at ", time, " s lies outside clip \"", c.name, "\""));
    return *this;
  }
  c.events.push_back({time, std::move(op), std::move(arg)});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::bone(std::string childName) {
  if (set_.clips.empty()) {
    log::error(str("bone track \"", childName, "\" comes before any state"));
    return *this;
  }
  auto it = std::find(set_.bones.begin(), set_.bones.end(), childName);
  // For a new name the search ends at end(), so the index equals the current size, which is the
  // slot push_back fills next. With one bone stored, a second name gets index 1. Clips that move
  // the same child share its index.
  const int index = static_cast<int>(it - set_.bones.begin());
  if (it == set_.bones.end()) set_.bones.push_back(std::move(childName));
  track_ = &set_.clips.back().tracks.emplace_back();
  track_->bone = index;
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::positionKey(float time, const glm::vec3& p) {
  if (!track_) {
    log::error("animation key comes before any bone");
    return *this;
  }
  track_->position.push_back({time, p});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::rotationKey(float time, const glm::quat& q) {
  if (!track_) {
    log::error("animation key comes before any bone");
    return *this;
  }
  track_->rotation.push_back({time, glm::normalize(q)});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::transition(std::string from, std::string to) {
  if (from.empty()) {
    log::error(str("transition to \"", to, "\" has no source state"));
    // An empty source means any state in a PendingTransition, so leaving it empty would let the
    // transition start from everywhere. The placeholder makes build() drop it as an unknown state
    // instead.
    from = "?";
  }
  transitions_.push_back({std::move(from), std::move(to), {}, false, 1});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::anyTransition(std::string to) {
  transitions_.push_back({"", std::move(to), {}, false, 1});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::when(std::string triggerName) {
  if (transitions_.empty()) {
    log::error(str("condition on \"", triggerName, "\" comes before any transition"));
    return *this;
  }
  // The index -1 is a placeholder; build() looks the parameter up by name.
  transitions_.back().conditions.push_back({std::move(triggerName), {-1, Cmp::Trigger, 0}});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::when(std::string floatName, Cmp cmp, float threshold) {
  if (transitions_.empty()) {
    log::error(str("condition on \"", floatName, "\" comes before any transition"));
    return *this;
  }
  // A trigger has nothing to compare with, so the threshold is dropped.
  if (cmp == Cmp::Trigger) return when(std::move(floatName));
  transitions_.back().conditions.push_back({std::move(floatName), {-1, cmp, threshold}});
  return *this;
}

AnimationSetBuilder& AnimationSetBuilder::exitTime(float normalizedTime) {
  if (transitions_.empty()) {
    log::error("exit time comes before any transition");
    return *this;
  }
  transitions_.back().hasExitTime = true;
  transitions_.back().exitTime = std::max(normalizedTime, 0.0f);
  return *this;
}

std::shared_ptr<const AnimationSet> AnimationSetBuilder::build() {
  // Works on a copy, so parameters declared below are added to the result and not to the builder's
  // own set.
  auto set = std::make_shared<AnimationSet>(set_);
  for (Clip& c : set->clips) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // A stable sort keeps events with equal times in the order they were added.
    std::stable_sort(c.events.begin(), c.events.end(), byTime);
    for (BoneTrack& t : c.tracks) {
      std::stable_sort(t.position.begin(), t.position.end(), byTime);
      std::stable_sort(t.rotation.begin(), t.rotation.end(), byTime);
    }
  }
  // Any-state transitions are tried before the others.
  std::stable_partition(transitions_.begin(), transitions_.end(),
                        [](const PendingTransition& p) { return p.from.empty(); });
  for (const PendingTransition& p : transitions_) {
    Transition t;
    t.from = p.from.empty() ? Transition::kAnyState : set->findState(p.from);
    t.to = set->findState(p.to);
    // kAnyState and a failed lookup are both -1, so the index alone cannot tell them apart; the
    // empty name does.
    if ((!p.from.empty() && t.from < 0) || t.to < 0) {
      log::error(str("transition \"", p.from.empty() ? "any" : p.from, "\" -> \"", p.to,
                     "\" names an unknown state; left out"));
      continue;
    }
    bool ok = true;
    for (const auto& [name, cond] : p.conditions) {
      Condition c = cond;
      const ParamType type = c.cmp == Cmp::Trigger ? ParamType::Trigger : ParamType::Float;
      c.param = set->findParameter(name);
      // An undeclared parameter is added with default 0, and later conditions on the same name
      // find it and must agree on its type.
      if (c.param < 0) {
        set->parameters.push_back({name, type, 0});
        c.param = static_cast<int>(set->parameters.size() - 1);
      } else if (set->parameters[c.param].type != type) {
        log::error(str("transition to \"", p.to, "\" tests \"", name, "\" as the wrong kind of parameter; left out"));
        // The loop goes on after a mismatch, so other wrong conditions of this transition are
        // logged too.
        ok = false;
      }
      t.conditions.push_back(c);
    }
    // Such a transition would have nothing to wait for.
    if (p.conditions.empty() && !p.hasExitTime) {
      log::error(str("transition to \"", p.to, "\" has no condition and no exit time; left out"));
      ok = false;
    }
    t.hasExitTime = p.hasExitTime;
    t.exitTime = p.exitTime;
    if (ok) set->transitions.push_back(std::move(t));
  }
  // Built last, because the lists hold indices into the finished transitions. With states Idle 0,
  // Throw 1, Dance3 2 and transitions any to Dance3, Idle to Throw, Throw to Idle, the lists are
  // {0, 1}, {0, 2} and {}: Dance3 is not re-entered from itself. Indices rise within a list, which
  // keeps the any-state ones in front.
  set->leaving.resize(set->states.size());
  for (int s = 0; s < static_cast<int>(set->states.size()); ++s)
    for (int i = 0; i < static_cast<int>(set->transitions.size()); ++i) {
      const Transition& t = set->transitions[static_cast<size_t>(i)];
      if (t.from == Transition::kAnyState ? t.to != s : t.from == s) set->leaving[static_cast<size_t>(s)].push_back(i);
    }
  // Without a name, or with an unknown one, defaultState stays 0, the first state added.
  if (!defaultState_.empty()) {
    const int d = set->findState(defaultState_);
    if (d < 0)
      log::error(str("default animation state \"", defaultState_, "\" is unknown"));
    else
      set->defaultState = d;
  }
  return set;
}

}  // namespace sky

#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

namespace {

// A step that jumps over more loops than this still fires each event this often, no more.
constexpr int kMaxLoopsPerStep = 64;

template <class V, class Mix>
V sample(const std::vector<Key<V>>& keys, float t, Mix mix) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key<V>& k) { return x < k.time; });
  const Key<V>& b = *it;
  const Key<V>& a = *(it - 1);
  const float span = b.time - a.time;
  return mix(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
}

Transform* findBelow(const Transform& t, std::string_view name) {
  for (Transform* c : t.children()) {
    if (c->gameObject().name() == name) return c;
    if (Transform* f = findBelow(*c, name)) return f;
  }
  return nullptr;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimationSet> set) { setAnimationSet(std::move(set)); }

Animator::~Animator() {
  // No bone may keep asking a gone animator for its pose.
  for (auto& b : bones_)
    if (Transform* t = b.get()) t->poseSettled(*this);
}

void Animator::setAnimationSet(std::shared_ptr<const AnimationSet> set) {
  settle();
  set_ = std::move(set);
  ++serial_;
  values_.clear();
  quiet_ = false;
  bones_.assign(set_ ? set_->bones.size() : 0, nullptr);
  boneLookedUp_.assign(bones_.size(), false);
  state_ = -1;
  if (!set_) return;
  for (const AnimParameter& p : set_->parameters) values_.push_back(p.type == ParamType::Float ? p.defaultValue : 0);
  if (!set_->states.empty()) enter(std::clamp(set_->defaultState, 0, static_cast<int>(set_->states.size()) - 1));
}

// ---------------------------------------------------------------- parameters

int Animator::param(std::string_view name, ParamType type) const {
  const int i = set_ ? set_->findParameter(name) : -1;
  if (i < 0 || set_->parameters[i].type != type) {
    log::error(str("animator of \"", gameObject().name(), "\" has no ",
                   type == ParamType::Float ? "float" : "trigger", " \"", name, "\""));
    return -1;
  }
  return i;
}

void Animator::setFloat(std::string_view name, float value) {
  if (const int i = param(name, ParamType::Float); i >= 0) setValue(i, value);
}

float Animator::getFloat(std::string_view name) const {
  const int i = param(name, ParamType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
  if (const int i = param(name, ParamType::Trigger); i >= 0) setValue(i, 1);
}

void Animator::resetTrigger(std::string_view name) {
  if (const int i = param(name, ParamType::Trigger); i >= 0) setValue(i, 0);
}

void Animator::setValue(int i, float value) {
  // The same value (as the conditions see it) keeps what the transitions were found to need.
  if (!(values_[i] == value)) quiet_ = false;
  values_[i] = value;
}

bool Animator::getTrigger(std::string_view name) const {
  const int i = param(name, ParamType::Trigger);
  return i >= 0 && values_[i] != 0;
}

// ---------------------------------------------------------------- states

bool Animator::play(std::string_view name) {
  const int s = set_ ? set_->findState(name) : -1;
  if (s < 0) {
    log::error(str("animator of \"", gameObject().name(), "\" has no state \"", name, "\""));
    return false;
  }
  enter(s);
  if (isActiveAndEnabled()) pose();
  return true;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return set_ && state_ >= 0 ? set_->states[state_].name : none;
}

float Animator::normalizedTime() const {
  if (!set_ || state_ < 0) return 0;
  const Clip& c = set_->clips[set_->states[state_].clip];
  return static_cast<float>(plays_) + time_ / c.length;
}

float Animator::stateTime() const {
  if (!set_ || state_ < 0) return 0;
  return static_cast<float>(plays_) * set_->clips[set_->states[state_].clip].length + time_;
}

void Animator::enter(int state) {
  settle();  // the pose of the state being left is owed at its own time
  state_ = state;
  time_ = 0;
  plays_ = 0;
  fresh_ = true;
  quiet_ = false;
  ++serial_;
  // A bone that was missing is looked for again once per state, in case it has been made since.
  for (size_t i = 0; i < bones_.size(); ++i)
    if (!bones_[i]) boneLookedUp_[i] = false;
}

bool Animator::holds(const Condition& c) const {
  const float v = values_[c.param];
  switch (c.cmp) {
    case Cmp::Trigger: return v != 0;
    case Cmp::Greater: return v > c.threshold;
    case Cmp::Less: return v < c.threshold;
    case Cmp::Equals: return std::abs(v - c.threshold) <= AnimationSet::kEqualsTolerance;
    case Cmp::NotEquals: return std::abs(v - c.threshold) > AnimationSet::kEqualsTolerance;
  }
  return false;
}

// Takes at most one transition per frame: the first whose conditions all hold. Most frames take
// none, and until a parameter changes or the state's play reaches the earliest exit time among the
// transitions whose conditions hold, none can be taken: those frames are not tried.
void Animator::transitions() {
  if (quiet_ && normalizedTime() < quietUntil_) return;
  float until = std::numeric_limits<float>::infinity();
  if (static_cast<size_t>(state_) < set_->leaving.size()) {
    for (const int i : set_->leaving[static_cast<size_t>(state_)])
      if (tryTransition(set_->transitions[static_cast<size_t>(i)], until)) return;
  } else {
    for (const Transition& t : set_->transitions) {
      if (t.from == Transition::kAnyState ? t.to == state_ : t.from != state_) continue;
      if (tryTransition(t, until)) return;
    }
  }
  quiet_ = true;
  quietUntil_ = until;
}

bool Animator::tryTransition(const Transition& t, float& until) {
  for (const Condition& c : t.conditions)
    if (!holds(c)) return false;
  if (t.hasExitTime) {
    const bool loop = set_->clips[set_->states[state_].clip].loop;
    const float at = loop ? t.exitTime : std::min(t.exitTime, 1.0f);
    if (normalizedTime() < at) {
      until = std::min(until, at);
      return false;
    }
  }
  for (const Condition& c : t.conditions)
    if (c.cmp == Cmp::Trigger) values_[c.param] = 0;
  enter(t.to);
  return true;
}

// ---------------------------------------------------------------- playing

void Animator::advance(float dt) {
  if (!set_ || state_ < 0 || !(dt >= 0)) return;
  transitions();
  const AnimState& st = set_->states[state_];
  const Clip& c = set_->clips[st.clip];
  const float from = time_;
  const float to = c.loop ? time_ + dt * st.speed : std::min(time_ + dt * st.speed, c.length);
  // A looping clip keeps its time within one play, so hours of idling lose no precision.
  const int wraps = c.loop ? static_cast<int>(std::floor(to / c.length)) : 0;
  time_ = c.loop ? to - static_cast<float>(wraps) * c.length : to;
  if (c.loop && (time_ < 0 || time_ >= c.length)) time_ = 0;
  plays_ += wraps;
  const bool fromStart = std::exchange(fresh_, false);
  pose();
  fireEvents(from, to, fromStart);
}

void Animator::checkLinks(std::vector<std::string>& problems) const {
  if (!set_) return;
  for (const Clip& clip : set_->clips)
    for (const ClipEvent& e : clip.events) {
      bool published = false;
      for (const auto& c : gameObject().components())
        if (const OpTable* ops = c->operations(); ops && ops->find(e.op)) published = true;
      if (!published)
        problems.push_back(str("animation event \"", e.op, "\" of clip \"", clip.name, "\" on \"", gameObject().name(),
                               "\": no behaviour there publishes an operation of that name"));
    }
}

// Every event whose time the play head crossed in (from, to] fires once, once per loop for a
// looping clip (times measured from the start of the current play); a state that has just begun
// also fires its events at time 0.
void Animator::fireEvents(float from, float to, bool fromStart) {
  const Clip& clip = set_->clips[set_->states[state_].clip];
  if (clip.events.empty()) return;
  const std::shared_ptr<const AnimationSet> keep = set_;  // an event may swap the set
  const unsigned serial = serial_;
  const int last = clip.loop ? std::min(static_cast<int>(std::floor(to / clip.length)), kMaxLoopsPerStep) : 0;
  for (int k = 0; k <= last; ++k) {
    for (const ClipEvent& e : clip.events) {
      const float at = static_cast<float>(k) * clip.length + e.time;
      const bool crossed = (at > from || (fromStart && at == from)) && at <= to;
      if (!crossed) continue;
      gameObject().sendMessage(e.op, e.arg);
      if (serial_ != serial || !isActiveAndEnabled()) return;  // the event changed state or stopped us
    }
  }
}

// Marks the bones: the pose at time_ is worked out when one of them is looked at. A pose still
// owed from the last step is dropped unworked when this one is of the same clip, as it sets the
// very same channels of the very same bones.
void Animator::pose() {
  const Clip& c = set_->clips[set_->states[state_].clip];
  // Still owed from the last step: every bone still waits on this animator (anything that reads
  // or writes one settles the whole pose), and the pose it will be given is the one at time_.
  if (owed_ == &c) return;
  settle();
  if (c.tracks.empty()) return;
  owed_ = &c;
  for (const BoneTrack& track : c.tracks)
    if (Transform* b = boneTransform(track.bone)) b->owePose(*this);
}

void Animator::settle() {
  const Clip* owed = std::exchange(owed_, nullptr);
  if (!owed) return;
  const Clip& c = *owed;
  const float t = time_;
  for (const BoneTrack& track : c.tracks) {
    Transform* b = bones_[track.bone].get();
    if (!b) continue;
    b->poseSettled(*this);
    if (!track.position.empty())
      b->setLocalPosition(sample(track.position, t, [](glm::vec3 a, glm::vec3 z, float u) { return a + (z - a) * u; }));
    if (!track.rotation.empty())
      b->setLocalRotation(sample(track.rotation, t, [](glm::quat a, glm::quat z, float u) { return glm::slerp(a, z, u); }));
  }
}

Transform* Animator::boneTransform(int bone) {
  if (Transform* t = bones_[bone].get()) return t;
  if (boneLookedUp_[bone]) return nullptr;
  boneLookedUp_[bone] = true;
  Transform* t = findBelow(transform(), set_->bones[bone]);
  if (!t) log::error(str("animator of \"", gameObject().name(), "\" finds no bone \"", set_->bones[bone], "\""));
  bones_[bone] = t;
  return t;
}

// ---------------------------------------------------------------- hooks

void Animator::awake() {
  if (auto* system = world().service<AnimatorSystem>())
    system->add(*this);
  else
    log::error(str("animator of \"", gameObject().name(), "\" has no animator system to run it"));
}

void Animator::onEnable() {
  if (restartOnEnable && wasDisabled_ && set_ && !set_->states.empty()) enter(set_->defaultState);
  wasDisabled_ = false;
}

void Animator::onDisable() { wasDisabled_ = true; }

void Animator::onDestroy() { settle(); }

// ---------------------------------------------------------------- the system

AnimatorSystem::AnimatorSystem(World& world) : world_(world) { world_.setService<AnimatorSystem>(this); }

AnimatorSystem::~AnimatorSystem() {
  if (world_.service<AnimatorSystem>() == this) world_.setService<AnimatorSystem>(nullptr);
}

void AnimatorSystem::add(Animator& a) { animators_.push_back(&a); }

void AnimatorSystem::update(float scaledDt) {
  const size_t n = animators_.size();  // animators made by an event start next frame
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled()) a->advance(scaledDt);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

int AnimatorSystem::count() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) {
    return static_cast<bool>(r);
  }));
}

}  // namespace sky

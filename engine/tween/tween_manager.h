// The tween engine: moves, rotates and scales transforms, runs value tweens with per-step
// callbacks and path tweens along polylines, all on scaled game time (Engine ticks it after the
// routines). Storage is pooled and reserved up front, callbacks live inline, so making and ending
// tweens allocates nothing in steady state.
//
//   auto& tw = engine.tweens();
//   tw.move(transform, target, 1.0f).ease(Ease::InOutSine).delay(1.5f);
//   tw.localMoveY(transform, y - 100, 1.0f).from();   // starts at y - 100, ends where it is now
//   tw.value(*this, 0.0f, 1.0f, 2.0f, [this](float v) { fill(v); }).onComplete([this] { done(); });
//   tw.path(disc, points, flightTime).ease(Ease::Linear);
//   tw.moveY(transform, y + h, d).loops(-1, LoopType::Yoyo);
//   tw.kill(transform);  // every tween of that object, none completes
//
// Targets are weak: a tween whose object (or owning component) is destroyed ends silently.
// "To" tweens read their start value when they begin, after their delay.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"

namespace sky {

class Component;
class GameObject;
class Transform;
class TweenManager;

enum class LoopType : unsigned char { Restart, Yoyo };

// Stale ids are harmless: every call on an ended tween or sequence does nothing.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const TweenId&) const = default;
};
struct SequenceId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const SequenceId&) const = default;
};

using TweenCallback = InlineFunction<void()>;

// Whose tween it is: an object (its transform) or one component. The tween ends with it, and
// kill(owner) finds it.
struct TweenOwner {
  TweenOwner(const GameObject& go);
  TweenOwner(const Transform& t);
  TweenOwner(const Component& c);
  Handle life;    // checked every step
  Handle object;  // the object it belongs to
};

// Settings of a tween just made; chain them. Calls on a tween that has ended do nothing.
class Tweener {
 public:
  Tweener(TweenManager* m, TweenId id) : m_(m), id_(id) {}
  Tweener& ease(Ease e);
  Tweener& delay(float seconds);
  // Plays `count` times in all (-1: without end); Yoyo runs every second play backwards.
  Tweener& loops(int count, LoopType type = LoopType::Restart);
  // Turns a transform tween (not a path) around: it starts at the given value, applied at once,
  // and ends at the value the target has now.
  Tweener& from();
  // Runs once after the last play; not when the tween is killed or loses its target.
  Tweener& onComplete(TweenCallback cb);
  TweenId id() const { return id_; }
  operator TweenId() const { return id_; }

 private:
  TweenManager* m_;
  TweenId id_;
};

// Steps played one after another: tweens (each waits, held, until its turn), pauses and calls.
class Sequence {
 public:
  static constexpr int kMaxSteps = 16;
  Sequence(TweenManager* m, SequenceId id) : m_(m), id_(id) {}
  Sequence& append(TweenId tween);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(TweenCallback cb);
  Sequence& onComplete(TweenCallback cb);
  SequenceId id() const { return id_; }
  operator SequenceId() const { return id_; }

 private:
  TweenManager* m_;
  SequenceId id_;
};

class TweenManager {
 public:
  static constexpr int kDefaultTweens = 1250;
  static constexpr int kDefaultSequences = 50;

  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Room for this many live tweens and sequences without allocating (growing past it still works).
  void reserve(int tweens, int sequences);
  void update(float scaledDt);

  // The easing of tweens that set none (OutQuad unless changed).
  Ease defaultEase() const { return defaultEase_; }
  void setDefaultEase(Ease e) { defaultEase_ = e; }

  // World position, one world coordinate, local position, one local coordinate.
  Tweener move(Transform& t, const glm::vec3& to, float duration);
  Tweener moveX(Transform& t, float to, float duration) { return moveAxis(t, 0, to, duration, false); }
  Tweener moveY(Transform& t, float to, float duration) { return moveAxis(t, 1, to, duration, false); }
  Tweener moveZ(Transform& t, float to, float duration) { return moveAxis(t, 2, to, duration, false); }
  Tweener localMove(Transform& t, const glm::vec3& to, float duration);
  Tweener localMoveX(Transform& t, float to, float duration) { return moveAxis(t, 0, to, duration, true); }
  Tweener localMoveY(Transform& t, float to, float duration) { return moveAxis(t, 1, to, duration, true); }
  Tweener localMoveZ(Transform& t, float to, float duration) { return moveAxis(t, 2, to, duration, true); }
  // World or local rotation, the shortest way round.
  Tweener rotate(Transform& t, const glm::quat& to, float duration);
  Tweener localRotate(Transform& t, const glm::quat& to, float duration);
  Tweener scale(Transform& t, const glm::vec3& to, float duration);  // local scale
  // World position from where the target is when the tween begins through every point, straight
  // segments at constant speed along the whole polyline (with linear easing); never turns the target.
  Tweener path(Transform& t, std::span<const glm::vec3> points, float duration);

  // Value tweens call onUpdate with the current value every step; the last step delivers `to`
  // exactly. With an owner they end when it is destroyed, so the callback may use it safely.
  template <class F>
  Tweener value(float from, float to, float duration, F&& onUpdate) {
    return makeValue(nullptr, from, to, duration, false, floatFn(std::forward<F>(onUpdate)));
  }
  template <class F>
  Tweener value(TweenOwner owner, float from, float to, float duration, F&& onUpdate) {
    return makeValue(&owner, from, to, duration, false, floatFn(std::forward<F>(onUpdate)));
  }
  // Whole numbers, rounded to the nearest.
  template <class F>
  Tweener valueInt(int from, int to, float duration, F&& onUpdate) {
    return makeValue(nullptr, from, to, duration, true, intFn(std::forward<F>(onUpdate)));
  }
  template <class F>
  Tweener valueInt(TweenOwner owner, int from, int to, float duration, F&& onUpdate) {
    return makeValue(&owner, from, to, duration, true, intFn(std::forward<F>(onUpdate)));
  }

  Sequence sequence();

  // Ends tweens without completing them (no completion callback, the target stays where it is).
  // An object (or its transform) loses every tween of it; a component the value tweens it owns.
  int kill(TweenOwner owner);
  bool kill(TweenId id);
  bool kill(SequenceId id);  // and the tweens still waiting in it
  bool isActive(TweenId id) const;
  bool isActive(SequenceId id) const;

  int activeCount() const { return live_; }
  int capacity() const { return static_cast<int>(chunks_.size()) * kChunk; }
  int sequenceCapacity() const { return static_cast<int>(seqs_.size()); }

 private:
  friend class Tweener;
  friend class Sequence;
  struct Slot;
  struct SeqSlot;
  struct PathBuffer;
  using ValueFn = InlineFunction<void(double)>;
  static constexpr int kChunk = 256;

  template <class F>
  static ValueFn floatFn(F&& f) {
    return [f = std::forward<F>(f)](double v) mutable { f(static_cast<float>(v)); };
  }
  template <class F>
  static ValueFn intFn(F&& f) {
    return [f = std::forward<F>(f)](double v) mutable { f(static_cast<int>(v)); };
  }

  Tweener moveAxis(Transform& t, int axis, float to, float duration, bool local);
  Tweener makeValue(const TweenOwner* owner, double from, double to, float duration, bool whole, ValueFn fn);
  uint32_t acquire(float duration);
  Slot& slot(uint32_t i) const;
  Slot* live(TweenId id) const;
  SeqSlot* live(SequenceId id) const;
  // Steps one tween; true when it has ended, with the time left past its end in `leftover`.
  bool advance(Slot& s, float dt, float& leftover);
  void begin(Slot& s);
  void apply(Slot& s, float eased);
  void retire(uint32_t i);
  void collect();
  void advanceSequence(SeqSlot& q, float dt);
  void retireSequence(SeqSlot& q);
  void grow(int tweens);
  void addPathBuffer();

  std::vector<std::unique_ptr<Slot[]>> chunks_;  // never move, so a running callback is safe
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // in creation order
  std::vector<std::unique_ptr<SeqSlot>> seqs_;
  std::vector<uint32_t> freeSeqs_;
  std::vector<uint32_t> activeSeqs_;
  std::vector<PathBuffer> paths_;
  std::vector<uint32_t> freePaths_;
  Ease defaultEase_ = Ease::OutQuad;
  int live_ = 0;
  bool updating_ = false;
  bool pendingRelease_ = false;
  bool grewPastReserve_ = false;
};

}  // namespace sky

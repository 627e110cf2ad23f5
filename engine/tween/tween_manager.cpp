/*
 * Runs tweens and sequences of tweens out of pooled slots, each named by an index and a
 * generation. Making a tween takes a free slot and lists it in active_; update() steps the tweens
 * that belong to no sequence, then the sequences, which step their own tweens one after another.
 * Ending or killing only marks a slot dead and makes its ids stale; collect() recycles it once no
 * walk is under way, so callbacks can make and kill tweens during update(). Set delay(), from()
 * and append() before the tween's first step, as they do nothing to one that has started.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace sky {

namespace {

enum class Kind : unsigned char { Move, MoveAxis, LocalMove, LocalMoveAxis, Rotate, LocalRotate, Scale, Path, Value };
// A slot goes from Free to Active in acquire() or sequence(), to Dead when it ends or is killed,
// and back to Free in collect().
enum class State : unsigned char { Free, Active, Dead };

constexpr uint32_t kNone = ~0u;
constexpr int kPathBuffers = 16;
constexpr int kPathPoints = 64;

glm::vec4 fromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Written so that e = 0 and e = 1 give a and b exactly.
template <class T, class E>
T mix(const T& a, const T& b, E e) {
  return a * (E(1) - e) + b * e;
}

float sanitizeDuration(float d) { return d > 0 ? d : 0.0f; }  // also maps NaN to 0

}  // namespace

// One pooled tween. Slots live in chunks that stay put when the pool grows, so a reference held
// across a callback remains valid even if that callback makes more tweens.
struct TweenManager::Slot {
  uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Move;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  bool started = false;
  bool startFixed = false;  // a from-tween: start and end are known at creation
  bool hasOwner = false;
  bool whole = false;       // an integer value tween
  unsigned char axis = 0;
  int loops = 1;            // plays in all, -1 without end
  int cycle = 0;            // the play under way (parity only, for endless loops)
  uint32_t sequence = kNone;
  uint32_t path = kNone;
  float time = 0;           // within the current play; negative while the delay runs
  float duration = 0;
  Handle life, object;
  Transform* target = nullptr;
  glm::vec4 start{0.0f}, end{0.0f};  // vectors and rotations
  double a = 0, b = 0;               // single coordinates and values
  ValueFn onUpdate;
  TweenCallback onComplete;
};

struct TweenManager::SeqSlot {
  enum class Step : unsigned char { Tween, Interval, Call };
  struct Entry {
    Step step = Step::Interval;
    TweenId tween;
    float seconds = 0;
    TweenCallback call;
  };
  uint32_t generation = 1;
  State state = State::Free;
  int count = 0;
  int current = 0;
  float time = 0;  // into the current interval
  Entry steps[Sequence::kMaxSteps];
  TweenCallback onComplete;
};

struct TweenManager::PathBuffer {
  std::vector<glm::vec3> points;  // the start first
  std::vector<float> distance;    // along the polyline to each point
};

// ---------------------------------------------------------------- owners and settings

TweenOwner::TweenOwner(const GameObject& go) : life(go.handle()), object(go.handle()) {}
TweenOwner::TweenOwner(const Transform& t) : life(t.handle()), object(t.handle()) {}
TweenOwner::TweenOwner(const Component& c) : life(c.handle()), object(c.gameObject().handle()) {}

// A stale id makes this and the other setters do nothing, so a chain on a finished tween has no
// effect.
Tweener& Tweener::ease(Ease e) {
  if (auto* s = m_->live(id_)) s->ease = e;
  return *this;
}

Tweener& Tweener::delay(float seconds) {
  // The delay is kept as negative time: delay(0.5) sets -0.5, and a step of 0.75 then brings it to
  // 0.25, which already counts as progress. A negative or NaN delay becomes 0.
  if (auto* s = m_->live(id_); s && !s->started) s->time = -(seconds > 0 ? seconds : 0.0f);
  return *this;
}

Tweener& Tweener::loops(int count, LoopType type) {
  if (auto* s = m_->live(id_)) {
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
  }
  return *this;
}

Tweener& Tweener::from() {
  auto* s = m_->live(id_);
  if (!s || s->started || s->startFixed || s->kind == Kind::Path || s->kind == Kind::Value) return *this;
  // The value given at creation becomes the start; the target's present value becomes the end.
  const glm::vec4 given = s->end;
  const double givenA = s->b;
  // begin() reads the target's present value into the start fields, from where it moves to the end
  // side below.
  m_->begin(*s);
  s->end = s->start;
  s->b = s->a;
  s->start = given;
  s->a = givenA;
  // With the start fixed, the later begin() will not read the target again; clearing started keeps
  // delay() and append() usable.
  s->startFixed = true;
  s->started = false;
  // The target jumps to the start value now, even when a delay is still to run.
  m_->apply(*s, 0.0f);
  return *this;
}

Tweener& Tweener::onComplete(TweenCallback cb) {
  if (auto* s = m_->live(id_)) s->onComplete = std::move(cb);
  return *this;
}

// ---------------------------------------------------------------- sequences

Sequence& Sequence::append(TweenId tween) {
  auto* q = m_->live(id_);
  auto* s = m_->live(tween);
  if (!q || !s) return *this;
  // A tween can join only one sequence, and only before its first step; a refused one carries on
  // as it was.
  if (q->count == kMaxSteps || s->sequence != kNone || s->started) {
    log::error(q->count == kMaxSteps ? "tween sequence is full" : "tween is already playing or in a sequence");
    return *this;
  }
  // From here update() skips the tween and only advanceSequence() steps it.
  s->sequence = id_.index;
  auto& e = q->steps[q->count++];
  e.step = TweenManager::SeqSlot::Step::Tween;
  e.tween = tween;
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  auto* q = m_->live(id_);
  if (!q) return *this;
  if (q->count == kMaxSteps) {
    log::error("tween sequence is full");
    return *this;
  }
  auto& e = q->steps[q->count++];
  e.step = TweenManager::SeqSlot::Step::Interval;
  e.seconds = sanitizeDuration(seconds);
  return *this;
}

Sequence& Sequence::appendCallback(TweenCallback cb) {
  auto* q = m_->live(id_);
  if (!q) return *this;
  if (q->count == kMaxSteps) {
    log::error("tween sequence is full");
    return *this;
  }
  auto& e = q->steps[q->count++];
  e.step = TweenManager::SeqSlot::Step::Call;
  e.call = std::move(cb);
  return *this;
}

Sequence& Sequence::onComplete(TweenCallback cb) {
  if (auto* q = m_->live(id_)) q->onComplete = std::move(cb);
  return *this;
}

// ---------------------------------------------------------------- storage

TweenManager::Slot& TweenManager::slot(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }

TweenManager::TweenManager() { reserve(kDefaultTweens, kDefaultSequences); }
TweenManager::~TweenManager() = default;

void TweenManager::reserve(int tweens, int sequences) {
  if (tweens > capacity()) grow(tweens);
  while (static_cast<int>(seqs_.size()) < sequences) {
    freeSeqs_.push_back(static_cast<uint32_t>(seqs_.size()));
    seqs_.push_back(std::make_unique<SeqSlot>());
  }
  activeSeqs_.reserve(seqs_.size());
  while (static_cast<int>(paths_.size()) < kPathBuffers) addPathBuffer();
}

// Every buffer holds a typical flight path, so recycling them in any order allocates nothing.
void TweenManager::addPathBuffer() {
  PathBuffer& p = paths_.emplace_back();
  p.points.reserve(kPathPoints);
  p.distance.reserve(kPathPoints);
  freePaths_.push_back(static_cast<uint32_t>(paths_.size() - 1));
}

void TweenManager::grow(int tweens) {
  const int chunks = (tweens + kChunk - 1) / kChunk;
  free_.reserve(static_cast<size_t>(chunks) * kChunk);
  active_.reserve(static_cast<size_t>(chunks) * kChunk);
  while (static_cast<int>(chunks_.size()) < chunks) {
    const auto base = static_cast<uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    // Handed out lowest index first.
    for (int i = kChunk - 1; i >= 0; --i) free_.push_back(base + static_cast<uint32_t>(i));
  }
}

uint32_t TweenManager::acquire(float duration) {
  if (free_.empty()) {
    if (!grewPastReserve_) log::info(str("more than ", capacity(), " tweens at once; reserving more"));
    grewPastReserve_ = true;
    grow(capacity() + kChunk);
  }
  const uint32_t i = free_.back();
  free_.pop_back();
  Slot& s = slot(i);
  // The generation has to outlive the reset, or an id from the slot's earlier use could match
  // again.
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.state = State::Active;
  s.ease = defaultEase_;
  s.duration = sanitizeDuration(duration);
  active_.push_back(i);
  ++live_;
  return i;
}

// Null for an index out of range, a slot that is not active, or one whose generation has moved on;
// callers treat all three as a finished tween.
TweenManager::Slot* TweenManager::live(TweenId id) const {
  if (id.index >= static_cast<uint32_t>(capacity())) return nullptr;
  Slot& s = slot(id.index);
  return s.state == State::Active && s.generation == id.generation ? &s : nullptr;
}

TweenManager::SeqSlot* TweenManager::live(SequenceId id) const {
  if (id.index >= seqs_.size()) return nullptr;
  auto& q = const_cast<SeqSlot&>(*seqs_[id.index]);
  return q.state == State::Active && q.generation == id.generation ? &q : nullptr;
}

bool TweenManager::isActive(TweenId id) const { return live(id) != nullptr; }
bool TweenManager::isActive(SequenceId id) const { return live(id) != nullptr; }

// Ends a tween now. Its storage is recycled by collect(), after any update walk, since a callback
// may be running from it.
void TweenManager::retire(uint32_t i) {
  Slot& s = slot(i);
  if (s.state != State::Active) return;
  s.state = State::Dead;
  ++s.generation;
  --live_;
  pendingRelease_ = true;
}

void TweenManager::collect() {
  // During update() the lists are being walked by index and a dead slot's callback may still be
  // running, so the release waits for the call at the end of update().
  if (!pendingRelease_ || updating_) return;
  pendingRelease_ = false;
  size_t w = 0;
  // Compacts in place and keeps the order: with slots 4, 7 and 9 listed and 7 dead, 9 moves to
  // second place and the list shrinks to two.
  for (const uint32_t i : active_) {
    Slot& s = slot(i);
    if (s.state != State::Dead) {
      active_[w++] = i;
      continue;
    }
    s.onUpdate.reset();
    s.onComplete.reset();
    if (s.path != kNone) freePaths_.push_back(s.path);
    s.path = kNone;
    s.state = State::Free;
    free_.push_back(i);
  }
  active_.resize(w);
  std::erase_if(activeSeqs_, [&](uint32_t i) {
    SeqSlot& q = *seqs_[i];
    if (q.state != State::Dead) return false;
    q.state = State::Free;
    q.onComplete.reset();
    for (auto& e : q.steps) e.call.reset();
    freeSeqs_.push_back(i);
    return true;
  });
}

// ---------------------------------------------------------------- making tweens

Tweener TweenManager::move(Transform& t, const glm::vec3& to, float duration) {
  const uint32_t i = acquire(duration);
  Slot& s = slot(i);
  s.kind = Kind::Move;
  s.hasOwner = true;
  s.life = s.object = t.handle();
  s.target = &t;
  s.end = glm::vec4(to, 0.0f);
  return {this, {i, s.generation}};
}

Tweener TweenManager::localMove(Transform& t, const glm::vec3& to, float duration) {
  Tweener tw = move(t, to, duration);
  slot(tw.id().index).kind = Kind::LocalMove;
  return tw;
}

// Only the chosen coordinate is changed on each step, so tweens on different axes of one transform
// can run together. axis indexes a vec3 and must be 0 to 2.
Tweener TweenManager::moveAxis(Transform& t, int axis, float to, float duration, bool local) {
  Tweener tw = move(t, glm::vec3(0.0f), duration);
  Slot& s = slot(tw.id().index);
  s.kind = local ? Kind::LocalMoveAxis : Kind::MoveAxis;
  s.axis = static_cast<unsigned char>(axis);
  s.b = to;
  return tw;
}

Tweener TweenManager::rotate(Transform& t, const glm::quat& to, float duration) {
  Tweener tw = move(t, glm::vec3(0.0f), duration);
  Slot& s = slot(tw.id().index);
  s.kind = Kind::Rotate;
  // slerp needs unit quaternions, so the target rotation is normalised here once.
  s.end = fromQuat(glm::normalize(to));
  return tw;
}

Tweener TweenManager::localRotate(Transform& t, const glm::quat& to, float duration) {
  Tweener tw = rotate(t, to, duration);
  slot(tw.id().index).kind = Kind::LocalRotate;
  return tw;
}

Tweener TweenManager::scale(Transform& t, const glm::vec3& to, float duration) {
  Tweener tw = move(t, to, duration);
  slot(tw.id().index).kind = Kind::Scale;
  return tw;
}

// The points are copied into a recycled buffer, so the caller's span need not outlive the call.
// With no points the path holds just its start, and the target stays there.
Tweener TweenManager::path(Transform& t, std::span<const glm::vec3> points, float duration) {
  Tweener tw = move(t, glm::vec3(0.0f), duration);
  Slot& s = slot(tw.id().index);
  s.kind = Kind::Path;
  if (freePaths_.empty()) addPathBuffer();
  s.path = freePaths_.back();
  freePaths_.pop_back();
  PathBuffer& p = paths_[s.path];
  p.points.clear();
  p.points.push_back(glm::vec3(0.0f));  // the start, read when the tween begins
  p.points.insert(p.points.end(), points.begin(), points.end());
  return tw;
}

Tweener TweenManager::makeValue(const TweenOwner* owner, double from, double to, float duration, bool whole,
                                ValueFn fn) {
  const uint32_t i = acquire(duration);
  Slot& s = slot(i);
  s.kind = Kind::Value;
  s.startFixed = true;
  s.whole = whole;
  s.a = from;
  s.b = to;
  s.onUpdate = std::move(fn);
  // Without an owner the tween is out of reach of kill(TweenOwner); it runs until it completes or
  // is killed by id or with its sequence.
  if (owner) {
    s.hasOwner = true;
    s.life = owner->life;
    s.object = owner->object;
  }
  return {this, {i, s.generation}};
}

Sequence TweenManager::sequence() {
  if (freeSeqs_.empty()) {
    log::info(str("more than ", seqs_.size(), " tween sequences at once; reserving more"));
    reserve(capacity(), static_cast<int>(seqs_.size()) + 8);
  }
  const uint32_t i = freeSeqs_.back();
  freeSeqs_.pop_back();
  SeqSlot& q = *seqs_[i];
  q.state = State::Active;
  q.count = q.current = 0;
  q.time = 0;
  activeSeqs_.push_back(i);
  return {this, {i, q.generation}};
}

// ---------------------------------------------------------------- killing

int TweenManager::kill(TweenOwner owner) {
  // Equal handles mean the owner is a game object or a transform, so tweens owned by its
  // components go too; for a component only its own do.
  const bool wholeObject = owner.life == owner.object;
  int killed = 0;
  for (const uint32_t i : active_) {
    Slot& s = slot(i);
    if (s.state != State::Active || !s.hasOwner) continue;
    if (wholeObject ? s.object == owner.object : s.life == owner.life) {
      retire(i);
      ++killed;
    }
  }
  collect();
  return killed;
}

bool TweenManager::kill(TweenId id) {
  if (!live(id)) return false;
  retire(id.index);
  collect();
  return true;
}

bool TweenManager::kill(SequenceId id) {
  SeqSlot* q = live(id);
  if (!q) return false;
  // Steps before current have already ended. Tweens from current on must go as well, since
  // update() skips those that belong to a sequence and nothing would step them. No onComplete
  // runs.
  for (int k = q->current; k < q->count; ++k)
    if (q->steps[k].step == SeqSlot::Step::Tween && live(q->steps[k].tween)) retire(q->steps[k].tween.index);
  retireSequence(*q);
  collect();
  return true;
}

void TweenManager::retireSequence(SeqSlot& q) {
  if (q.state != State::Active) return;
  q.state = State::Dead;
  ++q.generation;
  pendingRelease_ = true;
}

// ---------------------------------------------------------------- stepping

void TweenManager::begin(Slot& s) {
  // The start is read at the first step past the delay, not at creation, so a tween picks up
  // wherever earlier ones left its target.
  s.started = true;
  if (s.startFixed) return;
  Transform& t = *s.target;
  switch (s.kind) {
    case Kind::Move: s.start = glm::vec4(t.position(), 0.0f); break;
    case Kind::LocalMove: s.start = glm::vec4(t.localPosition(), 0.0f); break;
    case Kind::MoveAxis: s.a = t.position()[s.axis]; break;
    case Kind::LocalMoveAxis: s.a = t.localPosition()[s.axis]; break;
    case Kind::Rotate: s.start = fromQuat(t.rotation()); break;
    case Kind::LocalRotate: s.start = fromQuat(t.localRotation()); break;
    case Kind::Scale: s.start = glm::vec4(t.localScale(), 0.0f); break;
    case Kind::Path: {
      // Running lengths let apply() cover uneven segments at an even pace: points (0,0,0), (3,0,0)
      // and (3,0,4) give distances 0, 3 and 7.
      PathBuffer& p = paths_[s.path];
      p.points[0] = t.position();
      p.distance.resize(p.points.size());
      p.distance[0] = 0;
      for (size_t k = 1; k < p.points.size(); ++k)
        p.distance[k] = p.distance[k - 1] + glm::length(p.points[k] - p.points[k - 1]);
      break;
    }
    case Kind::Value: break;
  }
}

void TweenManager::apply(Slot& s, float e) {
  if (s.kind == Kind::Value) {
    double v = mix(s.a, s.b, static_cast<double>(e));
    if (s.whole) v = std::round(v);
    if (s.onUpdate) s.onUpdate(v);
    return;
  }
  Transform& t = *s.target;
  switch (s.kind) {
    case Kind::Move: t.setPosition(glm::vec3(mix(s.start, s.end, e))); break;
    case Kind::LocalMove: t.setLocalPosition(glm::vec3(mix(s.start, s.end, e))); break;
    case Kind::MoveAxis: {
      glm::vec3 p = t.position();
      p[s.axis] = static_cast<float>(mix(s.a, s.b, static_cast<double>(e)));
      t.setPosition(p);
      break;
    }
    case Kind::LocalMoveAxis: {
      glm::vec3 p = t.localPosition();
      p[s.axis] = static_cast<float>(mix(s.a, s.b, static_cast<double>(e)));
      t.setLocalPosition(p);
      break;
    }
    case Kind::Rotate: t.setRotation(glm::slerp(toQuat(s.start), toQuat(s.end), e)); break;
    case Kind::LocalRotate: t.setLocalRotation(glm::slerp(toQuat(s.start), toQuat(s.end), e)); break;
    case Kind::Scale: t.setLocalScale(glm::vec3(mix(s.start, s.end, e))); break;
    case Kind::Path: {
      const PathBuffer& p = paths_[s.path];
      const float total = p.distance.back();
      if (e >= 1.0f || total <= 0.0f) {
        t.setPosition(e >= 1.0f ? p.points.back() : p.points.front());
        break;
      }
      const float d = std::max(e, 0.0f) * total;
      // Finds the segment that holds d. With distances 0, 3 and 7 and e = 0.5, d is 3.5, k is 2
      // and u is 0.125, an eighth of the way along the second segment.
      const size_t k = std::max<size_t>(
          1, static_cast<size_t>(std::upper_bound(p.distance.begin(), p.distance.end(), d) - p.distance.begin()));
      const float len = p.distance[k] - p.distance[k - 1];
      const float u = len > 0 ? (d - p.distance[k - 1]) / len : 1.0f;
      t.setPosition(mix(p.points[k - 1], p.points[k], u));
      break;
    }
    case Kind::Value: break;
  }
}

// Steps one tween and returns true once it has ended; the caller then retires it. leftover is the
// time beyond its end, which a sequence hands to its next step.
bool TweenManager::advance(Slot& s, float dt, float& leftover) {
  leftover = 0;
  // No value is applied and onComplete does not run; a sequence goes on to its next step with no
  // time left.
  if (s.hasOwner && !s.life.alive()) return true;  // the target is gone: end quietly
  s.time += dt;
  if (s.time < 0) return false;  // still waiting out the delay
  if (!s.started) begin(s);

  bool done = false;
  float local;  // 0..1 through the current play
  if (s.duration <= 0) {
    done = true;  // a zero-length tween lands on its end at once, loops or not
    leftover = s.time;
    // Cycle 0 plays forwards, which keeps a yoyo tween from landing on its start.
    s.cycle = 0;
    local = 1.0f;
  } else if (s.time >= s.duration) {
    // Counts the plays one long step covers. With duration 0.5 and 5 loops at cycle 0, a time of
    // 1.25 gives 2 plays: cycle becomes 2, time 0.25 and local 0.5.
    const double plays = std::floor(static_cast<double>(s.time) / s.duration);
    const int remaining = s.loops < 0 ? -1 : s.loops - s.cycle;
    if (remaining >= 0 && plays >= remaining) {
      // With 3 loops of 0.5 at cycle 0 and a time of 1.75, all 3 remaining plays are used up and
      // 0.25 is left over.
      done = true;
      leftover = s.time - static_cast<float>(remaining) * s.duration;
      // The last play's parity decides the resting place: a yoyo of 2 loops ends on cycle 1, which
      // runs backwards, so it finishes at its start.
      s.cycle = s.loops - 1;
      local = 1.0f;
    } else {
      // Endless loops keep only the parity of the play count, so a long run loses no precision.
      s.cycle = s.loops < 0 ? static_cast<int>((s.cycle + static_cast<int64_t>(std::fmod(plays, 2.0))) % 2)
                            : s.cycle + static_cast<int>(plays);
      s.time -= static_cast<float>(plays) * s.duration;
      s.time = std::clamp(s.time, 0.0f, s.duration);  // rounding at the boundary
      local = s.time / s.duration;
    }
  } else {
    local = s.time / s.duration;
  }
  const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
  apply(s, ease(s.ease, backwards ? 1.0f - local : local));
  if (s.state != State::Active) return true;  // its step callback killed it
  // The tween is still active inside its onComplete, so its id remains valid there; the caller
  // retires it afterwards.
  if (done && s.onComplete) s.onComplete();
  return done;
}

// Passes the time one step leaves over to the next, so short steps lose no time to frame
// boundaries. An interval of 0.25 given 0.75 leaves 0.5 for the tween after it in the same frame.
void TweenManager::advanceSequence(SeqSlot& q, float dt) {
  float left = dt;
  while (q.state == State::Active && q.current < q.count) {
    auto& e = q.steps[q.current];
    if (e.step == SeqSlot::Step::Tween) {
      Slot* s = live(e.tween);
      if (s) {
        float leftover;
        if (!advance(*s, left, leftover)) return;
        retire(e.tween.index);
        left = leftover;
      }
      ++q.current;
    } else if (e.step == SeqSlot::Step::Interval) {
      q.time += left;
      if (q.time < e.seconds) return;
      left = q.time - e.seconds;
      q.time = 0;
      ++q.current;
    } else {
      ++q.current;
      if (e.call) e.call();
    }
  }
  // A callback may have killed the sequence, in which case its onComplete must not run.
  if (q.state != State::Active) return;
  if (q.onComplete) q.onComplete();
  retireSequence(q);
}

void TweenManager::update(float scaledDt) {
  // The negated test also catches NaN, which would otherwise stick in the time of each tween it
  // reached.
  if (!(scaledDt >= 0)) scaledDt = 0;
  updating_ = true;
  const size_t n = active_.size();  // tweens made during this walk start next frame
  // Indexed rather than iterated, since a callback that makes a tween may reallocate active_.
  for (size_t k = 0; k < n; ++k) {
    const uint32_t i = active_[k];
    Slot& s = slot(i);
    if (s.state != State::Active || s.sequence != kNone) continue;
    float leftover;
    if (advance(s, scaledDt, leftover)) retire(i);
  }
  // Read after the tween walk, so a sequence made by a tween's callback takes its first step in
  // this same frame; one made by a sequence's callback waits for the next.
  const size_t m = activeSeqs_.size();
  for (size_t k = 0; k < m; ++k) {
    SeqSlot& q = *seqs_[activeSeqs_[k]];
    if (q.state == State::Active) advanceSequence(q, scaledDt);
  }
  updating_ = false;
  collect();
}

}  // namespace sky

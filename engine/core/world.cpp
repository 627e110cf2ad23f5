/*
 * Runs the life of scene objects: creation, awake and enable hooks, starts, updates, delayed
 * calls, routines, scene changes and destruction. A new object waits in awaiting_ until flushNew
 * activates its components; that queues its behaviours for runStarts, after which runUpdates
 * reaches them. Destruction has two steps: destroy only marks a subtree, and runEndOfFrame ends
 * and frees it before building a pending scene. Hooks may create, mark or schedule while a phase
 * runs, so the loops tend to swap a list out first or walk it by index. The objects belong to
 * objects_; the work lists hold Refs, which read null once their target is gone.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/log/log.h"

namespace sky {

World::World() = default;

World::~World() { clearObjects(); }

void World::clearObjects() {
  // Routines first (their frames may hold references into objects). Then every object ends through
  // its hooks (onDisable, onDestroy), as at the end of a frame, including those marked for
  // destruction whose hooks have not run yet; a hook that makes or marks objects only adds to the
  // round. Last the objects are freed, children before parents so that no transform outlives the
  // object it points at.
  for (auto& r : routines_) r.handle.destroy();
  routines_.clear();
  // Each pass ends the top-level objects whose hooks have not run, children included. Only a pass
  // that finds none leaves ended true, so objects made by a hook get a pass of their own.
  for (bool ended = false; !ended;) {
    ended = true;
    std::vector<Ref<GameObject>> tops;
    for (auto& o : objects_)
      if (!o->transform().parent() && !o->hooksEnded_) tops.push_back(o.get());
    for (auto& top : tops)
      if (GameObject* go = top.get(); go && !go->hooksEnded_) {
        destroyNow(*go);
        ended = false;
      }
  }
  for (auto& r : routines_) r.handle.destroy();  // started by a hook
  routines_.clear();
  invocations_.clear();
  destroyQueued_ = false;
  for (auto& o : objects_) o->destroyPending_ = true;
  while (!objects_.empty()) {
    GameObject* leaf = nullptr;
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
      if ((*it)->transform().childCount() == 0) {
        leaf = it->get();
        break;
      }
    // With no childless object left the loop could make no progress, so it stops.
    if (!leaf) break;
    if (Transform* p = leaf->transform().parent()) {
      auto& c = p->children_;
      c.erase(std::remove(c.begin(), c.end(), &leaf->transform()), c.end());
    }
    objects_.erase(std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == leaf; }));
  }
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
  // Held by unique_ptr, so the returned reference stays valid while objects_ grows.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  if (parent) {
    // Linked directly rather than through setParent, so the local pose stays as constructed and
    // now counts from the parent.
    go.transform_.parent_ = parent;
    parent->children_.push_back(&go.transform_);
    go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  awaiting_.push_back(&go);
  return go;
}

// Numbers behaviours in the order they are attached, which later fixes their update order. A
// component added to an object already flushed is activated on the spot; on a new object it waits
// for flushNew, when the builder has finished.
void World::componentAttached(Component& c) {
  if (c.isBehaviour()) {
    c.order_ = behaviourCount_++;
    behaviours_.push_back(&c);
  }
  GameObject& go = c.gameObject();
  if (!go.awaitingAwake_ && go.activeInHierarchy_ && !go.destroyPending_) activate(c);
}

void World::activate(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call, so a hook that leads back here does not run awake twice; enableCalled_
    // works the same way.
    c.awoken_ = true;
    c.awake();
  }
  // Tested after awake, which may itself have disabled the component or hidden the object.
  if (c.enabled_ && !c.enableCalled_ && c.gameObject().activeInHierarchy_) {
    c.enableCalled_ = true;
    c.onEnable();
  }
  // May queue the same behaviour more than once, or one that is disabled; runStarts sorts both
  // out.
  if (c.isBehaviour() && !c.started_) startQueue_.push_back(&c);
}

void World::deactivate(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.onDisable();
  }
  // A hidden object's routines stop, as they do on a phone when a screen is switched off.
  if (!c.gameObject().activeInHierarchy_) stopRoutines(c);
}

void World::flushNew() {
  // An awake may create further objects, which land in the emptied awaiting_ and are taken by the
  // next round.
  while (!awaiting_.empty()) {
    std::vector<Ref<GameObject>> batch;
    batch.swap(awaiting_);
    for (auto& ref : batch) {
      GameObject* go = ref.get();
      if (!go || !go->awaitingAwake_) continue;
      go->awaitingAwake_ = false;
      if (!go->activeInHierarchy_ || go->destroyPending_) continue;
      // The size is read each time because awake may attach components. Activating one twice
      // repeats no hook.
      for (size_t i = 0; i < go->components_.size(); ++i) activate(*go->components_[i]);
    }
  }
}

// Null and already marked objects are ignored. No hook runs and nothing is freed here, so callers
// may go on using the object until the end of the frame.
void World::destroy(GameObject* go) {
  if (!go || go->destroyPending_) return;
  go->destroyPending_ = true;
  destroyQueued_ = true;
  for (Transform* c : go->transform().children()) destroy(&c->gameObject());
}

void World::destroyNow(GameObject& go) {
  if (go.hooksEnded_) return;
  go.hooksEnded_ = true;
  // A copy, because each child takes itself out of the parent's list as it ends. Children end
  // before their parent's own components do.
  const std::vector<Transform*> children = go.transform().children();
  for (Transform* c : children) destroyNow(c->gameObject());
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    // Set after onDestroy; the two calls below also clear whatever the last hooks scheduled or
    // started.
    c.destroyed_ = true;
    cancelScheduled(c);
    stopRoutines(c);
  }
  go.transform().setParent(nullptr, false);
  // Needed for a child reached only through its parent and not marked itself: the erase in
  // runEndOfFrame goes by this flag.
  go.destroyPending_ = true;
}

GameObject* World::findWithTag(std::string_view tag) const {
  // objects_ keeps creation order, so among several matches the oldest is returned.
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

GameObject* World::find(std::string_view name, bool includeInactive) const {
  for (auto& o : objects_)
    if (!o->destroyPending_ && (includeInactive || o->activeInHierarchy_) && o->name_ == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyPending_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- scenes and templates

void World::registerScene(std::string name, SceneBuilder build) {
  // Registering a name again replaces its builder but keeps its build index: after A, B, A the
  // order is still A, B.
  if (!scenes_.count(name)) sceneOrder_.push_back(name);
  scenes_[std::move(name)] = std::move(build);
}

void World::loadScene(std::string_view name) {
  if (!scenes_.count(std::string(name))) {
    log::error(str("scene \"", name, "\" is not registered"));
    return;
  }
  // Only noted here; runEndOfFrame does the load. A later request in the same frame replaces this
  // one.
  pendingScene_ = std::string(name);
}

void World::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneOrder_.size())) {
    log::error(str("no scene at build index ", buildIndex));
    return;
  }
  pendingScene_ = sceneOrder_[static_cast<size_t>(buildIndex)];
}

void World::loadSceneNow(std::string_view name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::error(str("scene \"", name, "\" is not registered"));
    return;
  }
  // keepOnLoad counts on roots only; a child goes or stays with its root.
  for (GameObject* r : roots())
    if (!r->keepOnLoad) destroy(r);
  // Ends and frees the old objects before the builder makes new ones.
  runEndOfFrame();
  activeScene_ = it->first;
  ui_.setSelected(nullptr);
  it->second(*this);
  flushNew();
  checkLinks();
}

void World::checkLinks(const GameObject* root, bool declared) {
  std::vector<std::string> found;
  if (declared)
    for (const OpLinkBase* link : OpLinkBase::all())
      if (std::string p = link->problem(); !p.empty()) found.push_back(std::move(p));
  // A lambda cannot name itself, so it is handed itself as self in order to recurse.
  auto walk = [&found](const GameObject& go, auto& self) -> void {
    for (const auto& c : go.components()) c->checkLinks(found);
    for (const Transform* child : go.transform().children()) self(child->gameObject(), self);
  };
  if (root) {
    walk(*root, walk);
  } else {
    // objects_ lists children as well as roots, so no walk down the hierarchy is needed.
    for (const auto& o : objects_)
      if (!o->destroyPending_)
        for (const auto& c : o->components()) c->checkLinks(found);
  }
  for (std::string& p : found) {
    // linkProblems_ doubles as the record of what was logged, so a template instantiated many
    // times reports a broken link once.
    if (std::find(linkProblems_.begin(), linkProblems_.end(), p) != linkProblems_.end()) continue;
    log::error(p);
    linkProblems_.push_back(std::move(p));
  }
}

void World::registerTemplate(std::string name, TemplateBuilder build) { templates_[std::move(name)] = std::move(build); }

bool World::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* World::instantiate(std::string_view name, Transform* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    log::error(str("template \"", name, "\" is not in the resources"));
    return nullptr;
  }
  GameObject& root = it->second(*this);
  if (parent) root.transform().setParent(parent, false);
  // Comes after the parent is set, so awake sees it. This flushes every waiting object, including
  // those a scene builder made before calling instantiate.
  flushNew();
  checkLinks(&root, /*declared=*/false);
  return &root;
}

GameObject* World::instantiate(std::string_view name, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    log::error(str("template \"", name, "\" is not in the resources"));
    return nullptr;
  }
  GameObject& root = it->second(*this);
  if (parent) root.transform().setParent(parent, false);
  // World values, so they must follow setParent, which would otherwise carry the object along with
  // the new parent.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  flushNew();
  checkLinks(&root, /*declared=*/false);
  return &root;
}

// ---------------------------------------------------------------- operations, delayed calls

bool World::callOperation(Component& target, std::string_view op, const OpArg& arg) {
  const OpTable* ops = target.operations();
  const Op* o = ops ? ops->find(op) : nullptr;
  if (!o) {
    log::error(str("no operation \"", op, "\" on ", target.typeName(), " of \"", target.gameObject().name(), "\""));
    return false;
  }
  o->call(target, arg);
  return true;
}

void World::schedule(Component& target, std::string_view op, double delay, const OpArg& arg) {
  // Uses scaled time: at time 10 a delay of 2 is due at 12, and a negative delay counts as 0.
  invocations_.push_back({&target, std::string(op), arg, time_.time + std::max(0.0, delay), invocationSeq_++});
}

void World::cancelScheduled(const Component& target) {
  std::erase_if(invocations_, [&](const Invocation& i) { return i.target.get() == &target; });
}

void World::cancelScheduled(const Component& target, std::string_view op) {
  std::erase_if(invocations_, [&](const Invocation& i) { return i.target.get() == &target && i.op == op; });
}

bool World::isScheduled(const Component& target, std::string_view op) const {
  return std::any_of(invocations_.begin(), invocations_.end(),
                     [&](const Invocation& i) { return i.target.get() == &target && i.op == op; });
}

void World::runScheduled() {
  // Delayed calls due by now, earliest first; calls scheduled while these run wait for a later frame.
  constexpr double kEpsilon = 1e-6;
  // The small margin lets a call run in its intended frame when summed steps fall just short of
  // the due time.
  const double now = time_.time + kEpsilon;
  const uint64_t seqLimit = invocationSeq_;
  std::vector<Invocation> due;
  for (auto it = invocations_.begin(); it != invocations_.end();) {
    if (it->due <= now && it->seq < seqLimit) {
      // Moved out before any call runs, so operations can schedule or cancel without disturbing
      // this walk.
      due.push_back(std::move(*it));
      it = invocations_.erase(it);
    } else {
      ++it;
    }
  }
  // Calls due at 1.0 with seq 5, 1.0 with seq 3 and 0.9 with seq 7 run as 7, 3, 5.
  std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& inv : due) {
    Component* target = inv.target.get();
    // An earlier call in this batch may have ended the target.
    if (!target || target->destroyed_) continue;
    callOperation(*target, inv.op, inv.arg);
  }

  // Routines.
  for (size_t i = 0; i < routines_.size();) {
    // Routines started during this pass are appended and stepped in it too, but one waiting for a
    // frame stays put, as the frame count has not moved.
    if (stepRoutine(routines_[i])) {
      ++i;
    } else {
      routines_[i].handle.destroy();
      routines_.erase(routines_.begin() + static_cast<long>(i));
    }
  }
}

// ---------------------------------------------------------------- routines

namespace {

// Records when a wait that has just begun ends.
void arm(Routine::promise_type& p, const Time& t) {
  // A negative until means not yet armed, so arming again does not extend a wait.
  if (p.wait == Routine::Wait::Seconds && p.until < 0) p.until = t.time + p.seconds;
  if (p.wait == Routine::Wait::RealSeconds && p.until < 0) p.until = t.unscaledTime + p.seconds;
  // Armed at frame 100, the wait ends once the count reaches 101.
  if (p.wait == Routine::Wait::Frame && p.until < 0) p.until = static_cast<double>(t.frameCount);
  if (p.wait == Routine::Wait::Child) {
    auto& c = p.child.promise();
    arm(c, t);
  }
}

// Resumes h if its wait is over; true while it still runs.
bool advance(Routine::Handle h, const Time& t) {
  auto& p = h.promise();
  bool go = false;
  switch (p.wait) {
    case Routine::Wait::None: go = true; break;
    case Routine::Wait::Seconds: go = t.time + 1e-6 >= p.until; break;
    case Routine::Wait::RealSeconds: go = t.unscaledTime + 1e-6 >= p.until; break;
    case Routine::Wait::Frame: go = static_cast<double>(t.frameCount) > p.until; break;
    case Routine::Wait::Until: go = !p.ready || p.ready(); break;
    case Routine::Wait::Child:
      // The parent waits while the child runs, and resumes in the same step in which the child
      // ends.
      if (advance(p.child, t)) return true;
      p.child.destroy();
      p.child = {};
      go = true;
      break;
  }
  if (!go) return true;
  // Cleared before resuming, because the body writes its next wait into this same promise.
  p.wait = Routine::Wait::None;
  p.until = -1;
  p.ready = nullptr;
  h.resume();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      log::error(str("routine failed: ", e.what()));
    } catch (...) {
      log::error("routine failed");
    }
    // A failed routine ends like a finished one; if it was nested, its parent carries on.
    return false;
  }
  if (h.done()) return false;
  arm(p, t);
  // A nested routine starts at once, like a call.
  if (p.wait == Routine::Wait::Child) return advance(h, t);
  return true;
}

}  // namespace

// Hiding or destroying the owner ends a routine, but disabling the component alone does not.
bool World::stepRoutine(RoutineEntry& r) {
  Component* owner = r.owner.get();
  if (!owner || owner->destroyed_ || !owner->gameObject().activeInHierarchy()) return false;
  return advance(r.handle, time_);
}

void World::startRoutine(Component& owner, Routine routine) {
  // The coroutine frame now belongs to this function, so each path must destroy it or hand it to
  // routines_.
  Routine::Handle h = routine.release();
  if (!h) return;
  RoutineEntry entry{&owner, h};
  // The body runs at once up to its first wait.
  if (!owner.gameObject().activeInHierarchy() || !advance(h, time_)) {
    h.destroy();
    return;
  }
  routines_.push_back(entry);
}

void World::stopRoutines(const Component& owner) {
  for (auto it = routines_.begin(); it != routines_.end();) {
    Component* o = it->owner.get();
    // Also clears routines whose owner no longer exists.
    if (o == &owner || !o) {
      it->handle.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- frame phases

void World::runStarts() {
  std::vector<Ref<Component>> queue;
  // Behaviours activated by a start go into the emptied queue and wait for the next call.
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c || c->started_ || c->destroyed_) continue;
    // Marked for destruction before its first frame (a level built and at once replaced between
    // two frames): it never starts, or whatever its start makes would outlive it.
    if (c->owner_->destroyPending_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is next activated
    c->started_ = true;
    // Mostly the newest behaviour of all; one made earlier but started late goes to its place.
    auto at = startedBehaviours_.end();
    // Keeps the list sorted by order: with 3, 5 and 9 started, 7 goes in before 9.
    if (!startedBehaviours_.empty() && startedBehaviours_.back().order > c->order_)
      at = std::upper_bound(startedBehaviours_.begin(), startedBehaviours_.end(), c->order_,
                            [](uint64_t order, const Started& s) { return order < s.order; });
    startedBehaviours_.insert(at, {c->order_, c});
    c->start();
  }
}

void World::runUpdates() {
  // Every behaviour in creation order, less those not started: nothing starts during this walk.
  const size_t n = startedBehaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = startedBehaviours_[i].behaviour.get();
    // An object marked for destruction sits this frame out: a level being removed must not play on.
    if (c && !c->destroyed_ && c->enabled_ && !c->owner_->destroyPending_ && c->owner_->activeInHierarchy_)
      c->update();
  }
}

void World::applicationPause(bool paused) {
  // Taken first, so behaviours attached by a hook are not told. Disabled or hidden ones are,
  // provided they have awoken.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i].get(); c && !c->destroyed_ && c->awoken_) c->onApplicationPause(paused);
}

void World::runEndOfFrame() {
  while (destroyQueued_) {
    destroyQueued_ = false;
    std::vector<GameObject*> tops;
    for (auto& o : objects_) {
      const Transform* p = o->transform().parent();
      // Only the top of each marked subtree is collected, since destroyNow descends to the
      // children itself.
      if (o->destroyPending_ && (!p || !p->gameObject().destroyPending_)) tops.push_back(o.get());
    }
    for (GameObject* go : tops) destroyNow(*go);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
    // Must follow the erase above, which is what turns these Refs null.
    std::erase_if(behaviours_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(startedBehaviours_, [](const Started& s) { return !s.behaviour; });
  }
  if (!pendingScene_.empty()) {
    // Emptied before the load, because loadSceneNow calls back into this function and would
    // otherwise load the same scene without end.
    const std::string name = std::exchange(pendingScene_, {});
    loadSceneNow(name);
  }
}

}  // namespace sky

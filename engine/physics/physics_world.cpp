#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/bullet_entries.h"
#include "engine/physics/closest_points.h"
#include "engine/physics/rigid_body.h"

namespace sky {

using namespace physics;

namespace {

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
// Explicit, so that kinematic and static objects meet too (Bullet's default mask keeps them apart).
constexpr int kMask = btBroadphaseProxy::AllFilter;
constexpr int kMaxSubSteps = 8;
constexpr float kMinSize = 0.001f;
constexpr uint64_t kGraceSteps = 3;  // steps apart after which a pair enters again

const Proxy* proxyOf(const btCollisionObject* o) { return static_cast<const Proxy*>(o->getUserPointer()); }

// Keeps the colliders of one object, or of one rigid body, from ever pairing up, and static solids
// from pairing with each other: nothing moves them into each other but scripts, and testing every
// wall against the ground each step would cost more than all the bodies together.
// Layers told apart are kept from pairing here too.
struct SameOwnerFilter final : btOverlapFilterCallback {
  const uint32_t* ignored = nullptr;  // per layer, a bit for each layer it never meets
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const Proxy* pa = proxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const Proxy* pb = proxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
    return !pa || !pb ||
           (pa->groupKey != pb->groupKey && !(pa->staticSolid && pb->staticSolid) && !(ignored[pa->layer] >> pb->layer & 1u));
  }
};

// Keeps the trigger pairs found touching by the last pass over the pairs (see nearCallback).
struct Dispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> triggerTouches;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* d) override {
    triggerTouches.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, d);
  }
};

// A trigger pair of a box and a sphere, capsule or box, which Bullet would send through its
// general convex routine or its box routine: a shape deep in a box costs the first a penetration
// depth (EPA) every step, the second up to eight contact points clipped from the faces, and a
// trigger needs neither, only whether the two touch.
bool boolTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1) {
  if (o0.hasContactResponse() && o1.hasContactResponse()) return false;
  const int t0 = o0.getCollisionShape()->getShapeType();
  const int t1 = o1.getCollisionShape()->getShapeType();
  auto boxOrRound = [](int t) {
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
  };
  return (t0 == BOX_SHAPE_PROXYTYPE && boxOrRound(t1)) || (t1 == BOX_SHAPE_PROXYTYPE && boxOrRound(t0));
}

// The closest points of a box and a sphere or capsule as Bullet's convex routines take them: those
// of the shapes' cores (a box shrunk by its margin, a capsule's axis, a sphere's centre), the
// margins to be taken off the distance. False when the cores overlap. A capsule lying (nearly)
// flat on a face touches along a line; its other end is kept too then, so that it rests on both
// ends at once rather than on one end and the next step the other.
struct CorePoints {
  struct Pair {
    btVector3 onBox, onRound;
    btScalar distance = 0;
  };
  Pair nearest, otherEnd;
  bool hasOtherEnd = false;
};

constexpr btScalar kLevel = 0.005f;  // how much farther the other end may be to count as lying flat

bool closestCores(const btBoxShape& box, const btTransform& tb, const btConvexShape& round, const btTransform& tr,
                  CorePoints& out) {
  btVector3 a = tr.getOrigin(), b = a;
  if (round.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(round);
    const btVector3 half = tr.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    a -= half;
    b += half;
  }
  const glm::vec3 la = toGlm(tb.invXform(a)), lb = toGlm(tb.invXform(b));
  const glm::vec3 h = toGlm(box.getHalfExtentsWithoutMargin());
  const SegmentBoxPoints r = closestSegmentBox(la, lb, h);
  if (!(r.distance2 > 1e-10f)) return false;  // overlapping, or too close to tell a direction
  out.nearest = {tb * physics::toBt(r.onBox), a + (b - a) * r.t, std::sqrt(r.distance2)};
  out.hasOtherEnd = false;
  if (a != b) {
    const bool farEndIsB = r.t < 0.5f;
    const glm::vec3 end = farEndIsB ? lb : la;
    const glm::vec3 onBox = glm::clamp(end, -h, h);
    const float d2 = glm::dot(end - onBox, end - onBox);
    if (d2 > 1e-10f && std::sqrt(d2) - out.nearest.distance < kLevel && std::abs((farEndIsB ? 1.0f : 0.0f) - r.t) > 0.25f) {
      out.otherEnd = {tb * physics::toBt(onBox), farEndIsB ? b : a, std::sqrt(d2)};
      out.hasOtherEnd = true;
    }
  }
  return true;
}

bool boxFirst(const btCollisionShape* s0) { return s0->getShapeType() == BOX_SHAPE_PROXYTYPE; }

glm::mat3 axesOf(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return {toGlm(m.getColumn(0)), toGlm(m.getColumn(1)), toGlm(m.getColumn(2))};
}

// Touching, as Bullet measures it: two boxes overlapping (margins are inside a box's size); a box
// and a round shape when the cores' distance less both margins is below the touch distance, or
// the cores overlap.
bool touches(const btCollisionObject& o0, const btCollisionObject& o1) {
  if (o0.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      o1.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& b0 = static_cast<const btBoxShape&>(*o0.getCollisionShape());
    const auto& b1 = static_cast<const btBoxShape&>(*o1.getCollisionShape());
    const btTransform& t0 = o0.getWorldTransform();
    const btTransform& t1 = o1.getWorldTransform();
    return boxesOverlap(axesOf(t0), toGlm(b0.getHalfExtentsWithMargin()), axesOf(t1), toGlm(b1.getHalfExtentsWithMargin()),
                        toGlm(t1.getOrigin() - t0.getOrigin()));
  }
  const bool first = boxFirst(o0.getCollisionShape());
  const btCollisionObject& ob = first ? o0 : o1;
  const btCollisionObject& orr = first ? o1 : o0;
  const auto& box = static_cast<const btBoxShape&>(*ob.getCollisionShape());
  const auto& round = static_cast<const btConvexShape&>(*orr.getCollisionShape());
  CorePoints c;
  if (!closestCores(box, ob.getWorldTransform(), round, orr.getWorldTransform(), c)) return true;
  return c.nearest.distance - box.getMargin() - round.getMargin() < PhysicsWorld::kTouchDistance;
}

// Bullet's general convex routine for a solid box against a sphere or capsule, with the common
// case measured exactly instead of by its iterative search: while the shapes' cores stay apart,
// the contact is the closest pair of core points pushed out by the margins, as the general routine
// finds it. Cores that overlap (a shape sunk deeper than its margins) go the general way, for a
// penetration depth.
struct LeanConvexAlgorithm final : btConvexConvexAlgorithm {
  using btConvexConvexAlgorithm::btConvexConvexAlgorithm;
  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                        btManifoldResult* out) override {
    // The first call makes the manifold this pair keeps.
    if (!getManifold() || !apart(w0, w1, out)) btConvexConvexAlgorithm::processCollision(w0, w1, info, out);
  }

  bool apart(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, btManifoldResult* out) {
    const bool first = boxFirst(w0->getCollisionShape());
    const btCollisionObjectWrapper* wb = first ? w0 : w1;
    const btCollisionObjectWrapper* wr = first ? w1 : w0;
    const auto& box = static_cast<const btBoxShape&>(*wb->getCollisionShape());
    const auto& round = static_cast<const btConvexShape&>(*wr->getCollisionShape());
    CorePoints c;
    if (!closestCores(box, wb->getWorldTransform(), round, wr->getWorldTransform(), c)) return false;
    out->setPersistentManifold(const_cast<btPersistentManifold*>(getManifold()));
    auto add = [&](const CorePoints::Pair& p) {
      const btVector3 n = (p.onRound - p.onBox) / p.distance;  // out of the box
      const btScalar distance = p.distance - box.getMargin() - round.getMargin();
      // Bullet's contact: the normal points from the second shape to the first, the point lies on the second.
      if (first)
        out->addContactPoint(-n, p.onRound - n * round.getMargin(), distance);
      else
        out->addContactPoint(n, p.onBox + n * box.getMargin(), distance);
    };
    add(c.nearest);
    if (c.hasOtherEnd) add(c.otherEnd);
    out->refreshContactPoints();
    return true;
  }

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    const btConvexConvexAlgorithm::CreateFunc* general = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btConvexConvexAlgorithm));
      const int iterations = general->m_numPerturbationIterations;
      const int threshold = general->m_minimumPointsPerturbationThreshold;
      // A child of a compound shares its parent's manifold: that stays the general routine's.
      if (ci.m_manifold) return new (mem) btConvexConvexAlgorithm(ci.m_manifold, ci, w0, w1, general->m_pdSolver, iterations, threshold);
      return new (mem) LeanConvexAlgorithm(nullptr, ci, w0, w1, general->m_pdSolver, iterations, threshold);
    }
  };
};
// Made in the dispatcher's pool, sized for the general routine.
static_assert(sizeof(LeanConvexAlgorithm) == sizeof(btConvexConvexAlgorithm));

// Two colliders that both stood still since the last step touch exactly as they did; trigger
// pairs of a box and a round shape are only asked whether they touch.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (boolTriggerPair(*o0, *o1)) {
    if (dispatcher.needsCollision(o0, o1) && touches(*o0, *o1))
      static_cast<Dispatcher&>(dispatcher).triggerTouches.emplace_back(o0, o1);
    return;
  }
  const Proxy* a = proxyOf(o0);
  const Proxy* b = proxyOf(o1);
  if (a && b && a->still && b->still && pair.m_algorithm) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bounds are refreshed only for what may have moved: awake objects not found still this step. A
// resting object whose bounds are refreshed stays among the broadphase's moving set and costs as
// much there as a moving one.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!o->isActive()) continue;
      const Proxy* p = proxyOf(o);
      if (p && p->still) continue;
      updateSingleAabb(o);
    }
  }
};

// Our own components leave the contact hooks as they are, so calling them would do nothing. Asked
// for every component near every contact, so answered per class from a table after the first ask.
bool hearsContacts(const Component& c) {
  auto ask = [&] {
    const std::type_info& t = typeid(c);
    return t != typeid(RigidBody) && t != typeid(SphereCollider) && t != typeid(BoxCollider) && t != typeid(CapsuleCollider);
  };
  static signed char verdict[detail::kCastTableSize]{};  // 0 not yet known, 1 hears, -1 does not
  const int id = c.typeId();
  if (id < 0 || id >= detail::kCastTableSize) return ask();
  if (verdict[id] == 0) verdict[id] = ask() ? 1 : -1;
  return verdict[id] > 0;
}

// A body whose only solid sits centred on its own object collides with that shape itself.
bool wantsDirect(const BodyEntry& b) {
  if (b.solids.size() != 1) return false;
  const Collider& c = *b.solids.front()->collider;
  return &c.gameObject() == &b.rb->gameObject() && c.center == glm::vec3(0.0f);
}

// Body keys are small counters; object keys carry the top bit.
uint64_t objectKey(const GameObject& go) {
  const Handle h = go.handle();
  return (uint64_t{1} << 63) | (uint64_t{h.generation} << 32) | h.index;
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return std::isfinite(q.w) && finite(glm::vec3(q.x, q.y, q.z)); }

btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(physics::toBt(q), physics::toBt(p)); }

bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

float checkedSize(float v, const Collider& c, const char* what) {
  if (std::isfinite(v) && v >= kMinSize) return v;
  log::error(str("collider on \"", c.gameObject().name(), "\": ", what, " ", v, " is not a usable size; using ", kMinSize));
  return kMinSize;
}

// The Bullet shape of a collider at the given world scale.
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d, const glm::vec3& scale, const Collider& c) {
  const glm::vec3 s = glm::abs(scale);
  switch (d.kind) {
    case ShapeDesc::Kind::Sphere:
      return std::make_unique<btSphereShape>(checkedSize(d.size.x * std::max({s.x, s.y, s.z}), c, "radius"));
    case ShapeDesc::Kind::Box: {
      const glm::vec3 half(checkedSize(d.size.x * s.x, c, "size x") * 0.5f, checkedSize(d.size.y * s.y, c, "size y") * 0.5f,
                           checkedSize(d.size.z * s.z, c, "size z") * 0.5f);
      auto box = std::make_unique<btBoxShape>(physics::toBt(half));
      // Bullet rounds box edges by the margin; keep it inside small boxes.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = d.axis;
      if (axis < 0 || axis > 2) {
        log::error(str("collider on \"", c.gameObject().name(), "\": capsule axis ", axis, " is not 0, 1 or 2; using 1 (y)"));
        axis = 1;
      }
      const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = checkedSize(d.size.x * radial, c, "radius");
      const float h = d.size.y * s[axis];
      const float cylinder = std::isfinite(h) ? std::max(0.0f, h - 2.0f * r) : 0.0f;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

// Bullet reserves room for 4,096 contact manifolds and as many pair algorithms up front (4 MB);
// a match touches a few dozen pairs, and Bullet allocates past a full pool anyway.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{poolSizes()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  SameOwnerFilter filter;
  LeanConvexAlgorithm::CreateFunc leanConvex;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const GameObject*, BodyEntry*> bodyOf;
  uint64_t nextId = 1;
  uint64_t bodiesChanged = 0;  // counts rigid bodies joining and leaving: colliders change owners
  bool stepping = false;

  // Pairs of collider ids that touched lately, sorted, with the last step they touched. Ids are
  // fresh on every registration, so a collider switched off and on again starts new contacts.
  struct Touch {
    std::pair<uint64_t, uint64_t> ids;
    uint64_t lastStep = 0;
  };
  std::vector<Touch> touching;
  std::vector<Touch> nextTouching;  // scratch, kept so that a step allocates nothing
  uint64_t stepCount = 0;
  struct Contact {
    std::pair<uint64_t, uint64_t> ids;
    Ref<Collider> a, b;
    bool trigger = false;
    bool fresh = false;
  };
  std::vector<Contact> contacts;
  std::vector<Ref<Component>> receivers;  // scratch for one dispatch
  uint32_t ignoredLayers[GameObject::kLayers]{};
  bool refilter = false;  // the layer table changed: every pair is found afresh at the next step

  Impl() {
    filter.ignored = ignoredLayers;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(nearCallback);
    leanConvex.general =
        dynamic_cast<const btConvexConvexAlgorithm::CreateFunc*>(config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
    if (leanConvex.general)
      for (int round : {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE})
        for (auto [a, b] : {std::pair<int, int>{round, BOX_SHAPE_PROXYTYPE}, std::pair<int, int>{BOX_SHAPE_PROXYTYPE, round}})
          if (config.getCollisionAlgorithmCreateFunc(a, b) == leanConvex.general) dispatcher.registerCollisionCreateFunc(a, b, &leanConvex);
    // Every object we keep awake is updated anyway; sleeping bodies do not move.
    dynamics.setForceUpdateAllAabbs(false);
    // New overlaps are looked for once per step over the whole tree, not once per moved object.
    broadphase.m_deferedcollide = true;
  }

  // Empties the body's compound and takes it out of the world until the next sync rebuilds it.
  void markDirty(BodyEntry& b) {
    b.synced = false;
    if (b.inWorld) {
      dynamics.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.dirty = true;
  }

  void leaveBody(ColliderEntry& e) {
    e.synced = false;
    if (!e.body) return;
    std::erase(e.body->solids, &e);
    markDirty(*e.body);
    e.body = nullptr;
  }

  void dropObject(ColliderEntry& e) {
    e.synced = false;
    if (!e.object) return;
    dynamics.removeCollisionObject(e.object.get());
    e.object.reset();
  }

  BodyEntry* ownerOf(const Collider& c) const {
    if (bodyOf.empty()) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      auto it = bodyOf.find(&t->gameObject());
      if (it != bodyOf.end()) return it->second;
    }
    return nullptr;
  }

  // The collider's shape pose in world space: its object's pose moved by the (scaled) centre.
  static bool colliderPose(const Collider& c, glm::vec3& p, glm::quat& q) {
    const Transform& t = c.transform();
    if (!t.parent() && c.center == glm::vec3(0.0f) && finite(t.localScale())) {
      // The same pose without the matrices: the origin of a root object's frame is its position.
      p = t.localPosition();
      q = t.localRotation();
    } else {
      p = glm::vec3(t.localToWorld() * glm::vec4(c.center, 1.0f));
      q = t.rotation();
    }
    return finite(p) && finite(q);
  }

  static btTransform childTransform(const ColliderEntry& e, const glm::vec3& bodyPos, const glm::quat& bodyRot) {
    glm::vec3 p;
    glm::quat q;
    if (!colliderPose(*e.collider, p, q)) return btTransform::getIdentity();
    const glm::quat inv = glm::inverse(bodyRot);
    return toBt(inv * (p - bodyPos), inv * q);
  }

  void syncColliders();
  void syncBodies();
  void rebuild(BodyEntry& b, const glm::vec3& p, const glm::quat& q, float mass);
  void applyForces(float dt);
  void writeBack();
  void collectContacts();
  void dispatch();
  void notify(Collider& self, const Ref<Collider>& other, void (Component::*hook)(Collider&), const Contact& ct);
  bool live(const Contact& ct) const;
  static bool heard(const Ref<Collider>& r);
};

// ------------------------------------------------------------------ registration

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has gone already; any left over is detached so that it never calls back.
  for (auto& e : impl_->colliders) {
    impl_->dropObject(*e);
    e->collider->entry_ = nullptr;
    e->collider->physics_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->dynamics.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->rb->entry_ = nullptr;
    b->rb->physics_ = nullptr;
  }
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= GameObject::kLayers || b < 0 || b >= GameObject::kLayers) {
    log::error(str("layers ", a, " and ", b, " are not both within 0..", GameObject::kLayers - 1, "; nothing changed"));
    return;
  }
  if (layersCollide(a, b) == !ignore) return;
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    if (ignore)
      impl_->ignoredLayers[x] |= 1u << y;
    else
      impl_->ignoredLayers[x] &= ~(1u << y);
  }
  impl_->refilter = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= GameObject::kLayers || b < 0 || b >= GameObject::kLayers) return false;
  return !(impl_->ignoredLayers[a] >> b & 1u);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::add(Collider& c) {
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->id = impl_->nextId++;
  c.entry_ = e.get();
  c.physics_ = this;
  impl_->colliders.push_back(std::move(e));  // its Bullet object is made at the next step
}

void PhysicsWorld::remove(Collider& c) {
  ColliderEntry* e = c.entry_;
  c.entry_ = nullptr;
  c.physics_ = nullptr;
  if (!e) return;
  impl_->leaveBody(*e);
  impl_->dropObject(*e);
  std::erase_if(impl_->colliders, [&](const auto& p) { return p.get() == e; });
}

void PhysicsWorld::add(RigidBody& rb) {
  if (rb.entry_) return;
  if (impl_->bodyOf.count(&rb.gameObject())) {
    log::error(str("\"", rb.gameObject().name(), "\" has two rigid bodies; the second one is ignored"));
    return;
  }
  auto b = std::make_unique<BodyEntry>();
  b->isBody = true;
  b->rb = &rb;
  b->id = impl_->nextId++;
  b->groupKey = b->id;
  b->compound = std::make_unique<btCompoundShape>();
  b->body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, b->compound.get()));
  b->body->setUserPointer(static_cast<Proxy*>(b.get()));
  b->kinematic = rb.kinematic_;
  rb.entry_ = b.get();
  rb.physics_ = this;
  impl_->bodyOf[&rb.gameObject()] = b.get();
  ++impl_->bodiesChanged;
  impl_->bodies.push_back(std::move(b));
}

void PhysicsWorld::remove(RigidBody& rb) {
  BodyEntry* b = rb.entry_;
  if (b && b->inWorld) {
    rb.velocity_ = toGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
  }
  rb.entry_ = nullptr;
  rb.physics_ = nullptr;
  if (!b) return;
  impl_->markDirty(*b);
  for (ColliderEntry* s : b->solids) s->body = nullptr;  // static again from the next step
  impl_->bodyOf.erase(&rb.gameObject());
  ++impl_->bodiesChanged;
  std::erase_if(impl_->bodies, [&](const auto& p) { return p.get() == b; });
}

// ------------------------------------------------------------------ step

void PhysicsWorld::step(float scaledDt) {
  if (!std::isfinite(scaledDt) || scaledDt < 0) {
    log::error(str("physics step of ", scaledDt, " s ignored"));
    return;
  }
  if (scaledDt == 0) return;
  if (impl_->stepping) {
    log::error("physics step asked for from inside a contact hook; ignored");
    return;
  }
  impl_->stepping = true;
  impl_->syncColliders();
  impl_->syncBodies();
  for (auto& b : impl_->bodies)
    if (b->inWorld && !b->kinematic) b->body->setGravity(b->gravity ? physics::toBt(gravity_) : btVector3(0, 0, 0));
  impl_->applyForces(scaledDt);
  const int n = std::clamp(static_cast<int>(std::ceil(scaledDt / kMaxSubStep - 1e-3f)), 1, kMaxSubSteps);
  for (int i = 0; i < n; ++i) impl_->dynamics.stepSimulation(scaledDt / static_cast<float>(n), 0);
  impl_->writeBack();
  impl_->collectContacts();
  impl_->dispatch();
  impl_->stepping = false;
}

void PhysicsWorld::Impl::syncColliders() {
  if (refilter) {
    // Bullet keeps the pairs it has found; taking every object out and in again finds them anew.
    refilter = false;
    for (auto& up : colliders) dropObject(*up);
    for (auto& up : bodies) markDirty(*up);
  }
  for (auto& up : colliders) {
    ColliderEntry& e = *up;
    Collider& c = *e.collider;
    const ShapeDesc desc = c.shape();
    const unsigned changes = c.transform().changes();
    // Most colliders stand still, or only move with what they sit on: the same transform count,
    // the same bodies and the same fields leave the last sync as it was, pose and all.
    if (e.synced && e.seenChanges == changes && e.seenBodies == bodiesChanged && e.trigger == c.isTrigger &&
        e.layer == c.gameObject().layer() && std::memcmp(&desc, &e.desc, sizeof desc) == 0 &&
        std::memcmp(&c.center, &e.center, sizeof c.center) == 0) {
      if (e.object) e.still = true;
      e.resynced = false;
      continue;
    }
    e.resynced = true;
    // With its world pose kept, the transform's count also follows whatever moves above it.
    if (c.transform().parent()) (void)c.transform().rotation();
    e.synced = true;
    e.seenChanges = c.transform().changes();
    e.seenBodies = bodiesChanged;
    e.center = c.center;
    BodyEntry* owner = ownerOf(c);
    const bool trigger = c.isTrigger;
    BodyEntry* home = trigger ? nullptr : owner;  // solids join their body's compound
    const uint64_t key = owner ? owner->id : objectKey(c.gameObject());
    const glm::vec3 scale = c.transform().lossyScale();
    // Compared as bytes, so that a NaN size is rebuilt (and reported) once, not every step.
    const bool reshape = !e.shape || std::memcmp(&desc, &e.desc, sizeof desc) != 0 ||
                         std::memcmp(&scale, &e.scale, sizeof scale) != 0;

    if (e.body && (e.body != home || reshape)) {
      if (e.body == home)
        markDirty(*e.body);  // stays, with its new shape
      else
        leaveBody(e);
    }
    const bool staticSolid = !owner && !trigger;
    const int layer = c.gameObject().layer();
    if (e.object && (home || reshape || e.trigger != trigger || e.groupKey != key || e.staticSolid != staticSolid ||
                     e.layer != layer))
      dropObject(e);
    if (reshape) {
      e.shape = buildShape(desc, scale, c);
      e.desc = desc;
      e.scale = scale;
    }
    e.trigger = trigger;
    e.groupKey = key;
    e.staticSolid = staticSolid;
    e.layer = layer;

    if (home) {
      if (e.body != home) {
        e.body = home;
        home->solids.push_back(&e);
        markDirty(*home);
      }
      continue;
    }
    glm::vec3 p;
    glm::quat q;
    const bool poseOk = colliderPose(c, p, q);
    if (!e.object) {
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(e.shape.get());
      e.object->setUserPointer(static_cast<Proxy*>(&e));
      e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      // Awake, so that pairs of static or script-moved colliders are tested as well.
      e.object->forceActivationState(DISABLE_DEACTIVATION);
      e.object->setWorldTransform(poseOk ? toBt(p, q) : btTransform::getIdentity());
      dynamics.addCollisionObject(e.object.get(), kGroup, kMask);
      e.still = false;
    } else if (poseOk) {
      const btTransform t = toBt(p, q);
      e.still = samePose(t, e.object->getWorldTransform());
      if (!e.still) e.object->setWorldTransform(t);
    }
    if (!poseOk) {
      log::error(str("collider on \"", c.gameObject().name(), "\" has a non-finite pose; not moved"));
      e.synced = false;  // reported again next step, as long as it lasts
    }
  }
}

void PhysicsWorld::Impl::syncBodies() {
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    RigidBody& rb = *b.rb;
    b.still = false;
    const glm::vec3 p = rb.transform().position();
    const glm::quat q = rb.transform().rotation();
    if (!finite(p) || !finite(q)) {
      log::error(str("rigid body on \"", rb.gameObject().name(), "\" has a non-finite pose; not moved"));
      continue;
    }
    if (!rb.kinematic_ && std::memcmp(&rb.mass, &b.givenMass, sizeof(float)) != 0) {
      b.givenMass = rb.mass;
      if (!(std::isfinite(rb.mass) && rb.mass > 0))
        log::error(str("rigid body on \"", rb.gameObject().name(), "\": mass ", rb.mass, " is not positive; using 1"));
    }
    const float mass = std::isfinite(rb.mass) && rb.mass > 0 ? rb.mass : 1.0f;
    if (rb.kinematic_ != b.kinematic || (!rb.kinematic_ && mass != b.mass) || wantsDirect(b) != b.direct ||
        rb.gameObject().layer() != b.layer)
      markDirty(b);
    const unsigned changes = rb.transform().changes();
    if (b.dirty) {
      rebuild(b, p, q, mass);
      b.synced = true;
      b.seenChanges = changes;
      continue;
    }
    // Neither the body nor any of its solids moved: Bullet has this very pose already.
    const bool same = b.synced && b.seenChanges == changes &&
                      std::none_of(b.solids.begin(), b.solids.end(), [](const ColliderEntry* s) { return s->resynced; });
    b.synced = true;
    b.seenChanges = changes;
    // Solids on children follow their objects within the body.
    bool moved = false;
    for (size_t i = 0; !same && !b.direct && i < b.solids.size(); ++i) {
      const btTransform t = childTransform(*b.solids[i], p, q);
      if (!samePose(t, b.compound->getChildTransform(static_cast<int>(i)))) {
        b.compound->updateChildTransform(static_cast<int>(i), t, false);
        moved = true;
      }
    }
    if (moved) b.compound->recalculateLocalAabb();

    if (!b.kinematic && rb.useGravity != b.gravity) {
      b.gravity = rb.useGravity;
      b.body->activate(true);
    }
    if (b.kinematic) {
      // Bullet derives the kinematic velocity from the last pose, so the body pushes what it meets.
      if (same) {
        b.still = true;
      } else {
        const btTransform t = toBt(p, q);
        b.still = !moved && samePose(t, b.body->getWorldTransform());
        if (!b.still) b.body->setWorldTransform(t);
      }
    } else if (glm::dot(p - b.lastPos, p - b.lastPos) > 1e-10f || std::abs(glm::dot(q, b.lastRot)) < 1.0f - 1e-7f) {
      // Moved by code since the last write-back: a teleport.
      b.body->setWorldTransform(toBt(p, q));
      b.body->setInterpolationWorldTransform(toBt(p, q));
      b.body->activate(true);
      b.lastPos = p;
      b.lastRot = q;
    }
  }
}

void PhysicsWorld::Impl::rebuild(BodyEntry& b, const glm::vec3& p, const glm::quat& q, float mass) {
  RigidBody& rb = *b.rb;
  std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->id < y->id; });
  for (ColliderEntry* s : b.solids) b.compound->addChildShape(childTransform(*s, p, q), s->shape.get());
  b.direct = wantsDirect(b);
  b.layer = rb.gameObject().layer();

  const bool fresh = !b.everInWorld;
  b.everInWorld = true;
  const bool switched = b.kinematic != rb.kinematic_;
  b.kinematic = rb.kinematic_;
  b.gravity = rb.useGravity;
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.mass = mass;
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, inertia);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);
  // The compound still gives the inertia above, whichever shape collides.
  body.setCollisionShape(b.direct ? b.solids.front()->shape.get() : b.compound.get());
  body.setWorldTransform(toBt(p, q));
  body.setInterpolationWorldTransform(toBt(p, q));
  if (fresh || switched) {
    // A new body takes the velocity it was given; a switched one starts at rest.
    body.setLinearVelocity(physics::toBt(rb.velocity_));
    body.setAngularVelocity(physics::toBt(rb.angularVelocity_));
    body.setInterpolationLinearVelocity(physics::toBt(rb.velocity_));
    body.setInterpolationAngularVelocity(physics::toBt(rb.angularVelocity_));
  }
  body.updateInertiaTensor();
  dynamics.addRigidBody(&body, kGroup, kMask);
  b.inWorld = true;
  b.dirty = false;
  b.lastPos = p;
  b.lastRot = q;
}

void PhysicsWorld::Impl::applyForces(float dt) {
  for (auto& up : bodies) {
    RigidBody& rb = *up->rb;
    if (!up->inWorld) continue;
    if (!up->kinematic) {
      const glm::vec3 impulse = rb.force_ * dt + rb.impulse_;
      const glm::vec3 angular = rb.torque_ * dt + rb.angularImpulse_;
      if (impulse != glm::vec3(0.0f) || angular != glm::vec3(0.0f)) {
        up->body->activate(true);
        up->body->applyCentralImpulse(physics::toBt(impulse));
        up->body->applyTorqueImpulse(physics::toBt(angular));
      }
    }
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = glm::vec3(0.0f);
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
    const btTransform& t = b.body->getWorldTransform();
    const glm::vec3 p = toGlm(t.getOrigin());
    const glm::quat q = toGlm(t.getRotation());
    if (!finite(p) || !finite(q)) continue;
    Transform& tr = b.rb->transform();
    tr.setPosition(p);
    tr.setRotation(q);
    b.lastPos = p;
    b.lastRot = q;
  }
}

// ------------------------------------------------------------------ contacts

namespace {

ColliderEntry* entryOf(const Proxy* p, int childIndex) {
  if (!p) return nullptr;
  if (!p->isBody) return static_cast<ColliderEntry*>(const_cast<Proxy*>(p));
  auto* b = static_cast<BodyEntry*>(const_cast<Proxy*>(p));
  if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[static_cast<size_t>(childIndex)];
  return b->solids.size() == 1 ? b->solids.front() : nullptr;
}

size_t solidCount(const Proxy* p) { return p && p->isBody ? static_cast<const BodyEntry*>(p)->solids.size() : 1; }

}  // namespace

void PhysicsWorld::Impl::collectContacts() {
  contacts.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Proxy* pa = proxyOf(m->getBody0());
    const Proxy* pb = proxyOf(m->getBody1());
    // A manifold holds one pair of colliders unless a body of several solids is involved.
    const bool onePair = solidCount(pa) <= 1 && solidCount(pb) <= 1;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() >= PhysicsWorld::kTouchDistance) continue;
      ColliderEntry* a = entryOf(pa, pt.m_index0);
      ColliderEntry* b = entryOf(pb, pt.m_index1);
      if (a && b && a != b) {
        if (a->id > b->id) std::swap(a, b);
        contacts.push_back({{a->id, b->id}, a->collider, b->collider, a->trigger || b->trigger, false});
      }
      if (onePair) break;
    }
  }
  for (const auto& [o0, o1] : dispatcher.triggerTouches) {
    ColliderEntry* a = entryOf(proxyOf(o0), -1);
    ColliderEntry* b = entryOf(proxyOf(o1), -1);
    if (!a || !b || a == b) continue;
    if (a->id > b->id) std::swap(a, b);
    contacts.push_back({{a->id, b->id}, a->collider, b->collider, true, false});
  }
  std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) { return x.ids < y.ids; });
  contacts.erase(std::unique(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) { return x.ids == y.ids; }),
                 contacts.end());
  // Resting contacts flicker (a box settled on another is apart by a hair for a step now and then),
  // so a pair remembered from the last few steps touches on rather than entering again.
  ++stepCount;
  std::vector<Touch>& next = nextTouching;
  next.clear();
  auto old = touching.begin();
  for (Contact& ct : contacts) {
    while (old != touching.end() && old->ids < ct.ids) {
      if (stepCount - old->lastStep <= kGraceSteps) next.push_back(*old);
      ++old;
    }
    ct.fresh = old == touching.end() || old->ids != ct.ids;
    if (!ct.fresh) ++old;
    next.push_back({ct.ids, stepCount});
  }
  for (; old != touching.end(); ++old)
    if (stepCount - old->lastStep <= kGraceSteps) next.push_back(*old);
  touching.swap(next);
}

bool PhysicsWorld::Impl::live(const Contact& ct) const {
  for (const Ref<Collider>* r : {&ct.a, &ct.b}) {
    const Collider* c = r->get();
    if (!c || !c->isRegistered() || !c->isActiveAndEnabled() || c->gameObject().destroyPending()) return false;
  }
  return true;
}

void PhysicsWorld::Impl::notify(Collider& self, const Ref<Collider>& other, void (Component::*hook)(Collider&),
                                const Contact& ct) {
  receivers.clear();
  auto gather = [&](const GameObject& go) {
    for (auto& comp : go.components())
      if (hearsContacts(*comp)) receivers.emplace_back(comp.get());
  };
  gather(self.gameObject());
  // Without a parent, a rigid body can only be on the collider's own object.
  if (self.transform().parent())
    if (RigidBody* rb = self.attachedRigidBody(); rb && &rb->gameObject() != &self.gameObject()) gather(rb->gameObject());
  // Handles, so that a component destroyed or added by a hook on the way is safe.
  for (const Ref<Component>& r : receivers) {
    if (!live(ct)) return;
    Component* comp = r.get();
    if (!comp || !comp->isActiveAndEnabled() || comp->gameObject().destroyPending()) continue;
    (comp->*hook)(*other.get());
  }
}

// Whether a component that may listen sits where the collider's contacts are raised.
bool PhysicsWorld::Impl::heard(const Ref<Collider>& r) {
  const Collider* c = r.get();
  if (!c) return false;
  auto any = [](const GameObject& go) {
    return std::any_of(go.components().begin(), go.components().end(), [](const auto& comp) { return hearsContacts(*comp); });
  };
  if (any(c->gameObject())) return true;
  if (!c->transform().parent()) return false;
  const RigidBody* rb = c->attachedRigidBody();
  return rb && any(rb->gameObject());
}

void PhysicsWorld::Impl::dispatch() {
  // Collected in full first: hooks may disable, move or destroy colliders (but never step).
  for (const Contact& ct : contacts) {
    // Only hooks change anything, so a contact nobody listens to needs no further checks.
    if (!heard(ct.a) && !heard(ct.b)) continue;
    auto raise = [&](void (Component::*hook)(Collider&)) {
      if (live(ct)) notify(*ct.a.get(), ct.b, hook, ct);
      if (live(ct)) notify(*ct.b.get(), ct.a, hook, ct);
    };
    if (ct.trigger) {
      if (ct.fresh) raise(&Component::onTriggerEnter);
      raise(&Component::onTriggerStay);
    } else if (ct.fresh) {
      raise(&Component::onCollisionEnter);
    }
  }
}

}  // namespace sky

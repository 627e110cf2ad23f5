// Internal to physics/: what the physics world keeps in Bullet for each collider and body.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"

namespace sky::physics {

// Stored as the user pointer of every Bullet object we make.
struct Proxy {
  bool isBody = false;
  // Objects with the same key never touch: the colliders of one rigid body or of one object.
  uint64_t groupKey = 0;
  // A solid collider with no rigid body: two of these never touch (a wall standing on the ground).
  bool staticSolid = false;
  // A collider of its own or a kinematic body that has not moved since the last step: its pairs
  // with other such objects keep their contacts without being tested again, and its bounds stay.
  bool still = false;
  int layer = 0;  // GameObject::layer, as of the last sync
};

struct BodyEntry;

struct ColliderEntry : Proxy {
  Collider* collider = nullptr;
  uint64_t id = 0;  // fresh on every registration, so re-enabling starts new contacts
  std::unique_ptr<btCollisionShape> shape;
  ShapeDesc desc;
  glm::vec3 scale{1.0f};
  bool trigger = false;
  BodyEntry* body = nullptr;                  // a solid part of this body's compound
  std::unique_ptr<btCollisionObject> object;  // or an object of its own (static solids, triggers)
  // As of the last full sync: while the transform's change count, the set of rigid bodies and
  // the collider's own fields stay the same, nothing about the collider needs looking at again.
  bool synced = false;
  unsigned seenChanges = 0;
  uint64_t seenBodies = 0;
  glm::vec3 center{0.0f};
  bool resynced = false;  // this step's sync looked at it afresh (it may have moved)
};

struct BodyEntry : Proxy {
  RigidBody* rb = nullptr;
  uint64_t id = 0;
  // Holds the solids (and gives the inertia); the body collides with it unless `direct`.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> solids;  // in compound child order once built
  // One solid, on the body's own object and centred: the body uses that shape itself, which
  // Bullet tests with its dedicated sphere, box and capsule routines instead of through a compound.
  bool direct = false;
  bool dirty = true;                   // solids, mass or mode changed: rebuild before the step
  bool inWorld = false;
  bool everInWorld = false;
  bool kinematic = false;
  float mass = 1.0f;       // the mass in use
  float givenMass = 1.0f;  // as the component last had it (a bad value is reported once)
  bool gravity = true;
  // The body's transform count when its pose was last handed to Bullet (see ColliderEntry).
  bool synced = false;
  unsigned seenChanges = 0;
  glm::vec3 lastPos{0.0f};  // the pose last written to the transform
  glm::quat lastRot{1, 0, 0, 0};
};

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace sky::physics

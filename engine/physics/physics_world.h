// physics/: Bullet behind small components. RigidBody (kinematic or dynamic), SphereCollider,
// BoxCollider and CapsuleCollider, triggers, enable and disable, tags through the object.
//
// Each step the world first follows the scene (static colliders and kinematic bodies take their
// transforms' poses, dynamic bodies moved by code are teleported), then simulates, then writes
// dynamic bodies back to their transforms, then reads which colliders touch and calls the hooks.
// Contacts are raised for every touching pair, whatever moves it (static, kinematic or dynamic):
//   - trigger pairs (either collider a trigger): onTriggerEnter on the first step of the
//     overlap, then onTriggerStay on every step of it, the first included;
//   - solid pairs: onCollisionEnter on the first step they touch.
// The hooks of every enabled component on both objects are called with the other collider, and
// also those of the rigid body's object when the collider sits on a child of it. Colliders of
// one object, or of one rigid body, never touch each other, nor do two solid colliders that both
// lack a rigid body (a static trigger does meet a static solid moved into it by script). Hooks may move, disable or destroy
// anything; the contacts of a collider disabled or destroyed meanwhile are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

class World;
class Collider;
class RigidBody;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the simulation by scaledDt seconds of game time and raises the contacts. A step
  // longer than kMaxSubStep is split into equal sub-steps; zero (paused) does nothing.
  void step(float scaledDt);

  static constexpr float kMaxSubStep = 1.0f / 60.0f;
  // Shapes closer than this count as touching.
  static constexpr float kTouchDistance = 0.001f;

  glm::vec3 gravity() const { return gravity_; }
  void setGravity(const glm::vec3& g) { gravity_ = g; }

  // Layers (GameObject::layer) whose colliders never meet: no contacts, no pushing, not even a
  // test. Every two layers meet unless told otherwise. A solid that is part of a rigid body is on
  // the layer of the body's object; a trigger or a static collider on its own object's layer.
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersCollide(int a, int b) const;

  int colliderCount() const;
  int bodyCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Impl;

  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);

  World& world_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky

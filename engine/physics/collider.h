// Colliders: the shapes that touch. A collider without an active RigidBody on its object or on a
// parent is static; scripts may still move it, and the physics world follows its transform every
// step. A solid collider on a rigid body's object, or on a child of it, is part of that body.
// Triggers raise trigger contacts and never push anything.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

class PhysicsWorld;
class RigidBody;
namespace physics {
struct ColliderEntry;
}

// What a collider's shape is, in the collider's own (unscaled) units.
struct ShapeDesc {
  enum class Kind { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  glm::vec3 size{0.0f};  // sphere: (radius, -, -); box: full size; capsule: (radius, height, -)
  int axis = 1;          // capsule only: 0 x, 1 y, 2 z
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // offset of the shape in the object's local space

  // The rigid body this collider belongs to: the nearest active RigidBody on this object or a
  // parent; null for a static collider.
  RigidBody* attachedRigidBody() const;
  // In the physics world now (enabled, on an active object, with a physics world present).
  bool isRegistered() const { return entry_ != nullptr; }

  virtual ShapeDesc shape() const = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  physics::ColliderEntry* entry_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDesc shape() const override { return {ShapeDesc::Kind::Sphere, {radius, 0, 0}, 1}; }
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  ShapeDesc shape() const override { return {ShapeDesc::Kind::Box, size, 1}; }
};

// A capsule along one local axis; height is the full length, caps included (a height below
// twice the radius gives a sphere).
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  float radius = 0.5f;
  float height = 2.0f;
  Axis axis = Axis::Y;
  ShapeDesc shape() const override {
    return {ShapeDesc::Kind::Capsule, {radius, height, 0}, static_cast<int>(axis)};
  }
};

}  // namespace sky

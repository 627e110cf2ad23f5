// A rigid body makes its object's colliders move as one. Kinematic: the body follows its
// transform (scripts and tweens move it) and pushes dynamic bodies without being pushed.
// Dynamic: gravity, forces and contacts move it, and its world position and rotation are written
// back to the transform after every physics step; moving the transform from code teleports it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {

class PhysicsWorld;
namespace physics {
struct BodyEntry;
}

enum class ForceMode {
  Force,    // applied over the next physics step: impulse = force x step length
  Impulse,  // an instant change of momentum, applied at the next physics step
};

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  float mass = 1.0f;  // kg; only dynamic bodies use it
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  // Switching keeps the current pose; a body that turns dynamic starts at rest.
  void setKinematic(bool on);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const glm::vec3& w);

  // Forces act on dynamic bodies only; a kinematic body ignores them. Forces added between two
  // steps add up and are used by the next step.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // As addForce, plus the torque of applying it at worldPoint rather than at the centre of mass.
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // A dynamic body that has come to rest and is no longer simulated until something wakes it.
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  bool kinematic_ = false;
  // Kept here while the body is not in the physics world, and handed over when it joins.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  // Waiting for the next step.
  glm::vec3 force_{0.0f}, torque_{0.0f}, impulse_{0.0f}, angularImpulse_{0.0f};
  PhysicsWorld* physics_ = nullptr;
  physics::BodyEntry* entry_ = nullptr;
};

}  // namespace sky

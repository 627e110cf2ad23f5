/*
 * Keeps a body's velocities and pending forces in plain fields and passes them to Bullet through
 * PhysicsWorld. Enabling registers the body with the world's PhysicsWorld; disabling, destroying
 * or deleting it takes it out if physics_ is set. Velocity setters store the value and also write
 * it to a live dynamic body, while getters prefer Bullet's value. Forces are only summed here.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/bullet_entries.h"
#include "engine/physics/physics_world.h"

namespace sky {

using physics::toBt;
using physics::toGlm;

RigidBody::~RigidBody() {
  if (physics_) physics_->remove(*this);
}

void RigidBody::onEnable() {
  PhysicsWorld* pw = world().service<PhysicsWorld>();
  if (!pw) {
    log::error(str("rigid body on \"", gameObject().name(), "\" has no physics world; it does not move"));
    return;
  }
  pw->add(*this);
}

void RigidBody::onDisable() {
  if (physics_) physics_->remove(*this);
}

void RigidBody::onDestroy() {
  if (physics_) physics_->remove(*this);
}

void RigidBody::setKinematic(bool on) {
  // The physics world switches the Bullet body at its next step; either way it starts at rest.
  if (kinematic_ == on) return;
  kinematic_ = on;
  // Clears the stored copies only: while the body is in the world, velocity() keeps reading
  // Bullet's value.
  velocity_ = angularVelocity_ = glm::vec3(0.0f);
}

glm::vec3 RigidBody::velocity() const {
  return entry_ && entry_->inWorld ? toGlm(entry_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  velocity_ = v;
  // Tests the entry's kinematic flag, not kinematic_, which setKinematic may have changed before
  // the Bullet body was switched.
  if (entry_ && entry_->inWorld && !entry_->kinematic) {
    entry_->body->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
    entry_->body->activate(true);
  }
}

glm::vec3 RigidBody::angularVelocity() const {
  return entry_ && entry_->inWorld ? toGlm(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (entry_ && entry_->inWorld && !entry_->kinematic) {
    entry_->body->setAngularVelocity(toBt(w));
    entry_->body->activate(true);
  }
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  (mode == ForceMode::Force ? force_ : impulse_) += force;
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  // Needed although addForce checks too: that return would not stop the torque below from being
  // added.
  if (kinematic_) return;
  // A force (0, 10, 0) applied 2 units along x from the origin adds the torque (0, 0, 20).
  addForce(force, mode);
  // The centre of mass is the object's origin.
  const glm::vec3 torque = glm::cross(worldPoint - transform().position(), force);
  (mode == ForceMode::Force ? torque_ : angularImpulse_) += torque;
}

bool RigidBody::isSleeping() const {
  return entry_ && entry_->inWorld && !entry_->kinematic && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace sky

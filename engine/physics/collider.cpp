/*
 * Registers a collider with the world's physics service when it is enabled and takes it out when
 * it is disabled, destroyed or freed; physics_ is null while unregistered, so a repeated removal
 * does nothing.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sky {

Collider::~Collider() {
  // A torn-down world frees its objects without hooks.
  if (physics_) physics_->remove(*this);
}

void Collider::onEnable() {
  PhysicsWorld* pw = world().service<PhysicsWorld>();
  if (!pw) {
    log::error(str("collider on \"", gameObject().name(), "\" has no physics world; it touches nothing"));
    return;
  }
  pw->add(*this);
}

void Collider::onDisable() {
  if (physics_) physics_->remove(*this);
}

void Collider::onDestroy() {
  if (physics_) physics_->remove(*this);
}

RigidBody* Collider::attachedRigidBody() const {
  // Starts at the collider's own object; a disabled body is passed over and the search goes on
  // upwards.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = GameObject::as<RigidBody>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace sky

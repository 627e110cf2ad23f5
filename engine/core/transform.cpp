/*
 * Works out world position, rotation and scale from the local values and the chain of parents, and
 * turns world values back into local ones on writing. Reads of position and rotation first settle
 * a pose still owed, then build on the parent's result and keep the matrix and rotation for next
 * time. Writes change only local fields and end in moved(), which drops what was kept.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace sky {

Handle Transform::handle() const { return owner_->handle(); }

// A child with nothing kept is skipped with its whole subtree, as nothing below it is kept either.
// This makes repeated moves cheap.
void Transform::forget() {
  kept_ = 0;
  ++changes_;
  for (Transform* c : children_)
    if (c->kept_) c->forget();
}

glm::mat4 Transform::localToWorld() const {
  // Settled before the flag is tested, because settling writes the local pose and may clear the
  // flag.
  settle();
  if (!(kept_ & kMatrixKept)) {
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->localToWorld() * m : m;
    kept_ |= kMatrixKept;
  }
  return localToWorld_;
}

glm::vec3 Transform::position() const {
  settle();
  // The parent's matrix is enough, as own rotation and scale do not shift the own origin: local
  // (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 gives (7, 0, 0).
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
  // A root keeps its rotation too, so that moving it reaches the children that kept theirs.
  settle();
  if (!(kept_ & kRotationKept)) {
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    kept_ |= kRotationKept;
  }
  return worldRotation_;
}

// Multiplies axis by axis and ignores rotation, so a child turned against an unevenly scaled
// parent gets an approximation.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const glm::vec3& p) {
  // An owed pose is settled before the write; settled later, it would overwrite the new value.
  settle();
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p;
  moved();
}

void Transform::setRotation(const glm::quat& q) {
  settle();
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  moved();
}

glm::quat Transform::fromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& qIn) {
  // Inverse of fromEuler (R = Ry * Rx * Rz), in degrees within [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  // Past about 89.7 degrees of x either way, y and z turn about nearly the same axis, so the other
  // branch sets z to 0 and lets y carry the whole turn.
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation()); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
  settle();
  localRotation_ = fromEuler(d);
  moved();
}
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }

void Transform::lookAt(const glm::vec3& target) {
  const glm::vec3 dir = target - position();
  // A target closer than 1e-6 gives no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Looking almost straight up or down, the cross product with world up would shrink towards zero,
  // so z stands in for it.
  if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  const glm::vec3 p = position();
  const glm::quat q = rotation();
  const glm::vec3 s = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  moved();
  if (worldPositionStays) {
    setPosition(p);
    setRotation(q);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of 4 gives local 0.5. An axis on which the parent's scale
    // is 0 takes the world value, to avoid dividing by zero.
    localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
    moved();
  }
  owner_->parentChanged();
}

Transform* Transform::child(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

bool Transform::isChildOf(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &t) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace sky

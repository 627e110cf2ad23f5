// Position, rotation and scale of a scene object, relative to its parent. Conventions: y is up,
// +z is forward and +x is right (left-handed, as the field is laid out along +z); Euler angles are
// degrees applied in the order z, x, y.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/handle.h"

namespace sky {

class GameObject;

// What owes a transform its local position and rotation of this frame: an animator, which marks
// its bones and works their pose out only once one of them is read or written (headless, nothing
// but the hand that carries the disc is ever read). Scale is never owed.
class PoseSource {
 public:
  virtual void settle() = 0;

 protected:
  ~PoseSource() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Handle handle() const;

  // Local (relative to the parent).
  const glm::vec3& localPosition() const {
    settle();
    return localPosition_;
  }
  const glm::quat& localRotation() const {
    settle();
    return localRotation_;
  }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    settle();
    localPosition_ = p;
    moved();
  }
  void setLocalRotation(const glm::quat& q) {
    settle();
    localRotation_ = glm::normalize(q);
    moved();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    moved();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  // World.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  // Turns so that forward points at target, keeping world up as up.
  void lookAt(const glm::vec3& target);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, as when a hand picks something up.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform* find(std::string_view childName) const;  // direct children only
  // True when this transform is t or lies somewhere below it.
  bool isChildOf(const Transform& t) const;
  Transform& root();

  static glm::quat fromEuler(const glm::vec3& degrees);
  static glm::vec3 toEuler(const glm::quat& q);

  // The source will set this transform's local position and rotation when asked to settle; until
  // then what is kept of the world pose here and below is dropped. A pose owed to another source
  // is settled first.
  void owePose(PoseSource& source) {
    if (pose_ && pose_ != &source) pose_->settle();
    pose_ = &source;
    moved();
  }
  // Called by the source as it settles (or goes away).
  void poseSettled(const PoseSource& source) {
    if (pose_ == &source) pose_ = nullptr;
  }

  // A count that moves on whenever this transform's world pose may have changed: it moved (or was
  // owed a pose), or something above it moved while this one kept its world pose. So a reader who
  // worked out the world pose (localToWorld() and rotation()) and noted the count may take the
  // same count later as the same pose; a root needs no world pose worked out for that.
  unsigned changes() const { return changes_; }

 private:
  friend class GameObject;
  friend class World;
  // The world pose is asked far more often than it changes (colliders, the camera, every
  // position() of a bone), so it is kept once worked out, until this transform or one above it
  // moves. The kept values are the very ones the full walk up the parents would give.
  enum : unsigned char { kMatrixKept = 1, kRotationKept = 2 };
  void moved() {
    ++changes_;
    if (kept_) forget();
  }
  void forget();  // drops the kept values here and below
  void settle() const {
    if (pose_) pose_->settle();
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Kept flags follow the hierarchy: whatever is not kept here is not kept below either.
  mutable unsigned char kept_ = 0;
  PoseSource* pose_ = nullptr;  // owes the local position and rotation
  unsigned changes_ = 0;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 localToWorld_{1.0f};
};

}  // namespace sky

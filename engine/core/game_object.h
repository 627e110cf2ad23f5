// A scene object: name, tag, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace sky {

class World;

namespace detail {
// Dense numbers for the concrete component classes, handed out as each class is first attached.
int componentTypeId(const std::type_info& type);
constexpr int kCastTableSize = 256;  // classes numbered past this fall back to dynamic_cast
// Per target class T and concrete class number: 0 not yet known, 1 is a T, -1 is not.
template <class T>
struct CastTable {
  static inline constinit signed char verdict[kCastTableSize]{};
};
}  // namespace detail

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  Handle handle() const { return handle_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  // The physics layer, 0..kLayers-1 (0 by default): the physics world can be told that two layers
  // never touch. Any other number is refused with an error line.
  static constexpr int kLayers = 32;
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object; activation follows the hierarchy (a child of a hidden object is
  // inactive), and onEnable / onDisable run on every object whose state changes.
  void setActive(bool active);

  // Kept across scene loads (only meaningful on a root object).
  bool keepOnLoad = false;
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its children depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* p = &transform_; p; p = p->parent())
      if (auto* t = p->gameObject().getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends a message: calls the operation on every component of this object that publishes it.
  // Returns false (and logs an error) when none does.
  bool sendMessage(std::string_view op, const OpArg& arg = {});
  bool sendMessage(const OpLinkBase& op, const OpArg& arg = {}) { return sendMessage(op.name(), arg); }

  // dynamic_cast<T*>(c), answered from a table after the first ask for each concrete class: type
  // tests run by the thousand a frame (widget walks, object searches), and a failing dynamic_cast
  // compares type names.
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && requires(Component* p) { static_cast<T*>(p); }) {
      const int id = c->typeId_;
      if (id >= 0 && id < detail::kCastTableSize) {
        signed char& v = detail::CastTable<T>::verdict[id];
        if (v == 0) v = learn<T>(c);
        if (v > 0) return static_cast<T*>(c);
        if (v < 0) return nullptr;
      }
    }
    return dynamic_cast<T*>(c);
  }
 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void attach(std::unique_ptr<Component> c);
  void parentChanged();
  void refreshActive();

  // 1 when c is a T reached by a plain static_cast, -1 when it is no T, 2 (ask dynamic_cast each
  // time) otherwise.
  template <class T>
  static signed char learn(Component* c) {
    T* t = dynamic_cast<T*>(c);
    if (!t) return -1;
    return t == static_cast<T*>(c) ? 1 : 2;
  }

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = as<T>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject().collectInChildren(out, includeInactive);
  }

  World* world_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awaitingAwake_ = true;  // created, not yet through its first awake pass
  bool destroyPending_ = false;
  bool hooksEnded_ = false;  // onDisable/onDestroy have run: the object is only waiting to be freed
};

// Shows or hides the referenced object; an empty reference (its object gone or never set) is skipped.
inline void show(const Ref<GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace sky

/*
 * Owns an object's components and keeps its effective active state in step with its ancestors.
 * Attaching numbers a component's class and then hands it to the world; a change of active flag or
 * parent walks down the subtree, activating or deactivating components; messages go to the
 * components that publish the operation.
 */
#include "engine/core/game_object.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

int detail::componentTypeId(const std::type_info& type) {
  static std::unordered_map<std::type_index, int> ids;
  // A new class takes the map's size before insertion, so the first gets 0 and the second 1; a
  // known class keeps its number.
  return ids.try_emplace(std::type_index(type), static_cast<int>(ids.size())).first->second;
}

GameObject::GameObject(World& world, std::string name)
    : world_(&world), handle_(Handle::acquire()), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, while the object they point at still exists.
  components_.clear();
  Handle::release(handle_);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->typeId_ = detail::componentTypeId(typeid(*c));
  // Taken before the move empties c; the heap object stays put.
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_->componentAttached(ref);
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer >= kLayers) {
    log::error(str("layer ", layer, " for \"", name_, "\" is not within 0..", kLayers - 1, "; it stays on ", layer_));
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::parentChanged() { refreshActive(); }

void GameObject::refreshActive() {
  const Transform* p = transform_.parent();
  // The parent's flag is already updated when the walk reaches a child.
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (!awaitingAwake_ && !destroyPending_) {
      // Indexing with a fresh size each pass tolerates hooks that add components, which would
      // invalidate iterators.
      for (size_t i = 0; i < components_.size(); ++i) {
        if (now)
          world_->activate(*components_[i]);
        else
          world_->deactivate(*components_[i]);
      }
    }
  }
  // Children may change state in hooks; walk a copy.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* c : children) c->gameObject().refreshActive();
}

bool GameObject::sendMessage(std::string_view op, const OpArg& arg) {
  bool any = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    const OpTable* ops = c.operations();
    if (const Op* o = ops ? ops->find(op) : nullptr) {
      o->call(c, arg);
      any = true;
    }
  }
  if (!any) log::error(str("message \"", op, "\" to \"", name_, "\" has no receiver"));
  return any;
}

}  // namespace sky

// Components live on scene objects. Behaviours are components with the game's lifecycle hooks:
// awake (on creation), onEnable / onDisable (activation), start (before the first update), update,
// contacts, application pause and onDestroy. The order of these calls is pinned in engine/engine.h.
#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/op_link.h"
#include "engine/core/operations.h"

namespace sky {

class GameObject;
class Transform;
class World;
class Engine;
class Collider;
class Routine;

class Component {
 public:
  Component() : handle_(Handle::acquire()) {}
  virtual ~Component() { Handle::release(handle_); }
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  Handle handle() const { return handle_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // The operations this class publishes by name (see operations.h); none by default.
  virtual const OpTable* operations() const { return nullptr; }
  // Calls a published operation now; an unknown name logs an error and does nothing.
  bool call(std::string_view op, const OpArg& arg = {});
  bool call(const OpLinkBase& op, const OpArg& arg = {}) { return call(op.name(), arg); }
  // Adds an error line for each link this component holds as data (an animation event, say)
  // that does not resolve; run when a scene or template has been built (World::checkLinks).
  virtual void checkLinks(std::vector<std::string>& problems) const { (void)problems; }
  std::string typeName() const;
  // A dense number for the concrete class, the same for every component of that class; -1 until
  // the component is attached.
  int typeId() const { return typeId_; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onApplicationPause(bool) {}

  // Only behaviours get start/update calls; engine components (colliders, widgets) do not.
  virtual bool isBehaviour() const { return false; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool destroyed_ = false;
  int typeId_ = -1;  // dense number of the concrete class, given when attached (see GameObject::as)
  uint64_t order_ = 0;  // a behaviour's place in creation order
};

// The base of every game behaviour: delayed self-calls by name and routines.
class Behaviour : public Component {
 public:
  bool isBehaviour() const override { return true; }

  Engine& engine() const;  // defined in engine/engine.h

  // Calls the published operation `op` on this behaviour after `delay` seconds of scaled time.
  void invoke(std::string_view op, float delay, const OpArg& arg = {});
  void cancelInvoke();                   // every pending call of this behaviour
  void cancelInvoke(std::string_view op);  // every pending call of that name
  bool isInvoking(std::string_view op) const;
  // The same through the game's declared links (op_link.h).
  void invoke(const OpLinkBase& op, float delay, const OpArg& arg = {}) { invoke(op.name(), delay, arg); }
  void cancelInvoke(const OpLinkBase& op) { cancelInvoke(op.name()); }
  bool isInvoking(const OpLinkBase& op) const { return isInvoking(op.name()); }

  // Runs a routine owned by this behaviour; it stops when the owner is destroyed or deactivated.
  void startRoutine(Routine routine);
  void stopAllRoutines();
};

}  // namespace sky

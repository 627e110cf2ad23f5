/*
 * Passes a component's requests on to its owner object or that object's world, so hooks, delayed
 * calls and routines are run there; only setEnabled decides anything itself.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace sky {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // With no owner there is no world to reach, and before the first awake pass or under a hidden
  // parent only the flag changes. A repeated value has already returned above, so activate and
  // deactivate are called on real changes only.
  if (!owner_ || owner_->awaitingAwake_ || !owner_->activeInHierarchy()) return;
  if (on)
    world().activate(*this);
  else
    world().deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

bool Component::call(std::string_view op, const OpArg& arg) { return world().callOperation(*this, op, arg); }

std::string Component::typeName() const { return className(typeid(*this)); }

void Behaviour::invoke(std::string_view op, float delay, const OpArg& arg) { world().schedule(*this, op, delay, arg); }
void Behaviour::cancelInvoke() { world().cancelScheduled(*this); }
void Behaviour::cancelInvoke(std::string_view op) { world().cancelScheduled(*this, op); }
bool Behaviour::isInvoking(std::string_view op) const { return world().isScheduled(*this, op); }
void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }

}  // namespace sky

// The one live instance of a behaviour class, kept in the class's static `instance` field: set in
// awake(), it reads as empty once its object is gone, however the object ended (destroyed, left
// behind by a scene load, or freed with the world), because it holds a generation-checked handle.
#pragma once

#include "engine/core/handle.h"

namespace sky {

template <class T>
class Instance {
 public:
  constexpr Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  Instance& operator=(T* target) {
    ref_ = Ref<T>(target);
    return *this;
  }
  // Clears the field only if it still names `target` (a newer instance stays).
  void clearIf(const T* target) {
    if (get() == target) ref_ = nullptr;
  }

  T* get() const { return ref_.get(); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

 private:
  Ref<T> ref_;
};

}  // namespace sky

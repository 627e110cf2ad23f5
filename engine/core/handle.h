// Generation-counted handles: a reference to a destroyed object reads as empty, never dangles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sky {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  inline bool alive() const;
  explicit operator bool() const { return alive(); }
  bool operator==(const Handle&) const = default;

  static Handle acquire();       // main thread only
  static void release(Handle h);  // every copy of h reads as dead from now on
};

namespace detail {
// The current generation of every slot, mirrored from the slot store in handle.cpp so that
// alive(), asked millions of times a second, is a few loads rather than a call.
struct HandleGenerations {
  const uint32_t* generation = nullptr;
  uint32_t size = 0;
};
inline constinit HandleGenerations handleGenerations;
}  // namespace detail

// Slot 0 is never handed out, so a default Handle is always dead.
inline bool Handle::alive() const {
  const detail::HandleGenerations& g = detail::handleGenerations;
  return index != 0 && index < g.size && g.generation[index] == generation;
}

// A weak reference to a GameObject, a Component or a Transform: get() is null once the target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? target->handle() : Handle{}), ptr_(target) {}

  T* get() const { return ptr_ && handle_.alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  Handle handle_;
  T* ptr_ = nullptr;
};

}  // namespace sky

// A callable kept inside the object that holds it, with no heap allocation: tween and sequence
// callbacks live in pooled slots that are reused every frame. A capture that does not fit is a
// compile error, not a silent allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sky {

template <class Sig, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: implicit, so lambdas pass straight in
    static_assert(sizeof(D) <= Capacity, "callback captures too much; capture a pointer or an index instead");
    static_assert(alignof(D) <= alignof(std::max_align_t), "callback capture is over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<D>, "callback must be nothrow movable");
    ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
    invoke_ = [](void* p, Args... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); };
    manage_ = [](void* dst, void* src) noexcept {
      D* from = static_cast<D*>(src);
      if (dst) ::new (dst) D(std::move(*from));
      from->~D();
    };
  }

  InlineFunction(InlineFunction&& o) noexcept { moveFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      moveFrom(o);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  R operator()(Args... a) const { return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(a)...); }

  void reset() {
    if (manage_) manage_(nullptr, storage_);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  void moveFrom(InlineFunction& o) {
    if (!o.invoke_) return;
    o.manage_(storage_, o.storage_);
    invoke_ = std::exchange(o.invoke_, nullptr);
    manage_ = std::exchange(o.manage_, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void* dst, void* src) noexcept = nullptr;  // moves into dst (if any) and destroys src
};

}  // namespace sky

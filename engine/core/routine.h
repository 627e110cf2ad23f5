// Routines: C++20 coroutines for work that spans frames, owned by a behaviour.
//
//   sky::Routine PluginManager::probe() {
//     co_await sky::WaitSeconds{1.0f};          // scaled game time
//     co_await sky::NextFrame{};
//     co_await sky::WaitUntil{[&] { return request->isDone(); }};
//     co_await otherRoutine();                   // runs it to its end first
//   }
//   startRoutine(probe());
//
// g++ 12 destroys a temporary awaited object twice when it holds something that is not trivially
// copyable: a WaitUntil whose lambda captures a shared_ptr or a string must be a named variable
// (`sky::WaitUntil w{[req] {...}}; co_await std::move(w);`). Lambdas capturing only references or
// raw pointers are safe as temporaries.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace sky {

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> ready;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, Seconds, RealSeconds, Frame, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0;          // Seconds / RealSeconds: the time to resume at (set by the runner)
    float seconds = 0;         // requested wait
    std::function<bool()> ready;
    Handle child;              // Child: the nested routine being awaited
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds w) {
      wait = Wait::Seconds;
      seconds = w.seconds;
      until = -1;
      return {};
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      wait = Wait::RealSeconds;
      seconds = w.seconds;
      until = -1;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = Wait::Frame;
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = Wait::Until;
      ready = std::move(w.ready);
      return {};
    }
    std::suspend_always await_transform(Routine&& r) {
      wait = Wait::Child;
      child = r.release();
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace sky

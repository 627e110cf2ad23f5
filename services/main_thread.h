// The main-thread queue: any thread may queue work with MainThread::Call; the executer drains
// it on the main thread every 0.01 s of game time, one-argument calls first, each in the order
// queued. Work queued before the queue's first frame is dropped.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/routine.h"

struct CallInfo {
  std::function<void(std::any)> func;
  std::any parameter;
  void Execute() const { func(parameter); }
};

class MainThread : public sky::Behaviour {
 public:
  static inline std::deque<CallInfo> calls;
  static inline std::deque<std::function<void()>> functions;
  static inline std::mutex callsLock;
  static inline std::mutex functionsLock;

  static constexpr float kInterval = 0.01f;

  static void Call(std::function<void()> func);
  static void Call(std::function<void(std::any)> Func, std::any Parameter);

  void start() override;

 private:
  sky::Routine Executer();
  static void Drain();
};

/*
 * Keeps two locked queues that other threads fill through Call and one routine empties at each
 * interval. start() clears both before starting that routine, so only work queued later is run.
 */
#include "services/main_thread.h"

void MainThread::Call(std::function<void()> func) {
  std::lock_guard g(functionsLock);
  functions.push_back(std::move(func));
}

void MainThread::Call(std::function<void(std::any)> Func, std::any Parameter) {
  std::lock_guard g(callsLock);
  calls.push_back(CallInfo{std::move(Func), std::move(Parameter)});
}

void MainThread::start() {
  {
    std::lock_guard g(callsLock);
    calls = {};
  }
  {
    std::lock_guard g(functionsLock);
    functions = {};
  }
  startRoutine(Executer());
}

sky::Routine MainThread::Executer() {
  for (;;) {
    co_await sky::WaitSeconds{kInterval};
    Drain();
  }
}

// Each entry is taken under its list's lock and run without it, so queued work may queue more.
void MainThread::Drain() {
  for (;;) {
    CallInfo call;
    {
      std::lock_guard g(callsLock);
      if (calls.empty()) break;
      call = std::move(calls.front());
      calls.pop_front();
    }
    if (call.func) call.Execute();
  }
  // A one-argument call that queues a plain function sees it run in this same drain; a plain
  // function that queues a one-argument call leaves it for the next, as the loop above has ended.
  for (;;) {
    std::function<void()> f;
    {
      std::lock_guard g(functionsLock);
      if (functions.empty()) break;
      f = std::move(functions.front());
      functions.pop_front();
    }
    if (f) f();
  }
}

// Cost of the engine's frame itself.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

class Idle : public sky::Behaviour {
 public:
  void update() override {}
};

// One frame with N behaviours whose update does nothing: the bookkeeping every frame pays.
void BM_FrameEmptyBehaviours(benchmark::State& state) {
  sky::Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.createObject("idle").addComponent<Idle>();
  engine.step();
  for (auto _ : state) engine.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEmptyBehaviours)->Arg(1000);

// Delayed self-calls: schedule and fire one per behaviour per frame.
class Ticker : public sky::Behaviour {
 public:
  void Tick() { invoke("Tick", 0.0f); }
  const sky::OpTable* operations() const override {
    static const sky::OpTable ops{sky::op<&Ticker::Tick>("Tick")};
    return &ops;
  }
};

void BM_FrameDelayedCalls(benchmark::State& state) {
  sky::Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.createObject("t").addComponent<Ticker>()->Tick();
  engine.step();
  for (auto _ : state) engine.step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameDelayedCalls)->Arg(100);

}  // namespace

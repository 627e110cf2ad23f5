// The plug-in layer's hot spots: reading the configuration documents, the time text, and
// handing work to the main thread.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "services/date_time.h"
#include "services/main_thread.h"
#include "services/server_data.h"

namespace {

std::string asset(const char* name) {
  std::ifstream in(std::string(SKY_ASSETS_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ParseBaseData(benchmark::State& state) {
  const std::string text = asset("BaseData.txt");
  const BaseData current;
  for (auto _ : state) benchmark::DoNotOptimize(services::parseBaseData(text, current));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseBaseData);

void BM_ParseTimeText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(services::parseTimeText("17-12-2026#15:52:20"));
}
BENCHMARK(BM_ParseTimeText);

// Calls queued from another thread and run by the executer in the next frame.
void BM_MainThreadQueue(benchmark::State& state) {
  const int calls = static_cast<int>(state.range(0));
  sky::Engine engine;
  engine.createObject("MainThread").addComponent<MainThread>();
  engine.step();
  int ran = 0;
  for (auto _ : state) {
    std::thread producer([&] {
      for (int i = 0; i < calls; ++i) MainThread::Call([&ran] { ++ran; });
    });
    producer.join();
    engine.step();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_MainThreadQueue)->Arg(10)->Arg(1000);

}  // namespace

// One frame of N live tweens on our tween engine against the same workload on tweeny (Debian's
// libtweeny-dev): half move tweens of scene transforms, half value tweens with a per-step callback,
// mixed easing curves and durations. Ours also checks each target's weak handle, writes the
// transform itself and loops; tweeny has no targets or loops, so its callback writes the transform
// and the loop rewinds a finished tween. Items per second are tween-steps.
//   bench_tweens --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>  // tweeny's headers need it first with g++ 12

#include <tweeny/tweeny.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

float durationOf(int i) { return 1.0f + 0.5f * static_cast<float>(i % 5); }

struct Scene {
  explicit Scene(int n) {
    for (int i = 0; i < n / 2; ++i) objects.push_back(&world.createObject("o").transform());
  }
  sky::World world;
  std::vector<sky::Transform*> objects;
};

void BM_Tweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  sky::TweenManager tw;
  tw.reserve(n, 50);
  float sink = 0;
  const sky::Ease eases[] = {sky::Ease::InOutSine, sky::Ease::OutQuad, sky::Ease::OutBack};
  for (int i = 0; i < n; ++i) {
    const sky::Ease e = eases[i % 3];
    if (i % 2 == 0)
      tw.move(*scene.objects[i / 2], {1.0f * i, 2, 3}, durationOf(i)).ease(e).loops(-1);
    else
      tw.value(0.0f, 1.0f, durationOf(i), [&sink](float v) { sink += v; }).ease(e).loops(-1);
  }
  for (auto _ : state) {
    tw.update(kFrame);
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Tweeny(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene(n);
  float sink = 0;
  std::vector<tweeny::tween<float, float, float>> moves;
  std::vector<tweeny::tween<float>> values;
  for (int i = 0; i < n; ++i) {
    const auto ms = static_cast<uint32_t>(durationOf(i) * 1000);
    if (i % 2 == 0) {
      sky::Transform* t = scene.objects[i / 2];
      const glm::vec3 p = t->position();
      auto tw = tweeny::from(p.x, p.y, p.z).to(1.0f * i, 2.0f, 3.0f).during(ms);
      if (i % 3 == 0) tw.via(tweeny::easing::sinusoidalInOut);
      if (i % 3 == 1) tw.via(tweeny::easing::quadraticOut);
      if (i % 3 == 2) tw.via(tweeny::easing::backOut);
      tw.onStep([t](float x, float y, float z) {
        t->setPosition({x, y, z});
        return false;
      });
      moves.push_back(std::move(tw));
    } else {
      auto tw = tweeny::from(0.0f).to(1.0f).during(ms);
      if (i % 3 == 0) tw.via(tweeny::easing::sinusoidalInOut);
      if (i % 3 == 1) tw.via(tweeny::easing::quadraticOut);
      if (i % 3 == 2) tw.via(tweeny::easing::backOut);
      tw.onStep([&sink](float v) {
        sink += v;
        return false;
      });
      values.push_back(std::move(tw));
    }
  }
  const auto stepMs = static_cast<int32_t>(kFrame * 1000);
  for (auto _ : state) {
    for (auto& t : moves) {
      t.step(stepMs);
      if (t.progress() >= 1.0f) t.seek(0.0f, true);
    }
    for (auto& t : values) {
      t.step(stepMs);
      if (t.progress() >= 1.0f) t.seek(0.0f, true);
    }
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

// Side by side: each size on ours, then on tweeny.
BENCHMARK(BM_Tweens)->Arg(1250);
BENCHMARK(BM_Tweeny)->Arg(1250);
BENCHMARK(BM_Tweens)->Arg(10000);
BENCHMARK(BM_Tweeny)->Arg(10000);

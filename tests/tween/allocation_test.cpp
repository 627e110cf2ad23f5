// Steady-state tweening must not touch the heap: this file replaces the global operator new to
// count allocations while a test asks for it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacement pairs malloc with free; g++ cannot see that across the two functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace sky;

TEST(TweenAllocation, SteadyStateMakesAndEndsTweensWithoutAllocating) {
  World world;
  std::vector<Transform*> objects;
  for (int i = 0; i < 300; ++i) objects.push_back(&world.createObject("o").transform());
  auto* owner = world.createObject("panel").addComponent<Component>();
  std::vector<glm::vec3> path;
  for (int i = 0; i < 40; ++i) path.push_back({i, 0.1f * i, 2.0f * i});

  TweenManager tw;
  tw.reserve(1250, 50);
  double sink = 0;
  // One round fills the reserve with every kind of tween and a few sequences, then plays it out.
  auto round = [&] {
    for (int i = 0; i < 1200; ++i) {
      Transform& t = *objects[i % objects.size()];
      const float d = 0.1f + 0.01f * (i % 7);
      switch (i % 6) {
        case 0: tw.move(t, {1, 2, 3}, d).ease(Ease::InOutSine).onComplete([&sink] { sink += 1; }); break;
        case 1: tw.localMoveY(t, 5, d).loops(2, LoopType::Yoyo).from(); break;
        case 2: tw.rotate(t, Transform::fromEuler({0, 90, 0}), d); break;
        case 3: tw.value(*owner, 0.0f, 1.0f, d, [&sink](float v) { sink += v; }); break;
        case 4: tw.valueInt(0, 100, d, [&sink](int v) { sink += v; }).delay(0.05f); break;
        case 5: tw.path(t, i % 60 == 5 ? std::span<const glm::vec3>(path) : std::span<const glm::vec3>(), d); break;
      }
    }
    for (int s = 0; s < 40; ++s)
      tw.sequence()
          .append(tw.scale(*objects[s], {2, 2, 2}, 0.05f))
          .appendInterval(0.05f)
          .appendCallback([&sink] { sink += 1; });
    for (int f = 0; f < 30 && tw.activeCount() > 0; ++f) tw.update(1.0f / 60.0f);
    tw.kill(*objects[0]);
    tw.update(1.0f);
  };
  round();  // warm-up: path buffers and lists reach their working size
  ASSERT_EQ(tw.activeCount(), 0);

  allocations = 0;
  counting = true;
  round();
  round();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(tw.activeCount(), 0);
  EXPECT_GT(sink, 0);
}

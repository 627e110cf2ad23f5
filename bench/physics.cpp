// One physics step of a busy field: 60 bodies (30 kinematic ones moved by script every frame, as
// tweens move the disc and the team-mates, and 30 dynamic ones bouncing in a walled arena) and 40
// static trigger zones, half of them crossed by the moving bodies. Goal: under 100 microseconds.
//   bench_physics --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using namespace sky;

void BM_PhysicsStep(benchmark::State& state) {
  World world;
  PhysicsWorld physics(world);
  world.setService(&physics);

  // The ground's top lies at y = 0, and the walls' inner faces at 20.5 - 0.5 = 20 meet its edges,
  // leaving no gap for a body to fall through.
  auto solid = [&](const char* name, glm::vec3 pos, glm::vec3 size) {
    GameObject& go = world.createObject(name);
    go.transform().setPosition(pos);
    go.addComponent<BoxCollider>()->size = size;
  };
  solid("ground", {0, -0.5f, 0}, {40, 1, 40});
  solid("wall", {20.5f, 2, 0}, {1, 4, 40});
  solid("wall", {-20.5f, 2, 0}, {1, 4, 40});
  solid("wall", {0, 2, 20.5f}, {40, 4, 1});
  solid("wall", {0, 2, -20.5f}, {40, 4, 1});

  std::vector<GameObject*> movers;
  std::vector<RigidBody*> dynamics;
  for (int i = 0; i < 60; ++i) {
    GameObject& go = world.createObject("body");
    // A grid of ten columns and six rows, with heights cycling through 1, 2 and 3. Body 37 starts
    // at x = -15 + 7 * 3 = 6, y = 2, z = -15 + 3 * 6 = 3.
    const float x = -15.0f + static_cast<float>(i % 10) * 3.0f;
    const float z = -15.0f + static_cast<float>(i / 10) * 6.0f;
    go.transform().setPosition({x, 1.0f + static_cast<float>(i % 3), z});
    auto* rb = go.addComponent<RigidBody>();
    if (i % 2 == 0) {
      rb->setKinematic(true);
      go.addComponent<SphereCollider>()->radius = 0.4f;
      movers.push_back(&go);
    } else {
      auto* c = go.addComponent<CapsuleCollider>();
      c->radius = 0.3f;
      c->height = 1.6f;
      dynamics.push_back(rb);
    }
  }
  for (int i = 0; i < 40; ++i) {
    GameObject& go = world.createObject("zone");
    // Eight columns by five rows. The spacings of 4.5 and 8 exceed the zone size of 3, so zones
    // never overlap each other.
    go.transform().setPosition({-18.0f + static_cast<float>(i % 8) * 4.5f, 1, -16.0f + static_cast<float>(i / 8) * 8.0f});
    auto* b = go.addComponent<BoxCollider>();
    b->size = {3, 2, 3};
    b->isTrigger = true;
  }
  world.flushNew();

  const float dt = Time::kFixedStep;
  int frame = 0;
  auto advance = [&] {
    // Time comes from the frame counter, not a clock, so the scripted motion does not depend on
    // how fast the machine runs.
    const float t = static_cast<float>(frame) * dt;
    for (size_t i = 0; i < movers.size(); ++i) {
      glm::vec3 p = movers[i]->transform().position();
      // The index shifts the phase so the movers do not move in step. Each frame adds at most 0.08
      // per axis to the current position.
      p.x += std::sin(t * 2.0f + static_cast<float>(i)) * 0.08f;
      p.z += std::cos(t * 1.5f + static_cast<float>(i)) * 0.08f;
      movers[i]->transform().setPosition(p);
    }
    // Regular kicks keep the dynamic bodies from staying at rest. They come before the step so
    // that it already includes them.
    if (frame % 90 == 0)
      for (size_t i = 0; i < dynamics.size(); ++i)
        dynamics[i]->addForce({std::sin(static_cast<float>(i + frame)) * 3.0f, 5.0f, std::cos(static_cast<float>(i)) * 3.0f},
                              ForceMode::Impulse);
    physics.step(dt);
    ++frame;
  };
  // The counter carries on into the measured loop, which starts at frame 120 and meets its first
  // kick at frame 180.
  for (int i = 0; i < 120; ++i) advance();  // settle first
  for (auto _ : state) advance();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

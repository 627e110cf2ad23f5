// A world with a physics world ticked the way the engine ticks it, and a behaviour that records
// the contact hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sky::test {

class Recorder : public Behaviour {
 public:
  std::vector<std::string> events;  // "enter Wall", "stay Frisbee", "hit Wall": kind and the other's tag
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().tag()); }
  void onTriggerStay(Collider& other) override { events.push_back("stay " + other.gameObject().tag()); }
  void onCollisionEnter(Collider& other) override { events.push_back("hit " + other.gameObject().tag()); }
  int count(const std::string& kind) const {
    int n = 0;
    for (auto& e : events)
      if (e.rfind(kind, 0) == 0) ++n;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld physics{world};

  PhysicsTest() { world.setService(&physics); }

  // One frame: the world's phases, then the physics step, then end-of-frame destruction.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world.time().advance(Time::kFixedStep);
      world.flushNew();
      world.runStarts();
      world.runUpdates();
      world.runScheduled();
      physics.step(world.time().deltaTime);
      world.runEndOfFrame();
    }
  }

  GameObject& object(const std::string& name, const std::string& tag, const glm::vec3& pos,
                     Transform* parent = nullptr) {
    GameObject& go = world.createObject(name, parent);
    go.setTag(tag);
    go.transform().setPosition(pos);
    return go;
  }

  BoxCollider* box(GameObject& go, const glm::vec3& size, bool trigger = false) {
    auto* b = go.addComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
  }

  SphereCollider* sphere(GameObject& go, float radius, bool trigger = false) {
    auto* s = go.addComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return s;
  }

  RigidBody* body(GameObject& go, bool kinematic) {
    auto* rb = go.addComponent<RigidBody>();
    rb->setKinematic(kinematic);
    return rb;
  }
};

}  // namespace sky::test

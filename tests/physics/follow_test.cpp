// Colliders that stand still are not looked at again each step; whatever moves or reshapes one,
// directly or from anywhere above it, must still reach Bullet.
#include <gtest/gtest.h>

#include <functional>

#include "tests/physics/physics_fixture.h"

using namespace sky;
using sky::test::PhysicsTest;
using sky::test::Recorder;

namespace {

// root > holder > probe, a sphere of radius 0.5 (a trigger unless `solid`), and a static box
// of size 2 at the origin. The probe starts at z = 5 (z = 0 when `solid`, inside the box).
struct Follow {
  const char* name;
  bool solid;
  std::function<void(Transform& root, Transform& holder, SphereCollider& probe, PhysicsTest& t)> change;
  const char* event;
};

void PrintTo(const Follow& f, std::ostream* os) { *os << f.name; }

class Following : public PhysicsTest, public ::testing::WithParamInterface<Follow> {
 public:
  RigidBody* addBody(GameObject& go) { return body(go, true); }
};

TEST_P(Following, ReachesTheContacts) {
  const Follow& f = GetParam();
  box(object("box", "Box", {0, 0, 0}), {2, 2, 2});
  GameObject& root = object("root", "Root", {0, 0, f.solid ? 0.0f : 5.0f});
  GameObject& holder = world.createObject("holder", &root.transform());
  GameObject& probe = world.createObject("probe", &holder.transform());
  SphereCollider* s = sphere(probe, 0.5f, !f.solid);
  auto* rec = probe.addComponent<Recorder>();
  frame(3);
  ASSERT_TRUE(rec->events.empty());
  f.change(root.transform(), holder.transform(), *s, *this);
  frame(1);
  EXPECT_EQ(rec->count(f.event), 1) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Following,
    ::testing::Values(
        Follow{"root moved", false, [](Transform& r, Transform&, SphereCollider&, PhysicsTest&) { r.setPosition({0, 0, 1}); },
               "enter Box"},
        Follow{"holder moved", false,
               [](Transform&, Transform& h, SphereCollider&, PhysicsTest&) { h.setLocalPosition({0, 0, -4}); }, "enter Box"},
        Follow{"root scaled", false,
               [](Transform& r, Transform&, SphereCollider&, PhysicsTest&) { r.setLocalScale({10, 10, 10}); }, "enter Box"},
        Follow{"centre moved", false, [](Transform&, Transform&, SphereCollider& p, PhysicsTest&) { p.center = {0, 0, -4}; },
               "enter Box"},
        Follow{"radius grown", false, [](Transform&, Transform&, SphereCollider& p, PhysicsTest&) { p.radius = 4.5f; },
               "enter Box"},
        Follow{"body joins above", true,
               [](Transform& r, Transform&, SphereCollider&, PhysicsTest& t) {
                 static_cast<Following&>(t).addBody(r.gameObject());
               },
               "hit Box"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

}  // namespace

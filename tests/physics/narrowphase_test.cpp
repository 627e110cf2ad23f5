// Shapes that meet through the physics world's own shortcuts: solid spheres and capsules on boxes,
// bodies that use their one collider's shape directly, kinematic bodies at rest, and a step that
// allocates nothing once the scene has settled.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/allocation_counter.h"
#include "tests/physics/physics_fixture.h"

using namespace sky;
using sky::test::PhysicsTest;
using sky::test::Recorder;

namespace {

class Landing : public PhysicsTest {
 protected:
  GameObject* ground = nullptr;
  void SetUp() override {
    ground = &object("ground", "Ground", {0, -0.5f, 0});
    box(*ground, {40, 1, 40});  // top face at y = 0
  }
};

struct DropCase {
  const char* name;
  void (*make)(GameObject&);
  glm::vec3 rotationDegrees;
  float restHeight;  // of the centre, lying still on the ground
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }  // the case's name in test lists

class Drop : public Landing, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, FallsLandsOnceAndComesToRestOnTheSurface) {
  GameObject& thing = object("thing", "Thing", {0, 1.5f, 0});
  thing.transform().setEulerAngles(GetParam().rotationDegrees);
  RigidBody* rb = body(thing, false);
  GetParam().make(thing);
  auto* rec = thing.addComponent<Recorder>();
  frame(60 * 4);
  const glm::vec3 p = thing.transform().position();
  EXPECT_NEAR(p.y, GetParam().restHeight, 0.02f);
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_LT(glm::length(rb->velocity()), 0.02f);
  EXPECT_EQ(rec->events, std::vector<std::string>{"hit Ground"});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Drop,
    ::testing::Values(DropCase{"Sphere", [](GameObject& g) { g.addComponent<SphereCollider>()->radius = 0.25f; }, {0, 0, 0},
                               0.25f},
                      DropCase{"CapsuleLyingAlongX",
                               [](GameObject& g) {
                                 auto* c = g.addComponent<CapsuleCollider>();
                                 c->radius = 0.3f;
                                 c->height = 1.6f;
                                 c->axis = CapsuleCollider::Axis::X;
                               },
                               {0, 0, 0}, 0.3f},
                      DropCase{"CapsuleLyingTurned",
                               [](GameObject& g) {
                                 auto* c = g.addComponent<CapsuleCollider>();
                                 c->radius = 0.3f;
                                 c->height = 1.6f;
                               },
                               {90, 30, 0}, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Landing, SphereSunkDeepIntoTheGroundIsPushedOut) {
  GameObject& ball = object("ball", "Ball", {0, -0.3f, 0});  // centre 0.3 below the surface
  body(ball, false)->useGravity = false;
  sphere(ball, 0.4f);
  frame(60);
  EXPECT_GT(ball.transform().position().y, 0.3f);
}

TEST_F(Landing, CapsuleRollsOffAWallItLeansOn) {
  GameObject& wall = object("wall", "Wall", {1, 2, 0});
  box(wall, {0.2f, 4, 4});  // face at x = 0.9
  GameObject& log = object("log", "Log", {0.5f, 1, 0});
  body(log, false);
  auto* c = log.addComponent<CapsuleCollider>();
  c->radius = 0.3f;
  c->height = 2.0f;
  log.transform().setEulerAngles({0, 0, 20});  // leaning towards +x, its top into the wall
  frame(60 * 3);
  // It slides down along the wall and settles on the ground, never passing through either.
  const glm::vec3 p = log.transform().position();
  EXPECT_LT(p.x, 0.9f);
  EXPECT_LT(p.y, 1.0f);
  EXPECT_GT(p.y, 0.25f);
}

// A body with one collider uses its shape directly until the collider moves off centre, and a
// compound from then on: the shape is where the collider says either way.
TEST_F(PhysicsTest, SingleColliderBodyFollowsItsColliderCentre) {
  GameObject& zone = object("zone", "Zone", {0, 0, 0});
  box(zone, {1, 1, 1}, true);
  auto* rec = zone.addComponent<Recorder>();
  GameObject& mate = object("mate", "Player", {2, 0, 0});
  body(mate, true);
  SphereCollider* s = sphere(mate, 0.3f);
  frame(2);
  EXPECT_EQ(rec->count("stay"), 0);
  s->center = {-1.5f, 0, 0};  // now over the zone
  frame(2);
  EXPECT_EQ(rec->count("enter"), 1);
  EXPECT_EQ(rec->count("stay"), 2);
  s->center = {0, 0, 0};
  frame(5);  // longer apart than a resting contact may flicker
  EXPECT_EQ(rec->count("stay"), 2);
  mate.transform().setPosition({0.5f, 0, 0});
  frame();
  EXPECT_EQ(rec->count("enter"), 2);
}

// A kinematic box parked in a trigger zone and against a wall: still objects keep their contacts
// without being measured again, and are measured again as soon as one moves.
TEST_F(PhysicsTest, KinematicBodyAtRestKeepsItsContactsUntilItMoves) {
  GameObject& zone = object("zone", "Zone", {0, 0, 0});
  box(zone, {2, 2, 1.6f}, true);  // up to z = 0.8
  auto* zoneRec = zone.addComponent<Recorder>();
  GameObject& wall = object("wall", "Wall", {0, 0, 1.5f});
  box(wall, {4, 4, 1});  // face at z = 1
  auto* wallRec = wall.addComponent<Recorder>();
  GameObject& cart = object("cart", "Cart", {0, 0, -5});
  body(cart, true);
  box(cart, {0.5f, 0.5f, 0.5f});
  frame(2);
  cart.transform().setPosition({0, 0, 0.8f});  // in the zone, its front face into the wall
  frame(30);
  EXPECT_EQ(zoneRec->events.front(), "enter Cart");
  EXPECT_EQ(zoneRec->count("stay Cart"), 30);
  EXPECT_EQ(wallRec->events, std::vector<std::string>{"hit Cart"});

  cart.transform().setPosition({0, 0, 5});  // out of both, after a long rest
  frame(10);
  EXPECT_EQ(zoneRec->count("stay Cart"), 30);
  cart.transform().setPosition({0, 0, 0.8f});
  frame();
  EXPECT_EQ(zoneRec->count("enter Cart"), 2);
  EXPECT_EQ(wallRec->count("hit Cart"), 2);
}

TEST_F(PhysicsTest, SettledStepAllocatesNothing) {
  box(object("ground", "Ground", {0, -0.5f, 0}), {20, 1, 20});
  std::vector<GameObject*> movers;
  std::vector<RigidBody*> balls;
  for (int i = 0; i < 8; ++i) {
    GameObject& m = object("mover", "Mover", {-6.0f + 1.5f * static_cast<float>(i), 1, 0});
    body(m, true);
    sphere(m, 0.4f);
    m.addComponent<Recorder>()->events.reserve(4096);
    movers.push_back(&m);
    GameObject& d = object("ball", "Ball", {-6.0f + 1.5f * static_cast<float>(i), 2, 3});
    balls.push_back(body(d, false));
    auto* c = d.addComponent<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.2f;
    GameObject& z = object("zone", "Zone", {-6.0f + 1.5f * static_cast<float>(i), 1, 1.5f});
    box(z, {1, 2, 1}, true);
  }
  int n = 0;
  auto step = [&] {
    for (size_t i = 0; i < movers.size(); ++i)
      movers[i]->transform().setPosition({-6.0f + 1.5f * static_cast<float>(i), 1, 1.5f + 1.5f * std::sin(0.05f * n)});
    if (n % 60 == 0)
      for (RigidBody* b : balls) b->addForce({0, 4, 0}, ForceMode::Impulse);
    physics.step(Time::kFixedStep);
    ++n;
  };
  frame();
  for (int i = 0; i < 240; ++i) step();  // every pair met once, every buffer at its size
  test::startCountingAllocations();
  for (int i = 0; i < 120; ++i) step();
  EXPECT_EQ(test::stopCountingAllocations(), 0);
  EXPECT_GT(movers.front()->getComponent<Recorder>()->count("stay"), 0) << "the movers did cross the zones";
}

}  // namespace

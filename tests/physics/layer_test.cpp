// Layers told never to meet: no contacts and no pushing, whether set before the colliders exist
// or while they already touch, and undone as readily.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "tests/physics/physics_fixture.h"

using namespace sky;
using sky::test::PhysicsTest;
using sky::test::Recorder;

namespace {

constexpr int kGround = 3, kReach = 5;

class Layers : public PhysicsTest {
 protected:
  GameObject* ground = nullptr;
  Recorder* reach = nullptr;  // a trigger sunk into the ground, as an opponent's reach box is
  void SetUp() override {
    ground = &object("ground", "Ground", {0, -0.5f, 0});
    ground->setLayer(kGround);
    box(*ground, {40, 1, 40});
    GameObject& opp = object("opp", "Opponent", {0, 0.5f, 0});
    opp.setLayer(kReach);
    box(opp, {2, 2, 2}, true);
    reach = opp.addComponent<Recorder>();
  }
};

}  // namespace

TEST_F(Layers, IgnoredPairsRaiseNothingAndMeetAgainWhenAllowed) {
  frame();
  EXPECT_EQ(reach->count("stay Ground"), 1) << "layers meet unless told otherwise";
  physics.ignoreLayerCollision(kReach, kGround);
  EXPECT_FALSE(physics.layersCollide(kGround, kReach)) << "both ways";
  EXPECT_TRUE(physics.layersCollide(kReach, kReach));
  frame(3);
  EXPECT_EQ(reach->count("stay Ground"), 1);

  // A team-mate walking in is still heard: only the ground's layer is ignored.
  GameObject& mate = object("mate", "Player", {0, 0.5f, 0.5f});
  sphere(mate, 0.5f);
  frame();
  EXPECT_EQ(reach->events.back(), "stay Player");

  physics.ignoreLayerCollision(kGround, kReach, false);
  frame();
  EXPECT_EQ(reach->count("enter Ground"), 2) << "a pair allowed again enters afresh";
}

TEST_F(Layers, ObjectMovedToAnIgnoredLayerStopsMeeting) {
  physics.ignoreLayerCollision(kGround, 7);
  frame();
  EXPECT_EQ(reach->count("stay Ground"), 1);
  reach->gameObject().setLayer(7);
  frame(2);
  EXPECT_EQ(reach->count("stay Ground"), 1);
  reach->gameObject().setLayer(kReach);
  frame();
  EXPECT_EQ(reach->count("stay Ground"), 2);
}

TEST_F(Layers, ABodyOnAnIgnoredLayerFallsThroughTheGround) {
  GameObject& ball = object("ball", "Ball", {0, 2, 5});
  ball.setLayer(kReach);
  body(ball, false);
  sphere(ball, 0.25f);
  physics.ignoreLayerCollision(kReach, kGround);
  frame(90);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  ball.setLayer(0);
  ball.transform().setPosition({0, 2, 5});
  ball.getComponent<RigidBody>()->setVelocity(glm::vec3(0.0f));
  frame(120);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f) << "on the default layer it lands";
}

TEST_F(Layers, NumbersOutsideTheTableAreRefused) {
  log::Capture log;
  reach->gameObject().setLayer(GameObject::kLayers);
  EXPECT_EQ(reach->gameObject().layer(), kReach);
  physics.ignoreLayerCollision(-1, kGround);
  EXPECT_EQ(log.errorCount(), 2);
  frame();
  EXPECT_EQ(reach->count("stay Ground"), 1);
}

/*
 * Tests rigid bodies through whole frames of the physics fixture: objects are placed, pushed or
 * moved by code, and after frame() their pose, velocity and recorded hits are compared with values
 * worked out by hand. Every test shares a large ground box whose recorder counts the hits on it.
 * One frame is 1/60 s, which the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/physics/physics_fixture.h"

using namespace sky;
using sky::test::PhysicsTest;
using sky::test::Recorder;

namespace {

class BodyTest : public PhysicsTest {
 protected:
  GameObject* ground = nullptr;
  Recorder* groundRec = nullptr;
  void SetUp() override {
    ground = &object("ground", "Ground", {0, -0.5f, 0});
    box(*ground, {40, 1, 40});  // top face at y = 0
    groundRec = ground->addComponent<Recorder>();
  }
};

TEST_F(BodyTest, DiscPushedOffCentreFallsTumblesAndComesToRest) {
  GameObject& disc = object("disc", "Frisbee", {0, 2, 0});
  RigidBody* rb = body(disc, false);
  rb->mass = 0.2f;
  box(disc, {0.6f, 0.06f, 0.6f});
  frame();
  // Up and forward, at the disc's right edge: a spin about more than one axis.
  rb->addForceAtPosition(glm::vec3(0, 1, 0) * 20.0f + glm::vec3(0, 0, 1) * 40.0f,
                         disc.transform().position() + disc.transform().right() * 0.3f);
  frame();
  EXPECT_GT(glm::length(rb->angularVelocity()), 1.0f);
  // 40 / 60 / 0.2 gives about 3.3 units per second, so 1.0 leaves ample room.
  EXPECT_GT(rb->velocity().z, 1.0f);  // impulse 40 N x 1/60 s on 0.2 kg
  // The upward push gives 20 / 60 / 0.2, about 1.7 units per second, or less than 0.03 in one
  // frame.
  EXPECT_LT(disc.transform().position().y, 2.2f);

  // Once it has landed and slowed down, lying there raises no further hits.
  int settledHits = -1;
  for (int i = 0; i < 60 * 8; ++i) {
    frame();
    // Takes the count once, at the first slow frame after a landing. Should the disc never slow
    // down, it stays at -1 and the check below fails.
    if (settledHits < 0 && groundRec->count("hit") > 0 && glm::length(rb->velocity()) < 0.1f)
      settledHits = groundRec->count("hit Frisbee");
  }
  EXPECT_GE(settledHits, 1);
  EXPECT_EQ(groundRec->count("hit Frisbee"), settledHits);
  const glm::vec3 p = disc.transform().position();
  // Half the disc's thickness of 0.06.
  EXPECT_NEAR(p.y, 0.03f, 0.02f) << "lies flat on the ground";
  EXPECT_GT(p.z, 0.5f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
  EXPECT_LT(glm::length(rb->angularVelocity()), 0.01f);
}

TEST_F(BodyTest, SwitchingKinematicToDynamicKeepsThePoseAndFalls) {
  GameObject& hand = object("hand", "Untagged", {1, 3, 2});
  GameObject& disc = object("disc", "Frisbee", {1, 3, 2}, &hand.transform());
  const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  disc.transform().setRotation(turned);
  RigidBody* rb = body(disc, true);
  sphere(disc, 0.2f);
  frame(10);
  EXPECT_EQ(disc.transform().position(), glm::vec3(1, 3, 2)) << "a kinematic body never moves by itself";

  // One unit within one frame would be 60 units per second if the hand's motion were passed on; x
  // staying at 2 after the release shows that it is not.
  hand.transform().setPosition({2, 3, 2});  // carried by the hand
  frame();
  disc.transform().setParent(nullptr);
  rb->setKinematic(false);
  frame();
  glm::vec3 p = disc.transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 2.0f, 1e-4f);
  EXPECT_LT(p.y, 3.0f);
  // One frame of gravity is 9.81 / 3600, about 0.003, so y is near 2.997.
  EXPECT_GT(p.y, 2.99f) << "starts at rest, without the hand's motion";
  EXPECT_GT(std::abs(glm::dot(disc.transform().rotation(), turned)), 0.9999f);

  // With the frame above that makes 30, so y = 3 - 0.5 x 9.81 x 0.25, about 1.77.
  frame(29);  // half a second of free fall: 0.5 g t^2
  EXPECT_NEAR(disc.transform().position().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.05f);

  // Moved by code while dynamic: it carries on from there.
  disc.transform().setPosition({-4, 10, 0});
  frame();
  EXPECT_NEAR(disc.transform().position().x, -4.0f, 1e-4f);
  // Its falling speed of about 5 units per second is kept, which costs some 0.08 in this frame.
  EXPECT_NEAR(disc.transform().position().y, 10.0f, 0.2f);

  rb->setKinematic(true);
  frame(10);
  EXPECT_NEAR(disc.transform().position().y, 10.0f, 0.2f);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST_F(BodyTest, ForcesActOverOneStepAndImpulsesAtOnce) {
  GameObject& a = object("a", "A", {0, 5, 0});
  RigidBody* ra = body(a, false);
  ra->useGravity = false;
  ra->mass = 2.0f;
  sphere(a, 0.5f);
  frame();
  ra->addForce({12, 0, 0});
  ra->addForce({0, 0, 4}, ForceMode::Impulse);
  frame();
  EXPECT_NEAR(ra->velocity().x, 12.0f / 60.0f / 2.0f, 1e-4f);
  // An impulse is divided by the mass only: 4 / 2 = 2. The force above also counts the step's
  // time: 12 / 60 / 2 = 0.1.
  EXPECT_NEAR(ra->velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(ra->velocity().y, 0.0f, 1e-6f);

  ra->setKinematic(true);
  ra->addForce({100, 0, 0}, ForceMode::Impulse);  // ignored while kinematic
  frame();
  ra->setKinematic(false);
  frame();
  // Neither the speed from before the switch nor the ignored impulse may come back; gravity is
  // off, so zero is exact.
  EXPECT_EQ(ra->velocity(), glm::vec3(0.0f));
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOneAndAChildColliderMovesWithItsBody) {
  GameObject& pusher = object("pusher", "Pusher", {-2, 0.5f, 0});
  body(pusher, true);
  // The blade has a collider but no body of its own, so it moves and pushes as part of its
  // parent's body.
  GameObject& blade = object("blade", "Pusher", {-2, 0.5f, 0}, &pusher.transform());
  box(blade, {0.2f, 1, 1});
  GameObject& crate = object("crate", "Crate", {0, 0.5f, 0});
  body(crate, false);
  box(crate, {1, 1, 1});
  auto* crateRec = crate.addComponent<Recorder>();
  frame(30);
  // 90 x 0.03 = 2.7 takes the blade's front from -1.9 to 0.8; it meets the crate's side at -0.5
  // about half way.
  for (int i = 0; i < 90; ++i) {
    pusher.transform().translate({0.03f, 0, 0});
    frame();
  }
  // The blade's front ends at x = 0.8, so the crate's centre is pushed to about 1.3.
  EXPECT_GT(crate.transform().position().x, 1.2f);
  // The contact lasts for many frames but is reported once, when it begins.
  EXPECT_EQ(crateRec->count("hit Pusher"), 1);
}

}  // namespace

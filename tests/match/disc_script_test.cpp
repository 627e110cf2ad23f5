/*
 * Throws the disc at a wall between the first two team-mates and checks what the contact does to
 * play, score, physics and camera, then covers the flame effects and the choice of skin. The
 * fixture starts play and builds the wall before each test. Throws go through throwStraight; the
 * tests then step the engine until the contact or for a set time.
 */
#include "match_fixture.h"

namespace {

using match_test::MatchScene;

class DiscTest : public ::testing::Test {
 protected:
  MatchScene scene;
  sky::GameObject* wall = nullptr;
  void SetUp() override {
    scene.play();
    // A wall across the first segment, halfway between the first two team-mates.
    wall = &scene.engine.createObject("Wall");
    wall->setTag("Wall");
    wall->transform().setPosition({0.0f, 1.2f, 20.0f});
    wall->addComponent<sky::BoxCollider>()->size = {20.0f, 10.0f, 1.0f};
    scene.engine.step();
  }
  // Press, drag and release share one x, so the throw gets no sideways bend and meets the wall
  // head-on. ThrowDisc is then called directly on the thrower.
  void throwStraight() {
    scene.press(540);
    scene.drag(540);
    scene.release(540);
    scene.mate(0)->ThrowDisc();
  }
};

TEST_F(DiscTest, WallHitEndsThePlayForTheOpponents) {
  scene.engine.time().timeScale = 1;
  throwStraight();
  // Stop right after the contact: the flight and the camera's fly-along end at once.
  while (!scene.disc->Dead && scene.engine.time().time < 10) scene.engine.step();
  // The loop also ends at 10 s of engine time, so this tells a contact from a miss.
  ASSERT_TRUE(scene.disc->Dead);
  EXPECT_FALSE(scene.disc->Flying);
  EXPECT_TRUE(GameManager::GameOver);
  EXPECT_EQ(GameManager::AIScore, 1);
  auto* body = scene.disc->gameObject().getComponent<sky::RigidBody>();
  EXPECT_FALSE(body->isKinematic());
  const glm::vec3 camAt = scene.cam->transform().position();
  const float discZ = scene.disc->transform().position().z;
  EXPECT_LT(discZ, 20.0f);
  scene.runFor(1.0f);
  EXPECT_EQ(scene.cam->transform().position(), camAt) << "the camera stops where it is";
  EXPECT_LT(scene.disc->transform().position().y, 1.0f) << "the disc falls under physics";
  EXPECT_LT(scene.disc->transform().position().z, 20.0f) << "no longer carried on by the flight path";
  EXPECT_GT(glm::length(body->angularVelocity()), 0.0f) << "the off-centre push sets it tumbling";
  EXPECT_EQ(scene.gs->SegmentIndex, 0);
  EXPECT_EQ(GameManager::AIScore, 1) << "a second touch of the wall scores nothing more";
}

TEST_F(DiscTest, WallHitKeepsTheTimeScale) {
  throwStraight();
  // Set after the throw, so that the slow scale is in force at the contact and a handler that
  // reset it to 1 would show.
  scene.engine.time().timeScale = 0.2f;  // as during a pass to the last receiver
  while (!scene.disc->Dead && scene.engine.time().time < 10) scene.engine.step();
  ASSERT_TRUE(scene.disc->Dead);
  EXPECT_FLOAT_EQ(scene.engine.time().timeScale, 0.2f);
}

TEST_F(DiscTest, OnlyWallsEndThePlay) {
  // The box keeps its size and place, so the tag alone makes the difference: the pass completes
  // and the segment index goes to 1.
  wall->setTag("Ground");
  throwStraight();
  scene.runFor(1.1f);
  EXPECT_FALSE(scene.disc->Dead);
  EXPECT_EQ(scene.gs->SegmentIndex, 1);
  EXPECT_EQ(GameManager::AIScore, 0);
}

TEST_F(DiscTest, FlamesShowForTheirDuration) {
  auto& fire = scene.engine.createObject("Fire");
  fire.setActive(false);
  scene.disc->FireEffects.emplace_back(&fire);
  scene.disc->FireUp(1.0f);
  EXPECT_TRUE(fire.activeSelf());
  scene.engine.time().timeScale = 0.5f;
  scene.runFor(0.95f);
  EXPECT_TRUE(fire.activeSelf());
  // 0.95 + 0.1 = 1.05 s, just past the 1 s asked for.
  scene.runFor(0.1f);
  EXPECT_FALSE(fire.activeSelf());
}

TEST_F(DiscTest, ApplySkinUsesTheSelectedSkin) {
  scene.disc->Skins = {"disc_0", "disc_1", "disc_2"};
  auto* renderer = scene.disc->transform().child(0)->gameObject().getComponent<sky::MeshRenderer>();
  scene.engine.prefs().setInt("SelectedDisc", 2);
  scene.disc->ApplySkin();
  EXPECT_EQ(renderer->material.texture, "disc_2");
  sky::log::Capture log;
  // Index 40 is outside the three skins, so the first one is used and an error logged. The capture
  // starts after the valid call and counts this one alone.
  scene.engine.prefs().setInt("SelectedDisc", 40);
  scene.disc->ApplySkin();
  EXPECT_EQ(renderer->material.texture, "disc_0");
  EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace

/*
 * Takes a playing match scene through the camera's idle, aiming, disc-flying and running phases
 * and checks where the camera ends up. The fixture starts play before each test; a test then
 * changes settings, input or the phase, lets time advance and compares positions.
 */
#include "match_fixture.h"

namespace {

using match_test::MatchScene;

class CameraTest : public ::testing::Test {
 protected:
  MatchScene scene;
  void SetUp() override { scene.play(); }
};

TEST_F(CameraTest, IdleSettlesBehindTheHolder) {
  scene.runFor(scene.cam->idleSettings.Duration + 0.05f);
  EXPECT_NEAR(glm::distance(scene.cam->transform().position(),
                            scene.mate(0)->transform().position() + scene.cam->idleSettings.Offset),
              0.0f, 1e-4f);
}

TEST_F(CameraTest, AimingCameraWeighsThrowerAndControlPoint) {
  // The expected x is the weighted mean of thrower and control point. With weights 3 and 1, a 400
  // px drag puts the control point at -4, so (3 * 0 + 1 * -4) / 4 = -1.
  struct Case {
    float playerWeight, cpWeight, dx, expectedX;
  };
  // Thrower at x 0; a drag of 200 px puts the control point at x -2 (MaxX 4).
  for (const Case& c : {Case{1, 1, 200, -1}, Case{0, 1, 200, -2}, Case{1, 0, 200, 0}, Case{3, 1, 400, -1}}) {
    scene.cam->aimSettings.PlayerWeight = c.playerWeight;
    scene.cam->aimSettings.CPWeight = c.cpWeight;
    scene.press(540);
    scene.drag(540 + c.dx);
    scene.engine.step();
    EXPECT_FLOAT_EQ(scene.cam->transform().position().x, c.expectedX) << c.playerWeight << "/" << c.cpWeight;
    scene.release(540 + c.dx);
    // The cases share one scene, so the aim is closed by hand before the next press.
    scene.gs->Aiming = false;
    scene.cam->SetPhase(CameraPhases::Idle);
  }
}

TEST_F(CameraTest, AimStopsTheMoveToTheHolderAndPullsBackFromWhereItIs) {
  // The 2 s idle move is still under way when the press comes at 0.5 s. Were it left running, it
  // would carry the camera away from the pulled-back place.
  scene.cam->idleSettings.Duration = 2;
  scene.cam->aimSettings.Duration = 0.5f;
  scene.cam->SetPhase(CameraPhases::Idle);
  scene.runFor(0.5f);
  const glm::vec3 atPress = scene.cam->transform().position();
  scene.press(540);
  scene.runFor(0.6f);
  const glm::vec3 p = scene.cam->transform().position();
  EXPECT_NEAR(p.y, atPress.y + scene.cam->aimSettings.DeZoomY, 1e-3f);
  EXPECT_NEAR(p.z, atPress.z + scene.cam->aimSettings.DeZoomZ, 1e-3f);
}

TEST_F(CameraTest, BirdFlyOffsetsTheCallersPath) {
  std::vector<glm::vec3> path{{0, 1, 10}, {0, 1, 20}};
  scene.cam->flyingSettings.Offset = {0, 2, -3};
  scene.gs->ThrowDuration = 1;
  // BirdFly takes the path by reference and shifts its points in place, so (0, 1, 10) becomes (0,
  // 3, 7).
  scene.cam->BirdFly(path);
  EXPECT_EQ(path[0], glm::vec3(0, 3, 7));
  EXPECT_EQ(path[1], glm::vec3(0, 3, 17));
  EXPECT_EQ(scene.cam->CameraPhase, CameraPhases::DiscFlying);
  scene.runFor(1.05f);
  EXPECT_NEAR(glm::distance(scene.cam->transform().position(), path[1]), 0.0f, 1e-3f);
}

TEST_F(CameraTest, RunningFollowsOnlyTheSecondLastRun) {
  scene.runFor(1.0f);
  scene.cam->CameraPhase = CameraPhases::Running;
  GameManager::SecondLastPlayer = false;
  const float z0 = scene.cam->transform().position().z;
  // Calling update directly, without an engine step, keeps other movers out of the result.
  scene.cam->update();
  EXPECT_FLOAT_EQ(scene.cam->transform().position().z, z0);
  GameManager::SecondLastPlayer = true;
  scene.cam->update();
  EXPECT_NEAR(scene.cam->transform().position().z, z0 + 2.0f / 60, 1e-5f);
}

}  // namespace

/*
 * Tests the aiming curve, a quadratic Bezier from a start to an end transform, bent by
 * ControlPoint. InitTrajectory() switches it on, each engine step then recomputes the points,
 * feeds them to the line renderer and scrolls its material, and Undraw() clears it all. Visibility
 * is shared through the static GameManager::LineVisible, so the statics are reset before every
 * test.
 */
#include "base/game_statics.h"
#include "match_fixture.h"

namespace {

class TrajectoryTest : public ::testing::Test {
 protected:
  sky::Engine engine;
  TrajectoryScript* traj = nullptr;
  sky::Transform *p0 = nullptr, *cp = nullptr, *p2 = nullptr;
  void SetUp() override {
    resetGameStatics();
    p0 = &engine.createObject("P0").transform();
    cp = &engine.createObject("CP").transform();
    p2 = &engine.createObject("P2").transform();
    p0->setPosition({0, 1, 0});
    p2->setPosition({4, 1, 20});
    auto& go = engine.createObject("Trajectory");
    traj = go.addComponent<TrajectoryScript>();
    traj->ControlPoint = cp;
    traj->ScrollSpeed = 2;
    // Runs the component's first frame before any aim; the scroll checked later does not include
    // this step.
    engine.step();
  }
};

TEST_F(TrajectoryTest, CurveRunsFromStartToEnd) {
  cp->setPosition({2, 1, 10});  // on the straight line
  traj->InitTrajectory(*p0, *p2);
  EXPECT_EQ(traj->transform().position(), p0->position());
  engine.step();
  // The start point plus one for each of 50 segments.
  ASSERT_EQ(traj->Points.size(), 51u);
  EXPECT_EQ(traj->Points.front(), p0->position());
  EXPECT_NEAR(glm::distance(traj->Points.back(), p2->position()), 0.0f, 1e-5f);
  for (const glm::vec3& p : traj->Points) {
    // The end lies 4 across and 20 ahead, so every point on the straight line has z = 5x.
    EXPECT_NEAR(p.x * 5, p.z, 1e-4f);
    EXPECT_FLOAT_EQ(p.y, 1);
  }
  auto* line = traj->gameObject().getComponent<sky::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->points, traj->Points);
  EXPECT_TRUE(GameManager::LineVisible);
}

TEST_F(TrajectoryTest, FractionalSegmentCountStopsShort) {
  traj->SEGMENT_COUNT = 10.5f;
  cp->setPosition({2, 1, 10});
  traj->InitTrajectory(*p0, *p2);
  engine.step();
  ASSERT_EQ(traj->Points.size(), 11u);
  // Points lie at t = i / 10.5 for i = 0 to 10. With the control point half way the curve is even
  // in t, so the last one is at z = 20 x 10 / 10.5, about 19.05.
  EXPECT_NEAR(traj->Points.back().z, 20.0f * 10 / 10.5f, 1e-4f);
  traj->SEGMENT_COUNT = 0;
  engine.step();
  EXPECT_EQ(traj->Points.size(), 1u) << "the start point alone";
}

TEST_F(TrajectoryTest, BezierPointIsTheQuadraticBlend) {
  const glm::vec3 a{0, 0, 0}, b{0, 20, 10}, c{0, 0, 20};
  EXPECT_EQ(TrajectoryScript::GetBezierPoint(0, a, b, c), a);
  EXPECT_EQ(TrajectoryScript::GetBezierPoint(1, a, b, c), c);
  // Weights 0.25, 0.5 and 0.25: y = 0.5 x 20 = 10 and z = 0.5 x 10 + 0.25 x 20 = 10.
  EXPECT_EQ(TrajectoryScript::GetBezierPoint(0.5f, a, b, c), glm::vec3(0, 10, 10));
}

TEST_F(TrajectoryTest, UndrawResetsTheScrollAndTheFlag) {
  traj->InitTrajectory(*p0, *p2);
  engine.steps(3);
  auto* line = traj->gameObject().getComponent<sky::LineRenderer>();
  // Starts at 1 and grows by ScrollSpeed x time: 1 + 2 x 3/60 = 1.1.
  EXPECT_NEAR(traj->offset, 1 + 2 * 3.0f / 60, 1e-4f);
  EXPECT_FLOAT_EQ(line->material.getFloat("_Offset"), traj->offset);
  traj->Undraw();
  EXPECT_FLOAT_EQ(traj->offset, 1);
  EXPECT_FLOAT_EQ(line->material.getFloat("_Offset"), 1);
  EXPECT_TRUE(traj->Points.empty());
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_FALSE(GameManager::LineVisible);
  engine.steps(2);
  EXPECT_FALSE(GameManager::LineVisible) << "stays hidden until the next aim";
  traj->InitTrajectory(*p0, *p2);
  engine.step();
  EXPECT_NEAR(traj->offset, 1 + 2.0f / 60, 1e-4f) << "the scroll goes on from 1";
}

}  // namespace

/*
 * Keeps the aim line on screen: InitTrajectory binds the two ends and switches drawing on, then
 * update rebuilds the polyline each frame until Undraw empties it. GameManager::LineVisible
 * follows along, set by update and cleared by Undraw.
 */
#include "match/trajectory_script.h"

#include "engine/engine.h"
#include "match/game_manager.h"

const sky::OpTable* TrajectoryScript::operations() const {
  static const sky::OpTable ops{sky::op<&TrajectoryScript::RefreshTrajectory>("RefreshTrajectory"),
                                sky::op<&TrajectoryScript::Undraw>("Undraw")};
  return &ops;
}

glm::vec3 TrajectoryScript::GetBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
  const float u = 1 - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so p1 pulls the curve towards itself; t = 0
  // gives p0 and t = 1 gives p2.
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void TrajectoryScript::InitTrajectory(sky::Transform& point0, sky::Transform& point2) {
  Point0 = &point0;
  Point2 = &point2;
  lineRenderer = gameObject().getComponent<sky::LineRenderer>();
  if (!lineRenderer) lineRenderer = gameObject().addComponent<sky::LineRenderer>();
  transform().setPosition(point0.position());
  Draw = true;
}

void TrajectoryScript::RefreshTrajectory() {
  // Emptied before the check, so a lost end leaves no stale points in the list.
  Points = {};
  if (!Point0 || !Point2 || !ControlPoint) return;  // the level that held the ends is gone
  const glm::vec3 p0 = Point0->position(), p1 = ControlPoint->position(), p2 = Point2->position();
  // Starts at 1 because p0 is put in front afterwards; a count of 50 makes 51 points, the last at
  // 50 / 50 = 1, on p2.
  for (int i = 1; static_cast<float>(i) <= SEGMENT_COUNT; ++i)
    Points.push_back(GetBezierPoint(static_cast<float>(i) / SEGMENT_COUNT, p0, p1, p2));
  Points.insert(Points.begin(), p0);
  if (lineRenderer) {
    lineRenderer->startWidth = lineRenderer->endWidth = LineWidth;
    lineRenderer->setPositions(Points);
  }
}

void TrajectoryScript::update() {
  if (!Draw) return;
  RefreshTrajectory();
  offset += ScrollSpeed * engine().time().deltaTime;
  if (lineRenderer) lineRenderer->material.setFloat("_Offset", offset);
  GameManager::LineVisible = true;
}

void TrajectoryScript::Undraw() {
  Points = {};
  // Undraw may run before InitTrajectory has looked the renderer up.
  if (!lineRenderer) lineRenderer = gameObject().getComponent<sky::LineRenderer>();
  if (lineRenderer) lineRenderer->setPositions(Points);
  Draw = false;
  offset = 1;
  if (lineRenderer) lineRenderer->material.setFloat("_Offset", offset);
  GameManager::LineVisible = false;
}

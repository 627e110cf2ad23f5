// The aim curve: a quadratic Bezier from the segment start through a movable control point to the
// segment end, drawn as a polyline whose texture scrolls along it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"

class TrajectoryScript : public sky::Behaviour {
 public:
  float SEGMENT_COUNT = 50;  // curve points after the start point
  float LineWidth = 0.1f;
  float ScrollSpeed = 1.0f;
  sky::Ref<sky::Transform> ControlPoint;
  bool Draw = false;
  sky::Ref<sky::LineRenderer> lineRenderer;
  sky::Ref<sky::Transform> Point0;
  sky::Ref<sky::Transform> Point2;
  std::vector<glm::vec3> Points;  // start point first
  float offset = 1;
  glm::vec3 oldPos{0.0f}, mousePos{0.0f};

  void InitTrajectory(sky::Transform& point0, sky::Transform& point2);
  void RefreshTrajectory();
  void Undraw();
  static glm::vec3 GetBezierPoint(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2);

  void start() override {}
  void update() override;
  const sky::OpTable* operations() const override;
};

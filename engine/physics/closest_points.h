// Internal to physics/: exact closest points of a segment and a box, for the box against sphere or
// capsule pairs, which Bullet would measure with its general (and far slower) convex routines. A
// sphere is a segment of zero length, a capsule a segment with a radius, both in Bullet's terms
// the shape's core with the radius as its margin. And whether two boxes overlap, for trigger
// pairs, which need no contact points.
#pragma once

#include <glm/glm.hpp>

namespace sky::physics {

struct SegmentBoxPoints {
  float t = 0.0f;          // where on the segment, from 0 at its start to 1 at its end
  glm::vec3 onBox{0.0f};   // the nearest point of the box
  float distance2 = 0.0f;  // squared; 0 when they overlap
};

// The segment from a to b against the box of half size h centred at the origin along the axes. Of
// several equally near points of the segment (one lying parallel to a face) the one nearest a.
SegmentBoxPoints closestSegmentBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h);

// Boxes of half sizes ha and hb, turned by ra and rb (columns: the boxes' axes in world space),
// the second centred at d from the first. True when they overlap or touch: none of the fifteen
// axes of two boxes (three faces each, nine edge pairs) separates them, the test Bullet's box
// routine starts with.
bool boxesOverlap(const glm::mat3& ra, const glm::vec3& ha, const glm::mat3& rb, const glm::vec3& hb, const glm::vec3& d);

}  // namespace sky::physics

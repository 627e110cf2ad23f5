// Internal to physics/: exact closest points of a segment and a box, for the box against sphere or
// capsule pairs, which Bullet would measure with its general (and far slower) convex routines. A
// sphere is a segment of zero length, a capsule a segment with a radius, both in Bullet's terms
// the shape's core with the radius as its margin.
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

}  // namespace sky::physics

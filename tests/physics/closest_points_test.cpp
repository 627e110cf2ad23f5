#include "engine/physics/closest_points.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/quaternion.hpp>

using sky::physics::closestSegmentBox;

namespace {

float distanceToBox2(const glm::vec3& p, const glm::vec3& h) {
  const glm::vec3 gap = p - glm::clamp(p, -h, h);
  return glm::dot(gap, gap);
}

struct SegmentCase {
  const char* name;
  glm::vec3 a, b, h;
  float distance2;
  float t;
};
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }  // the case's name in test lists

class SegmentBox : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentBox, FindsTheNearestPoints) {
  const SegmentCase& c = GetParam();
  const auto r = closestSegmentBox(c.a, c.b, c.h);
  EXPECT_NEAR(r.distance2, c.distance2, 1e-5f);
  EXPECT_NEAR(r.t, c.t, 1e-5f);
  const glm::vec3 p = c.a + (c.b - c.a) * r.t;
  EXPECT_NEAR(glm::dot(p - r.onBox, p - r.onBox), r.distance2, 1e-5f);
  EXPECT_EQ(r.onBox, glm::clamp(r.onBox, -c.h, c.h)) << "on the box";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SegmentBox,
    ::testing::Values(
        // A capsule's axis lying flat above a face: every point is as near; the start is taken.
        SegmentCase{"ParallelAboveFace", {-1, 2, 0}, {1, 2, 0}, {3, 1, 3}, 1.0f, 0.0f},
        SegmentCase{"TiltedLowEndNearest", {-1, 3, 0}, {1, 2, 0}, {3, 1, 3}, 1.0f, 1.0f},
        SegmentCase{"PointOutsideCorner", {2, 2, 2}, {2, 2, 2}, {1, 1, 1}, 3.0f, 0.0f},
        SegmentCase{"PointInside", {0.5f, 0, 0}, {0.5f, 0, 0}, {1, 1, 1}, 0.0f, 0.0f},
        SegmentCase{"CrossingTheBox", {-5, 0, 0}, {5, 0, 0}, {1, 1, 1}, 0.0f, 0.4f},
        // Passing an edge diagonally: nearest half way, sqrt(2) - 1 from the edge's corner region.
        SegmentCase{"PassingAnEdge", {0, 2, -1}, {2, 0, -1}, {1, 1, 2}, 0.0f, 0.5f},
        SegmentCase{"SkewPastAnEdge", {2, 2, -1}, {2, 2, 1}, {1, 1, 2}, 2.0f, 0.0f},
        SegmentCase{"EndTouchingAFace", {0, 5, 0}, {0, 1, 0}, {1, 1, 1}, 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Against a fine search along the segment, for segments and boxes all round.
TEST(SegmentBoxSearch, MatchesSamplingForRandomSegments) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-4.0f, 4.0f), size(0.05f, 3.0f);
  for (int n = 0; n < 300; ++n) {
    const glm::vec3 a(pos(rng), pos(rng), pos(rng)), b(pos(rng), pos(rng), pos(rng));
    const glm::vec3 h(size(rng), size(rng), size(rng));
    float best = distanceToBox2(a, h);
    for (int i = 1; i <= 4000; ++i) best = std::min(best, distanceToBox2(a + (b - a) * (static_cast<float>(i) / 4000.0f), h));
    const auto r = closestSegmentBox(a, b, h);
    EXPECT_LE(r.distance2, best + 1e-5f) << n;
    EXPECT_GE(r.distance2, best - 0.01f * std::sqrt(best) - 1e-5f) << n;  // sampling steps are 1/4000 long
  }
}

}  // namespace

// Two boxes against Bullet's own box routine, which gives contact points exactly when they
// overlap. Poses too near the boundary to tell at float precision are left out; among the rest
// are pairs that only an edge-against-edge axis separates.
namespace {

bool bulletBoxesTouch(const glm::vec3& ha, const glm::quat& qa, const glm::vec3& hb, const glm::quat& qb, const glm::vec3& d) {
  btBoxShape a(btVector3(ha.x, ha.y, ha.z)), b(btVector3(hb.x, hb.y, hb.z));
  btBoxBoxDetector detector(&a, &b);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = btTransform(btQuaternion(qa.x, qa.y, qa.z, qa.w), btVector3(0, 0, 0));
  in.m_transformB = btTransform(btQuaternion(qb.x, qb.y, qb.z, qb.w), btVector3(d.x, d.y, d.z));
  struct Count : btDiscreteCollisionDetectorInterface::Result {
    int points = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++points; }
  } out;
  detector.getClosestPoints(in, out, nullptr);
  return out.points > 0;
}

bool faceAxesOnlyOverlap(const glm::mat3& ra, const glm::vec3& ha, const glm::mat3& rb, const glm::vec3& hb, const glm::vec3& d) {
  // The six face axes alone: a box pair they cannot tell apart needs an edge axis.
  for (const glm::mat3* r : {&ra, &rb})
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 axis = (*r)[i];
      float reach = 0;
      for (int j = 0; j < 3; ++j) reach += ha[j] * std::abs(glm::dot(ra[j], axis)) + hb[j] * std::abs(glm::dot(rb[j], axis));
      if (std::abs(glm::dot(d, axis)) > reach) return false;
    }
  return true;
}

}  // namespace

TEST(BoxesOverlap, AgreesWithBulletsBoxRoutine) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-3.0f, 3.0f), size(0.1f, 2.0f), unit(-1.0f, 1.0f);
  auto turn = [&] { return glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng))); };
  int compared = 0, apart = 0, edgeOnly = 0;
  for (int n = 0; n < 3000; ++n) {
    const glm::vec3 ha(size(rng), size(rng), size(rng)), hb(size(rng), size(rng), size(rng)), d(pos(rng), pos(rng), pos(rng));
    const glm::quat qa = turn(), qb = n % 5 == 0 ? qa : turn();  // some share their axes
    const bool grown = bulletBoxesTouch(ha * 1.002f, qa, hb * 1.002f, qb, d);
    const bool shrunk = bulletBoxesTouch(ha * 0.998f, qa, hb * 0.998f, qb, d);
    if (grown != shrunk) continue;
    const glm::mat3 ra = glm::mat3_cast(qa), rb = glm::mat3_cast(qb);
    EXPECT_EQ(sky::physics::boxesOverlap(ra, ha, rb, hb, d), grown) << n;
    ++compared;
    apart += grown ? 0 : 1;
    edgeOnly += !grown && faceAxesOnlyOverlap(ra, ha, rb, hb, d) ? 1 : 0;
  }
  EXPECT_GT(compared, 2900);
  EXPECT_GT(apart, 500);
  EXPECT_GT(edgeOnly, 10) << "pairs that only an edge axis separates";
}

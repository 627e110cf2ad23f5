#include "engine/physics/closest_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

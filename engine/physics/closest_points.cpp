#include "engine/physics/closest_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sky::physics {

SegmentBoxPoints closestSegmentBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
  // The squared distance from the point at t to the box is a sum, over the axes, of how far the
  // point lies outside that axis's slab, squared: convex in t, and one quadratic between the
  // places where the segment crosses a slab's faces. So the least of each piece's minimum is it.
  const glm::vec3 d = b - a;
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) continue;
    for (const float face : {-h[i], h[i]}) {
      const float t = (face - a[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  cuts[n++] = 1.0f;
  for (int i = 1; i < n; ++i)  // at most eight
    for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);

  SegmentBoxPoints best;
  best.distance2 = -1.0f;
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    const float mid = 0.5f * (t0 + t1);
    // On this piece: sum over the axes outside their slab of (a + d t - face)^2 = A t^2 + 2 B t + C.
    float qa = 0.0f, qb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float p = a[i] + d[i] * mid;
      const float face = p > h[i] ? h[i] : p < -h[i] ? -h[i] : p;
      if (face == p) continue;
      qa += d[i] * d[i];
      qb += d[i] * (a[i] - face);
    }
    const float t = qa > 0.0f ? std::clamp(-qb / qa, t0, t1) : t0;
    const glm::vec3 p = a + d * t;
    const glm::vec3 onBox = glm::clamp(p, -h, h);
    const glm::vec3 gap = p - onBox;
    const float dist2 = glm::dot(gap, gap);
    if (best.distance2 < 0.0f || dist2 < best.distance2) best = {t, onBox, dist2};
  }
  return best;
}

bool boxesOverlap(const glm::mat3& ra, const glm::vec3& ha, const glm::mat3& rb, const glm::vec3& hb, const glm::vec3& d) {
  // Everything in the first box's frame: r[i][j] is axis j of the second box along axis i of the
  // first. The small addition keeps two nearly parallel edges, whose cross product is close to
  // nothing, from passing for a separating axis by rounding.
  constexpr float kParallel = 1e-5f;
  float r[3][3], ar[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = glm::dot(ra[i], d);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(ra[i], rb[j]);
      ar[i][j] = std::abs(r[i][j]) + kParallel;
    }
  }
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j])
      return false;
  // Axis i of the first crossed with axis j of the second.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float reach = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j] + hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach) return false;
    }
  }
  return true;
}

}  // namespace sky::physics

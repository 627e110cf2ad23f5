/*
 * Turns a curve and a progress value into an eased progress, and converts curves to and from their
 * names. ease() settles the two ends first, then evaluates one formula, with inOut() building
 * in-out curves from their in-curve. The name table and the enum share one order, which both name
 * lookups depend on.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>

namespace sky {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;            // ~10% overshoot
// inOut() halves the curve's height, so the constant is raised: an overshoot of about 20% comes
// out as about 10% again.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four arcs of one parabola, shifted so that neighbours meet at 1. At t = 2/d the second arc gives
// 0.25 + 0.75 = 1. The rebounds dip to 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In-out from an in-curve: the first half speeds up, the second mirrors it.
template <class In>
float inOut(float t, In in) {
  // With a squared in-curve, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 =
  // 0.875.
  return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

// A name's position is its enum value, so a curve added to Ease needs its name at the same place
// here.
constexpr std::array<std::string_view, kEaseCount> kNames{
    "Linear",    "InSine",     "OutSine",     "InOutSine",  "InQuad",   "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",     "OutQuart",   "InOutQuart", "InQuint", "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",   "InCirc",     "OutCirc",  "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic",  "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};

}  // namespace

float ease(Ease e, float t) {
  // The ends are exact for every curve, so a tween lands precisely on its end value.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = 1 - t;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    case Ease::InOutQuad: return inOut(t, [](float x) { return x * x; });
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::InOutCubic: return inOut(t, [](float x) { return x * x * x; });
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - u * u * u * u;
    case Ease::InOutQuart: return inOut(t, [](float x) { return x * x * x * x; });
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - u * u * u * u * u;
    case Ease::InOutQuint: return inOut(t, [](float x) { return x * x * x * x * x; });
    // Near t = 0 this is about 2^-10, or 0.001, so the exact 0 comes from the early return above.
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return inOut(t, [](float x) { return std::exp2(10 * x - 10); });
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - u * u);
    case Ease::InOutCirc: return inOut(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 - ((kBack + 1) * u * u * u - kBack * u * u);
    case Ease::InOutBack:
      return inOut(t, [](float x) { return (kBackInOut + 1) * x * x * x - kBackInOut * x * x; });
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return inOut(t, [](float x) { return -std::exp2(10 * x - 10) * std::sin((x * 10 - 11.125f) * kElasticInOut); });
    case Ease::InBounce: return 1 - outBounce(u);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOut(t, [](float x) { return 1 - outBounce(1 - x); });
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t;
}

std::string_view easeName(Ease e) {
  const auto i = static_cast<size_t>(e);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

// The match is exact, case included; an unknown name gives nullopt rather than a default curve.
std::optional<Ease> parseEase(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace sky

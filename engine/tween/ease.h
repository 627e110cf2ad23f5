// Easing curves by name: the standard published (Penner) set. Every curve maps 0 to 0 and 1 to 1;
// back and elastic overshoot in between.
#pragma once

#include <optional>
#include <string_view>

namespace sky {

enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress at t (clamped to 0..1).
float ease(Ease e, float t);

// "InOutSine" <-> Ease::InOutSine, for tuning tables.
std::string_view easeName(Ease e);
std::optional<Ease> parseEase(std::string_view name);

}  // namespace sky

// The point screen, shown after every point of a match: the points the player's team has won,
// the next-point control while the match is open, and the interstitial of a won point.
// Once a side has three points the next-point control gives way to ContinueBtn, which runs the
// match decision (GameManager.RestartGame).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class ScoreBoardPage : public sky::Behaviour {
 public:
  static constexpr float kNewestPopSeconds = 0.45f;  // the star of the point just won grows in
  sky::Ref<sky::GameObject> nextbtn;
  sky::Ref<sky::GameObject> Point_1, Point_2, Point_3;
  sky::Ref<sky::GameObject> ContinueBtn;  // may be empty (the point-lost screen has none)

  void onEnable() override;
};

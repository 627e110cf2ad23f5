// The penalty-won screen: a chest that is tapped open, 50 cash two seconds after the tap, the way
// back to the menu two seconds later. Every showing counts one more penalty win.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace sky {
class Animator;
}

class PenalityWonScript : public sky::Behaviour {
 public:
  static constexpr float kCoinDelay = 2.0f;
  static constexpr float kNextDelay = 4.0f;
  static constexpr int kPrize = 50;

  std::string ChestBoxPrefab;  // template name
  sky::Ref<sky::Animator> ChestAnim;
  sky::Ref<sky::GameObject> NextBtn;
  sky::Ref<sky::GameObject> TapBtn;
  sky::Ref<sky::GameObject> CoinsImage;
  sky::Ref<sky::GameObject> ChestBoxClone;

  void onEnable() override;
  void TapToOpen();
  void ShowCoinNow();
  void ShowBtnNow();
  void NextBtnClicked();
  const sky::OpTable* operations() const override;
};

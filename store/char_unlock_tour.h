// The character-unlock panel: every showing adds 25 to the tournament progress and animates it;
// at 100 the next character of the claim sequence can be claimed. Claims 1 to 9 unlock characters
// 21 to 29. When that character is owned already, a claim unlocks the first character still locked
// that is not sold for cash; with none left, and for every claim past the ninth, it pays kClaimCash
// instead, so the characters that cost cash stay worth buying.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

namespace sky {
class Animator;
}

class CharUnlockTour : public sky::Behaviour {
 public:
  static constexpr int kStep = 25;
  static constexpr float kFillSeconds = 2.0f;
  static constexpr int kClaimCash = 100;

  sky::Ref<sky::Image> barFill;
  sky::Ref<sky::Text> barPercent;
  sky::Ref<sky::GameObject> ClaimBtn;
  sky::Ref<sky::GameObject> NextBtn;
  sky::Ref<sky::Animator> CharUnlockAnim;
  // May be empty: shows the character the next claim unlocks (the coin once every one is unlocked).
  sky::Ref<sky::Image> Portrait;

  void onEnable() override;
  void ClaimBtnClick();
  void CharBarFill(float newValue);
  void CharPercentFill(int newValue);
  void BoomComplete();
  const sky::OpTable* operations() const override;

  // The character the claim at sequence position p unlocks given the unlock list, or -1 when the
  // claim pays cash.
  static int claimTarget(int position, const std::vector<int32_t>& unlocked);

 private:
  void showNextClaim();
};

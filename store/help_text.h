// The two-step aiming hint of the match: a hand sweeping between -255 and +255 (5 units a frame)
// under the first text; once aiming starts the hand freezes and the second text shows; the
// release hides the hint. The freeze lasts for the life of the object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class HelpText : public sky::Behaviour {
 public:
  static constexpr float kEdge = 255.0f;
  static constexpr float kStep = 5.0f;

  sky::Ref<sky::GameObject> HandSymbol;
  sky::Ref<sky::GameObject> HelpTxt1;
  sky::Ref<sky::GameObject> HelpTxt2;
  bool StopAnimation = false;
  bool MoveRight = true;

  void onEnable() override;
  void update() override;
  void ShowHelp2();
  void HideHelp();
  const sky::OpTable* operations() const override;
};

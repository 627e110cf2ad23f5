// The chest-box screen: the box grid on its child panel, a fresh deal for a rewarded video, and the
// way out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"

class chestBoxParent : public sky::Behaviour {
 public:
  static inline sky::Instance<chestBoxParent> instance;
  sky::Ref<sky::GameObject> chestBoxes;  // the panel holding the grid; re-showing it deals again

  void awake() override;
  void onDestroy() override;
  void Get3_Btn();
  void Get3_SuccessEvent();
  void NoThanksBtn();
  const sky::OpTable* operations() const override;
};

// The penalty-lost screen: only the way back to the menu.
#pragma once

#include "engine/core/component.h"

class PenalityLooseScript : public sky::Behaviour {
 public:
  void NextBtnClicked();
  const sky::OpTable* operations() const override;
};

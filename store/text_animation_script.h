// A pop-up text: a random entry of Texts floats 20 units up over Duration, then hides itself; every
// showing starts from the same place. A praise is shown by activating it, and a showing cut short
// (its screen hidden) is over: it does not replay when the screen comes back. A screen's own pop
// (ReplayOnShow, a result headline) plays on every showing of its screen instead: when done it
// hides its text, not itself.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

class TextAnimationScript : public sky::Behaviour {
 public:
  glm::vec3 startPos{0.0f};
  float Duration = 1;
  std::vector<std::string> Texts;
  bool ReplayOnShow = false;

  void onEnable() override;
  void onDisable() override;
  void Disable();
  const sky::OpTable* operations() const override;

 private:
  void showText(bool on);
};

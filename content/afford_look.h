// A purchase the balance cannot pay for looks so before the tap: the button greys. It still takes
// the tap (it says why it refuses in a toast). The price is read from the button's price text, so that it follows the
// price the game writes there; a text that is no number ("Full") asks for nothing.
#pragma once

#include <glm/glm.hpp>

#include "base/wallet.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class AffordLook : public sky::Behaviour {
 public:
  Purse purse = Purse::Cash;         // the balance that pays
  sky::Ref<sky::Text> price;
  sky::Ref<sky::Image> face;         // greyed while the balance is short
  glm::vec4 colour{1.0f};            // the face's own colour
  glm::vec4 greyed{0.42f, 0.44f, 0.48f, 1.0f};
  void update() override;
};

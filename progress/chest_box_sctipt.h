// The parts of a chest template that the screens showing it reach: its opening animator and the
// coins shown once it is open.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace sky {
class Animator;
}

class ChestBoxSctipt : public sky::Behaviour {
 public:
  sky::Ref<sky::Animator> ChestAnim;
  sky::Ref<sky::GameObject> CoinsImage;
};

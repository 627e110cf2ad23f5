// Where the held disc is drawn: the disc itself hangs from the holder's throwing hand (its place
// and flight are the hand's), but its picture is gripped by the rim, reaching forwards out of the
// hand, so that it reads as held rather than pinned through his hand at his side. In flight the
// picture is the disc again (from the frame after the release: this runs before the throw).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class HeldDiscLook : public sky::Behaviour {
 public:
  sky::Ref<sky::GameObject> picture;  // the disc's drawn child
  // From the hand, in its own axes (the holder's while the arm hangs): a little outwards and up,
  // and a disc's radius forwards.
  glm::vec3 inFront{0.06f, 0.04f, 0.24f};
  void update() override;
};

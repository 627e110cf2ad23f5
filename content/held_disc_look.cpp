#include "content/held_disc_look.h"

#include "match/ai_script.h"
#include "match/player_script.h"

void HeldDiscLook::update() {
  if (!picture) return;
  // Held, the disc turns with the hand (it took the hand's rotation when tied to it): an offset in
  // its own axes follows the arm as it swings, with no catching up each frame.
  const sky::Transform* hand = transform().parent();
  const bool held = hand && (hand->gameObject().getComponentInParent<PlayerScript>() ||
                             hand->gameObject().getComponentInParent<AIScript>());
  const glm::vec3 wanted = held ? inFront : glm::vec3(0.0f);
  if (picture->transform().localPosition() != wanted) picture->transform().setLocalPosition(wanted);
}

// The match disc: whether it is flying or dead, the wall bounce, the hammer-shot flames and the skin.
// It carries the tag "Frisbee", a rigid body (kinematic while carried or flown), a collider, a first
// child whose mesh renderer shows the skin, and the flame objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class DiscScript : public sky::Behaviour {
 public:
  std::vector<sky::Ref<sky::GameObject>> FireEffects;
  bool Flying = false;
  bool HitWall = false;  // the play was lost on the boards (set with Dead, cleared by the session's reset)
  bool Dead = false;
  std::vector<std::string> Skins;  // texture ids, indexed by "SelectedDisc"

  // Ends the play for the opponents and stops the flight and the camera's fly-along.
  void Kill();
  void FireUp(float Duration);
  void FireDown();
  // Puts the skin "SelectedDisc" on the first child's mesh renderer.
  void ApplySkin();

  void onCollisionEnter(sky::Collider& other) override;
  const sky::OpTable* operations() const override;
};

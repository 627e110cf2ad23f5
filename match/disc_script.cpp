/*
 * Ends the play when the disc meets a wall, and switches the disc's flames and skin. A wall
 * contact lets the body fall under physics, then goes through Kill, which raises the shared
 * GameOver flag, has the game manager count the loss and stops the tweens of camera and disc. The
 * flames end by a delayed self-call that FireUp schedules.
 */
#include "match/disc_script.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/tween/tween_manager.h"
#include "match/camera_control.h"
#include "match/game_manager.h"

namespace {
// The delayed self-call that ends the fire effects.
const sky::OpLink<DiscScript> kFireDown{"FireDown"};
}  // namespace

const sky::OpTable* DiscScript::operations() const {
  static const sky::OpTable ops{sky::op<&DiscScript::Kill>("Kill"), sky::op<&DiscScript::FireUp>("FireUp"),
                                sky::op<&DiscScript::FireDown>("FireDown"),
                                sky::op<&DiscScript::ApplySkin>("ApplySkin")};
  return &ops;
}

void DiscScript::Kill() {
  // Both flags are up before Lost runs, so the code it calls already sees a finished play, and a
  // further wall contact is turned away in onCollisionEnter. Kill itself tests neither flag: a
  // second call would run Lost again.
  Dead = true;
  GameManager::GameOver = true;
  if (GameManager::instance) GameManager::instance->Lost();
  if (CameraControl::Instance) engine().tweens().kill(CameraControl::Instance->transform());
  engine().tweens().kill(transform());
}

void DiscScript::onCollisionEnter(sky::Collider& other) {
  // After the play is decided (a delivered disc sent up in celebration) a wall scores nothing.
  if (Dead || GameManager::GameOver || !other.gameObject().compareTag("Wall")) return;
  Flying = false;
  if (auto* body = gameObject().getComponent<sky::RigidBody>()) {
    // Forces do not move a kinematic body, so it has to become dynamic before the push.
    body->setKinematic(false);
    // A small off-centre push sets the falling disc tumbling.
    body->addForceAtPosition(glm::vec3(0, 1, 0) * 0.2f + glm::vec3(0, 0, 1) * 0.4f,
                             transform().position() + transform().right());
  }
  // Set ahead of Kill so that it already holds while Lost runs.
  HitWall = true;
  Kill();
}

void DiscScript::FireUp(float Duration) {
  for (auto& fire : FireEffects)
    if (fire) fire->setActive(true);
  invoke(kFireDown, Duration);
}

void DiscScript::FireDown() {
  for (auto& fire : FireEffects)
    if (fire) fire->setActive(false);
}

void DiscScript::ApplySkin() {
  if (Skins.empty()) return;
  int s = engine().prefs().getInt("SelectedDisc");
  // With 4 skins the valid values are 0 to 3. Any other value shows skin 0, and the stored one is
  // left unchanged.
  if (s < 0 || s >= static_cast<int>(Skins.size())) {
    sky::log::error(sky::str("Stored SelectedDisc ", s, " has no disc skin; showing skin 0"));
    s = 0;
  }
  sky::Transform* first = transform().child(0);
  sky::MeshRenderer* renderer = first ? first->gameObject().getComponent<sky::MeshRenderer>() : nullptr;
  if (renderer) renderer->material.texture = Skins[static_cast<size_t>(s)];
}

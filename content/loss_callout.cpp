/*
 * Polls the game state every frame and acts only when the lost condition flips, so one loss sets
 * the text and starts the pop-in once.
 */
#include "content/loss_callout.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"

void LossCallout::onEnable() {
  lost_ = false;
  if (callout) callout->setActive(false);
}

void LossCallout::update() {
  const GameScript* gs = GameScript::instance;
  const DiscScript* disc = gs ? gs->Disc.get() : nullptr;
  const bool lost = GameManager::GameOver && !GameManager::Wonbool && disc && disc->Dead;
  if (lost == lost_) return;
  lost_ = lost;
  if (!callout) return;
  callout->setActive(lost);
  if (!lost) return;
  if (text) text->text = disc->HitWall ? kWall : kCaught;
  sky::Transform& t = callout->transform();
  // Ends any tween still running on this transform, which would otherwise fight the new one over
  // the scale.
  engine().tweens().kill(t);
  t.setLocalScale(glm::vec3(0.4f));
  engine().tweens().scale(t, glm::vec3(1.0f), 0.25f).ease(sky::Ease::OutBack);
}

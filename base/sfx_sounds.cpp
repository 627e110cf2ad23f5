/*
 * Plays clips through a single player component looked up in the scene on each request.
 */
#include "base/sfx_sounds.h"

#include "engine/core/game_object.h"

void SFX_Sounds::Play_SFX(const sky::AudioClip* clip) {
  if (!clip) return;
  auto* source = gameObject().getComponent<sky::AudioSource>();
  if (!source) source = gameObject().addComponent<sky::AudioSource>();
  source->clip = clip;
  source->play();
}

SFX_Sounds* SFX_Sounds::Main(sky::World& world) {
  // Tagged objects without the component are passed over; the scene-wide search runs only when
  // none of them has it.
  for (sky::GameObject* go : world.findGameObjectsWithTag("MainCamera"))
    if (auto* sfx = go->getComponent<SFX_Sounds>()) return sfx;
  return world.findObjectOfType<SFX_Sounds>();
}

void SFX_Sounds::PlayOnMain(sky::World& world, std::string_view clipName) {
  const sky::AudioClip* clip = world.audio().clip(clipName);
  if (SFX_Sounds* sfx = Main(world)) sfx->Play_SFX(clip);
}

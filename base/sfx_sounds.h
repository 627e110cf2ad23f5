// The one-shot sound player of match play, on the main camera beside its audio source. One source
// serves every effect, so the latest request cuts off the one before.
#pragma once

#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

class SFX_Sounds : public sky::Behaviour {
 public:
  // Puts clip on the object's audio source and plays it from the start (a null clip is skipped).
  void Play_SFX(const sky::AudioClip* clip);

  // The player on the main camera: the object tagged "MainCamera", else the first one in the scene.
  static SFX_Sounds* Main(sky::World& world);
  // Loads the clip by name and plays it on the main camera's player; a missing clip or player is
  // skipped (the clip lookup logs the missing name).
  static void PlayOnMain(sky::World& world, std::string_view clipName);
};

// Plays the click sound of buttons; bound to buttons by the content.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/component.h"

class SoundManager : public sky::Behaviour {
 public:
  static SoundManager* Instance;
  sky::AudioSource* ButtonSound = nullptr;

  void awake() override;
  void onDestroy() override;
  void PlayButtonSound();
  const sky::OpTable* operations() const override;
};

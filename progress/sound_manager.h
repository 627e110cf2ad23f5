// Plays the click sound of buttons; bound to buttons by the content.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"

class SoundManager : public sky::Behaviour {
 public:
  static inline sky::Instance<SoundManager> Instance;
  sky::Ref<sky::AudioSource> ButtonSound;

  void awake() override;
  void onDestroy() override;
  void PlayButtonSound();
  const sky::OpTable* operations() const override;
};

/*
 * Registers itself as the shared instance and plays ButtonSound when PlayButtonSound is called
 * directly or by name through operations().
 */
#include "progress/sound_manager.h"


void SoundManager::awake() { Instance = this; }

void SoundManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayButtonSound() {
  if (ButtonSound) ButtonSound->play();
}

const sky::OpTable* SoundManager::operations() const {
  static const sky::OpTable ops{sky::op<&SoundManager::PlayButtonSound>("PlayButtonSound")};
  return &ops;
}

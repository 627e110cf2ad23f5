// Plays the engine's sound state through an SDL2 audio device: the one-shots drained each frame and
// every active AudioSource (a new play() restarts it, stop() or the end of the clip ends it), mixed
// at the listener volume. Clips are synthesised from their names on a worker thread at start.
#pragma once

#include <memory>

namespace sky {

class World;

class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  // Opens the default device; without one the game runs silent (one log line).
  bool open();
  // Call once a frame after the engine's step.
  void sync(World& world);
  int voices() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky

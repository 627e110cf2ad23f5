/*
 * Registers and looks up clips, queues one-shots until they are drained, and lets each source work
 * out from the unscaled clock whether it still sounds.
 */
#include "engine/audio/audio.h"

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

const AudioClip* Audio::addClip(std::string name, float length) {
  // The name is copied here because it is moved into the map key below.
  auto clip = std::make_unique<AudioClip>(AudioClip{name, length});
  auto* raw = clip.get();
  clips_[std::move(name)] = std::move(clip);
  return raw;
}

const AudioClip* Audio::clip(std::string_view name) const {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    log::error(str("sound clip \"", name, "\" is not in the resources"));
    return nullptr;
  }
  return it->second.get();
}

void Audio::playOneShot(const AudioClip* clip, float volume) {
  if (!clip) return;
  ++oneShotCount_;
  // At 256 waiting requests further ones are dropped until a drain, though the count above still
  // grows.
  if (pending_.size() < 256) pending_.push_back({clip, volume});
}

std::vector<Audio::OneShot> Audio::drainOneShots() { return std::exchange(pending_, {}); }

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  startedAt_ = world().time().unscaledTime;
  ++playCount_;
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
  world().audio().playOneShot(c, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  // Nothing clears playing_ at the clip's end: a 2 s clip started at 10 reads false from 12 on.
  return world().time().unscaledTime - startedAt_ < clip->length;
}

}  // namespace sky

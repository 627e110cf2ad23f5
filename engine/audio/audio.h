// Sound as state: clips by name with their length, audio sources, the listener volume and
// vibration requests. Headless it only keeps state; the front end mixes and plays it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace sky {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

class Audio {
 public:
  // Clips are registered by the content at start (the front end synthesises their samples).
  const AudioClip* addClip(std::string name, float length);
  // The clip of that name, or null with an error line (a missing clip is skipped, never fatal).
  const AudioClip* clip(std::string_view name) const;
  const std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& clips() const { return clips_; }

  float listenerVolume = 1.0f;

  // A one-shot play request for the front end to mix; kept until it drains them.
  struct OneShot {
    const AudioClip* clip;
    float volume;
  };
  void playOneShot(const AudioClip* clip, float volume);
  std::vector<OneShot> drainOneShots();
  uint64_t oneShotCount() const { return oneShotCount_; }

  void vibrate() { ++vibrations_; }
  uint64_t vibrations() const { return vibrations_; }

 private:
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::vector<OneShot> pending_;
  uint64_t oneShotCount_ = 0;
  uint64_t vibrations_ = 0;
};

// Plays a clip, looped or once. isPlaying() follows the clip's length in unscaled time.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.0f;

  void awake() override;
  void play();
  void stop() { playing_ = false; }
  void playOneShot(const AudioClip* c, float volumeScale = 1.0f);
  bool isPlaying() const;
  double startedAt() const { return startedAt_; }
  uint64_t playCount() const { return playCount_; }  // grows on every play(): the front end restarts then

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  uint64_t playCount_ = 0;
};

}  // namespace sky

/*
 * Turns the world's audio sources and one-shots into a stereo stream, mixed from clips that are
 * synthesised in the background. Each sync requests clips not seen before, then updates the voices
 * under the device lock; the callback mixes those voices and removes the finished ones. Sources
 * hold voices by id, not by pointer, because the callback may erase a voice between two syncs.
 * Samples come from the worker threads through a map with its own mutex. Nothing is played until
 * open has succeeded.
 */
#include "app/audio_output.h"

#ifdef __EMSCRIPTEN__
#include <AL/al.h>
#include <AL/alc.h>
#else
#include <SDL.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/synth.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {
namespace {

// Kept as 16-bit samples: half the memory of floats, and as much as the device plays.
using Samples = std::shared_ptr<const std::vector<int16_t>>;

// One playing sound. Setting stop only marks it: the callback skips it and erases it when its run
// ends. Samples are shared, so voices can play the same clip without copying it.
struct Voice {
  Samples samples;
  size_t pos = 0;
  bool loop = false;
  float volume = 1;
  uint64_t id = 0;
  bool stop = false;
};

}  // namespace

struct AudioOutput::Impl {
#ifdef __EMSCRIPTEN__
  // The browser: Emscripten's OpenAL over Web Audio, one streaming source fed from the main
  // thread (sync) a few blocks ahead, by the same mixer SDL's thread calls on the desktop.
  static constexpr int kBlocks = 4, kBlockFrames = 2048;
  ALCdevice* alDevice = nullptr;
  ALCcontext* alContext = nullptr;
  ALuint source = 0;
  ALuint buffers[kBlocks] = {};
  std::vector<float> block = std::vector<float>(kBlockFrames * 2);
  bool device = false;
  void fill(ALuint buffer) {
    callback(this, reinterpret_cast<uint8_t*>(block.data()), static_cast<int>(block.size() * sizeof(float)));
    alBufferData(buffer, 0x10011 /* AL_FORMAT_STEREO_FLOAT32 */, block.data(),
                 static_cast<ALsizei>(block.size() * sizeof(float)), kSampleRate);
  }
  // Refills each block the source has finished with and queues it again, so the same buffers
  // circulate. A source stops when its queue runs empty, hence the state check after refilling.
  void pump() {
    ALint done = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source, 1, &b);
      fill(b);
      alSourceQueueBuffers(source, 1, &b);
    }
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source);  // ran dry after a long frame
  }
  // No lock is needed, as the mixer runs on the calling thread; unlocking is the moment to refill,
  // once the voices are up to date.
  void lock() {}
  void unlock() { pump(); }
#else
  SDL_AudioDeviceID device = 0;
  void lock() { SDL_LockAudioDevice(device); }
  void unlock() { SDL_UnlockAudioDevice(device); }
#endif
  // Shared with the audio thread (under the device lock).
  std::vector<Voice> voices;
  float master = 1;
  // Main thread.
  std::mutex clipLock;  // guards `ready`, filled by the synthesis worker
  std::unordered_map<const AudioClip*, Samples> ready;
  std::map<const AudioClip*, bool> requested;
  std::vector<std::thread> workers;
  std::atomic<bool> quitting{false};
  // What the last sync saw of a source. The play count reveals a new start; voice is an id, with 0
  // for none, which is why nextVoice begins at 1.
  struct SourceState {
    uint64_t playCount = 0;
    uint64_t voice = 0;
    bool seen = false;
  };
  std::unordered_map<const AudioSource*, SourceState> sources;
  uint64_t nextVoice = 1;

  // Mixes one block. A frame is two floats, so 8192 bytes make 1024 frames. Samples are mono and
  // go equally to both channels, scaled from 16 bits back to the range -1 to 1.
  static void callback(void* user, uint8_t* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    float* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float) * 2);
    for (int i = 0; i < frames * 2; ++i) out[i] = 0;
    for (Voice& v : self->voices) {
      if (v.stop || !v.samples) continue;
      const std::vector<int16_t>& s = *v.samples;
      const float g = v.volume * self->master / 32767.0f;
      for (int i = 0; i < frames; ++i) {
        // A looping voice wraps to 0 and goes on within the same block. An empty clip must stop
        // even when it loops, as it has no sample 0 to read.
        if (v.pos >= s.size()) {
          if (!v.loop || s.empty()) {
            v.stop = true;
            break;
          }
          v.pos = 0;
        }
        const float x = s[v.pos++] * g;
        out[i * 2] += x;
        out[i * 2 + 1] += x;
      }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);  // gentle limiting when many play at once
    std::erase_if(self->voices, [](const Voice& v) { return v.stop; });
  }

  Samples samplesOf(const AudioClip* clip) {
    std::lock_guard<std::mutex> g(clipLock);
    auto it = ready.find(clip);
    return it == ready.end() ? nullptr : it->second;
  }

  // Synthesises every clip not asked for yet, in the background.
  void request(const Audio& audio) {
    // Names and lengths are copied here, on the calling thread, so that the worker uses the clip's
    // address only as a key and never reads the clip.
    std::vector<std::pair<const AudioClip*, std::pair<std::string, float>>> todo;
    for (auto& [name, clip] : audio.clips())
      if (!requested[clip.get()]) {
        requested[clip.get()] = true;
        todo.push_back({clip.get(), {clip->name, clip->length}});
      }
    if (todo.empty()) return;
    workers.emplace_back([this, todo = std::move(todo)] {
      for (auto& [clip, nl] : todo) {
        if (quitting) return;
        const std::vector<float> f = synthesize(nl.first, nl.second);
        std::vector<int16_t> pcm(f.size());
        for (size_t k = 0; k < f.size(); ++k) pcm[k] = static_cast<int16_t>(std::clamp(f[k], -1.0f, 1.0f) * 32767.0f);
        auto s = std::make_shared<const std::vector<int16_t>>(std::move(pcm));
        std::lock_guard<std::mutex> g(clipLock);
        ready[clip] = std::move(s);
      }
    });
  }

  // Call with the device lock held. When 64 voices are present the new one is dropped but still
  // gets an id; find returns null for it, so sync tries that source again next time.
  uint64_t start(Samples s, bool loop, float volume, size_t offset = 0) {
    Voice v;
    v.samples = std::move(s);
    v.loop = loop;
    v.volume = volume;
    v.pos = offset;
    v.id = nextVoice++;
    if (voices.size() < 64) voices.push_back(std::move(v));
    return v.id;
  }
  // The pointer holds only until voices changes, so don't keep it past the lock or a call to
  // start.
  Voice* find(uint64_t id) {
    for (Voice& v : voices)
      if (v.id == id && !v.stop) return &v;
    return nullptr;
  }
};

AudioOutput::AudioOutput() : impl_(std::make_unique<Impl>()) {}

// The device closes first because the callback uses Impl. Workers check quitting between clips, so
// joining waits at most for the clip each is on; they write into Impl and must end before it is
// freed.
AudioOutput::~AudioOutput() {
  impl_->quitting = true;
#ifdef __EMSCRIPTEN__
  if (impl_->device) {
    alSourceStop(impl_->source);
    alDeleteSources(1, &impl_->source);
    alDeleteBuffers(Impl::kBlocks, impl_->buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->alContext);
    alcCloseDevice(impl_->alDevice);
  }
#else
  if (impl_->device) SDL_CloseAudioDevice(impl_->device);
#endif
  for (std::thread& t : impl_->workers) t.join();
}

#ifdef __EMSCRIPTEN__
bool AudioOutput::open() {
  Impl& m = *impl_;
  if (m.device) return true;
  m.alDevice = alcOpenDevice(nullptr);
  m.alContext = m.alDevice ? alcCreateContext(m.alDevice, nullptr) : nullptr;
  if (!m.alContext || !alcMakeContextCurrent(m.alContext) || !alIsExtensionPresent("AL_EXT_float32")) {
    log::error("no sound: the browser offers no Web Audio");
    if (m.alContext) alcDestroyContext(m.alContext);
    if (m.alDevice) alcCloseDevice(m.alDevice);
    m.alContext = nullptr;
    m.alDevice = nullptr;
    return false;
  }
  alGenSources(1, &m.source);
  alGenBuffers(Impl::kBlocks, m.buffers);
  for (ALuint b : m.buffers) m.fill(b);
  alSourceQueueBuffers(m.source, Impl::kBlocks, m.buffers);
  alSourcePlay(m.source);
  m.device = true;
  return true;
}
#else
bool AudioOutput::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::error(str("no sound: ", SDL_GetError()));
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Impl::callback;
  want.userdata = impl_.get();
  // The 0 for allowed changes makes SDL convert to the device's own format, so the callback can
  // rely on stereo floats.
  impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!impl_->device) {
    log::error(str("no sound device: ", SDL_GetError()));
    return false;
  }
  SDL_PauseAudioDevice(impl_->device, 0);
  return true;
}
#endif

int AudioOutput::voices() const {
  Impl& m = *impl_;
  if (!m.device) return 0;
  m.lock();
  const int n = static_cast<int>(m.voices.size());
  m.unlock();
  return n;
}

void AudioOutput::sync(World& world) {
  Impl& m = *impl_;
  Audio& audio = world.audio();
  m.request(audio);
  std::vector<Audio::OneShot> shots = audio.drainOneShots();
  if (!m.device) return;
  m.lock();
  m.master = std::clamp(audio.listenerVolume, 0.0f, 1.0f);
  // A one-shot whose clip is not yet synthesised is dropped, not played late.
  for (const Audio::OneShot& s : shots)
    if (Samples smp = m.samplesOf(s.clip)) m.start(smp, false, std::clamp(s.volume, 0.0f, 4.0f));
  for (auto& [src, st] : m.sources) st.seen = false;
  for (AudioSource* src : world.findObjectsOfType<AudioSource>()) {
    if (!src->enabled()) continue;
    Impl::SourceState& st = m.sources[src];
    st.seen = true;
    Voice* v = st.voice ? m.find(st.voice) : nullptr;
    const bool restarted = src->playCount() != st.playCount;
    // Stored even if the samples turn out not to be ready below. The next sync then sees no
    // restart and works out the offset from the elapsed time instead.
    st.playCount = src->playCount();
    if (!src->isPlaying() || !src->clip) {
      if (v) v->stop = true;
      st.voice = 0;
      continue;
    }
    if (restarted && v) {
      v->stop = true;
      v = nullptr;
    }
    if (!v) {
      Samples smp = m.samplesOf(src->clip);
      if (!smp || smp->empty()) continue;  // still being synthesised: joins in when ready
      // A source that began before its samples were ready starts where it would be by now.
      const double elapsed = world.time().unscaledTime - src->startedAt();
      size_t offset = static_cast<size_t>(std::max(0.0, elapsed) * kSampleRate);
      if (restarted) offset = 0;
      // With a clip of one second, a loop that began 2.5 seconds ago goes on from 0.5. A source
      // that doesn't loop stays silent past its end, so a voice that has played out isn't started
      // again.
      if (offset >= smp->size()) {
        if (!src->loop) continue;
        offset %= smp->size();
      }
      st.voice = m.start(smp, src->loop, src->volume, offset);
    } else {
      v->volume = std::clamp(src->volume, 0.0f, 4.0f);
      v->loop = src->loop;
    }
  }
  // Sources that are gone or hidden fall silent.
  for (auto it = m.sources.begin(); it != m.sources.end();) {
    if (!it->second.seen) {
      if (Voice* v = it->second.voice ? m.find(it->second.voice) : nullptr) v->stop = true;
      it = m.sources.erase(it);
    } else {
      ++it;
    }
  }
  m.unlock();
}

}  // namespace sky

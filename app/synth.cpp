/*
 * Turns a clip name into mono samples by arithmetic alone. synthesize picks a kind from words in
 * the name, sizes the buffer, hands it to the generator for that kind and then scales the result
 * to a set peak. The generators fill the buffer sample by sample from sine phases, decaying
 * exponentials and filtered noise, and keep their running state in local variables, so calls share
 * nothing. Noise is seeded from the name or a constant, which makes a clip come out the same on
 * each run.
 */
#include "app/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace sky {
namespace {

constexpr float kTwoPi = 6.28318531f;

// The cast to unsigned char matters: std::tolower is undefined for the negative values a signed
// char gives to bytes above 127.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Xorshift generator. A state of zero would stay zero for ever, so the seed must be non-zero;
// seedOf ensures that by setting the lowest bit.
struct Noise {
  uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits over 2^23, less one, give a value from -1 up to just below 1.
    return (state & 0xffffff) / 8388608.0f - 1.0f;
  }
};

// A resonant band-pass (state-variable filter), for voices and whooshes.
struct BandPass {
  float low = 0, band = 0;
  // Call once per sample, in order, with one filter per sound, because low and band carry over
  // from the sample before. A larger q damps less and rings in a narrower band.
  float run(float x, float freq, float q, int rate) {
    // This kind of filter turns unstable as its coefficient grows, so the frequency is held to a
    // fifth of the sample rate, 8820 Hz at 44100.
    const float f = 2.0f * std::sin(3.14159265f * std::min(freq, rate * 0.2f) / rate);
    low += f * band;
    const float high = x - low - band / q;
    band += f * high;
    return band;
  }
};

// Linear rise to 1 over attack, then linear fall to 0 at length. With attack 0.03 and length 0.35,
// t = 0.19 gives 1 - 0.16 / 0.32 = 0.5. The 1e-3 floor avoids a division by zero when the two are
// equal.
float envelope(float t, float attack, float length) {
  if (t < attack) return t / attack;
  return std::max(0.0f, 1.0f - (t - attack) / std::max(length - attack, 1e-3f));
}

// FNV-1a hash of the name as given, not lowercased: spellings that differ in case get the same
// kind of sound but different noise.
uint32_t seedOf(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h | 1u;
}

// Many voices shouting at once: noise through shifting vowel formants, with rising "whoo"s and
// whistles on top; a miss is a falling "ohh".
void crowd(std::vector<float>& out, int rate, uint32_t seed, bool cheer) {
  Noise n{seed};
  const float len = out.size() / static_cast<float>(rate);
  BandPass f1, f2, f3, lowRumble;
  const int voices = 7;
  float phase[voices] = {}, pitch[voices], start[voices];
  for (int v = 0; v < voices; ++v) {
    // Pitches spread over 260 to 440 Hz for a cheer and 170 to 250 Hz for a groan; the voices
    // enter at random moments in the first 35% of the clip.
    pitch[v] = cheer ? 260 + 180 * (n.next() * 0.5f + 0.5f) : 170 + 80 * (n.next() * 0.5f + 0.5f);
    start[v] = (n.next() * 0.5f + 0.5f) * 0.35f * len;
  }
  float whistle = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate), u = t / len;
    const float swell = cheer ? std::min(1.0f, t / 0.25f) * std::pow(1.0f - u, 0.7f) : std::min(1.0f, t / 0.12f) * (1.0f - u);
    const float x = n.next();
    const float vowel = cheer ? 700 + 250 * std::sin(t * 3.1f) : 450 - 120 * u;
    float s = f1.run(x, vowel, 3.0f, rate) * 0.9f + f2.run(x, vowel * 2.1f, 4.0f, rate) * 0.5f +
              f3.run(x, 2600, 2.0f, rate) * (cheer ? 0.25f : 0.05f);
    s += lowRumble.run(x, 180, 1.0f, rate) * 0.6f;
    // The individual voices: sung tones that glide up (cheer) or down (groan).
    for (int v = 0; v < voices; ++v) {
      const float tv = t - start[v];
      if (tv < 0) continue;
      const float glide = cheer ? 1.0f + 0.5f * std::min(tv / 0.6f, 1.0f) : 1.0f - 0.3f * std::min(tv / 1.0f, 1.0f);
      // The phase is summed step by step because the pitch glides. A 300 Hz cheering voice reaches
      // 450 Hz 0.6 s after it enters.
      phase[v] += kTwoPi * pitch[v] * glide / rate;
      const float tone = std::sin(phase[v]) + 0.4f * std::sin(phase[v] * 2) + 0.2f * std::sin(phase[v] * 3);
      // Adding v shifts the wobble of each voice, so that they do not pulse together.
      s += tone * 0.07f * envelope(tv, 0.08f, std::max(0.3f, len - start[v])) * (0.7f + 0.3f * std::sin(tv * 5 + v));
    }
    if (cheer && t > 0.3f && t < 1.2f) {  // a two-finger whistle
      // The half sine over the 0.9 s window starts and ends the whistle at zero, so it neither
      // clicks in nor out.
      whistle += kTwoPi * (2400 + 500 * std::sin((t - 0.3f) * 6)) / rate;
      s += std::sin(whistle) * 0.08f * std::sin(3.14159f * (t - 0.3f) / 0.9f);
    }
    out[i] = s * swell * (cheer ? 0.9f : 0.8f);
  }
}

void kick(std::vector<float>& out, int rate, uint32_t seed, bool super) {
  Noise n{seed};
  BandPass whoosh;
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    // The strike: a low thump whose pitch drops fast, with a click on top.
    const float f = (super ? 45 : 60) + (super ? 200 : 140) * std::exp(-t * 30);
    // The frequency starts at 200 Hz, or 245 Hz for a super kick, and settles towards 60 or 45 Hz.
    phase += kTwoPi * f / rate;
    float s = std::sin(phase) * std::exp(-t * (super ? 9 : 16)) * 0.9f;
    s += n.next() * std::exp(-t * 250) * 0.5f;
    // The air: a band of noise sweeping as the disc leaves.
    const float sweep = super ? 400 + 2600 * std::min(t / 0.5f, 1.0f) : 1800 - 1000 * std::min(t / 0.3f, 1.0f);
    s += whoosh.run(n.next(), sweep, 2.5f, rate) * envelope(t, 0.03f, super ? 0.9f : 0.35f) * (super ? 0.9f : 0.5f);
    // The pitch heard is the slope of (220 + 660t)t, that is 220 + 1320t: 880 Hz at half a second.
    if (super) s += std::sin(kTwoPi * (220 + 660 * t) * t) * 0.12f * envelope(t, 0.05f, 0.8f);  // a rising zing
    out[i] = s;
  }
}

void thud(std::vector<float>& out, int rate, uint32_t seed) {
  Noise n{seed};
  BandPass body;
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    phase += kTwoPi * (70 + 40 * std::exp(-t * 20)) / rate;
    const float grass = body.run(n.next(), 900, 0.8f, rate) * std::exp(-t * 18);
    out[i] = std::sin(phase) * std::exp(-t * 14) * 0.8f + grass * 0.6f;
  }
}

void fireworkLaunch(std::vector<float>& out, int rate, uint32_t seed) {
  Noise n{seed};
  const float len = out.size() / static_cast<float>(rate);
  // A 2 s clip bursts at 0.9 s; from about 2.67 s upwards the rocket takes the full 1.2 s.
  const float bang = std::min(1.2f, len * 0.45f);
  BandPass hiss, boom;
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    float s = 0;
    if (t < bang) {  // the rocket whistling up
      phase += kTwoPi * (900 + 1800 * t / bang) / rate;
      s += std::sin(phase) * 0.18f * (t / bang) + hiss.run(n.next(), 3000, 1.5f, rate) * 0.2f;
    } else {  // the burst: a deep boom and a tail of noise
      const float tb = t - bang;
      s += boom.run(n.next(), 120 + 300 * std::exp(-tb * 8), 0.7f, rate) * std::exp(-tb * 3.5f) * 2.2f;
      s += n.next() * std::exp(-tb * 12) * 0.5f;
    }
    out[i] = s;
  }
}

void fireworkCrackle(std::vector<float>& out, int rate, uint32_t seed) {
  Noise n{seed};
  BandPass pop;
  const float len = out.size() / static_cast<float>(rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    // A chance per sample: 0.004 at 44100 Hz is about 176 sparks a second at the start, thinning
    // to none at the end.
    const float density = 0.004f * std::max(0.0f, 1.0f - t / len);
    const float r = n.next() * 0.5f + 0.5f;
    // A spark is a one-sample impulse of either sign; the filter below rings on it and makes it a
    // pop.
    const float spark = r < density ? (n.next() > 0 ? 1.0f : -1.0f) : 0.0f;
    out[i] = pop.run(spark * 6.0f + n.next() * 0.02f, 2500, 1.2f, rate) * 0.5f +
             (t < 0.5f ? n.next() * std::exp(-t * 10) * 0.4f : 0.0f);
  }
}

void click(std::vector<float>& out, int rate) {
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    out[i] = (std::sin(kTwoPi * 1800 * t) * 0.6f + std::sin(kTwoPi * 3600 * t) * 0.2f) * std::exp(-t * 90);
  }
}

// A bright loop in C major at 112 beats a minute: chords, bass, a pentatonic melody and a light beat.
// It is laid out on whole beats of the clip's length, so the loop joins cleanly.
void menuTune(std::vector<float>& out, int rate) {
  const float beat = 60.0f / 112.0f;
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};  // C Am F G
  const int melody[16] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 74, 72, 67, 69, 72};
  // MIDI note to frequency: 69 is 440 Hz and 12 semitones double it, so 81 is 880 Hz.
  auto hz = [](int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); };
  Noise n{12345};
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    const float b = t / beat;
    // Four beats to a bar and four chords to a pass, which lasts 16 * 60 / 112 = 8.57 s before the
    // index wraps.
    const int bar = static_cast<int>(b / 4) % 4;
    const float inBeat = b - std::floor(b);
    float s = 0;
    for (int k = 0; k < 3; ++k) {  // soft pad
      const float f = hz(chords[bar][k]);
      s += (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * f * 2 * t)) * 0.05f;
    }
    const float bassF = hz(chords[bar][0] - 24);
    s += std::sin(kTwoPi * bassF * t) * 0.22f * std::exp(-inBeat * 3);
    // The melody moves in half beats, so its 16 notes span eight beats and play twice per pass of
    // the chords.
    const int step = static_cast<int>(b * 2) % 16;
    const float inStep = b * 2 - std::floor(b * 2);
    const float mf = hz(melody[step]);
    s += (std::sin(kTwoPi * mf * t) + 0.25f * std::sin(kTwoPi * mf * 3 * t)) * 0.12f * std::exp(-inStep * 4) *
         std::min(1.0f, inStep * 40);
    s += std::sin(kTwoPi * 55 * t * (1 + std::exp(-inBeat * 30))) * std::exp(-inBeat * 18) * 0.35f *
         (static_cast<int>(b) % 2 == 0);                                  // kick drum on 1 and 3
    s += n.next() * std::exp(-(b * 2 - std::floor(b * 2)) * 40) * 0.06f;  // hi-hat on the off-beats too
    out[i] = s;
  }
  // Short fades at the seam.
  const size_t fade = std::min<size_t>(out.size() / 2, rate / 100);
  // The fade is 10 ms, capped at half the clip so that the two ends do not overlap in a very short
  // one.
  for (size_t k = 0; k < fade; ++k) {
    out[k] *= static_cast<float>(k) / fade;
    out[out.size() - 1 - k] *= static_cast<float>(k) / fade;
  }
}

// A reward: a rising major arpeggio of bell-like notes, spread over the clip's length.
void chime(std::vector<float>& out, int rate) {
  const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  // Notes start at 0, 1/6, 2/6 and 3/6 of the clip, which leaves the second half for the last one
  // to ring.
  const float spacing = static_cast<float>(out.size()) / rate / 6.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    float v = 0;
    for (int n = 0; n < 4; ++n) {
      const float s = t - spacing * n;
      if (s < 0) break;
      const float f = notes[n];
      v += (std::sin(kTwoPi * f * s) + 0.3f * std::sin(kTwoPi * 2 * f * s)) * std::exp(-s * 6);
    }
    out[i] = v * 0.3f;
  }
}

void blip(std::vector<float>& out, int rate) {
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = i / static_cast<float>(rate);
    out[i] = std::sin(kTwoPi * 660 * t) * 0.4f * std::exp(-t * 25);
  }
}

}  // namespace

// Matches substrings, and the order of the tests decides: "miss" comes before "reaction", "super"
// before "kick", "button" before "menu", so "menu_button" is a click. Short words also match
// inside longer ones: "island" contains "land" and gives a thud.
SoundKind soundKindOf(std::string_view clipName) {
  const std::string n = lower(clipName);
  auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
  if (has("miss")) return SoundKind::Groan;
  if (has("reaction") || has("goal") || has("cheer")) return SoundKind::Cheer;
  if (has("super")) return SoundKind::SuperKick;
  if (has("kick") || has("throw")) return SoundKind::Kick;
  if (has("setdown") || has("land") || has("thud")) return SoundKind::Thud;
  if (has("firework")) return has("2") ? SoundKind::FireworkCrackle : SoundKind::FireworkLaunch;
  if (has("click") || has("button") || has("tap")) return SoundKind::Click;
  if (has("chime") || has("reward") || has("fanfare")) return SoundKind::Chime;
  if (has("menu") || has("music") || has("tune") || has("theme") || has("loop")) return SoundKind::MenuTune;
  return SoundKind::Blip;
}

std::vector<float> synthesize(std::string_view name, float seconds, int rate) {
  const SoundKind kind = soundKindOf(name);
  // Written as a negation so that NaN is caught along with zero and negatives; NaN would pass
  // through std::clamp and reach the size conversion.
  if (!(seconds > 0)) seconds = 0.5f;
  seconds = std::clamp(seconds, 0.05f, 60.0f);
  std::vector<float> out(static_cast<size_t>(seconds * rate), 0.0f);
  const uint32_t seed = seedOf(name);
  switch (kind) {
    case SoundKind::Cheer: crowd(out, rate, seed, true); break;
    case SoundKind::Groan: crowd(out, rate, seed, false); break;
    case SoundKind::Kick: kick(out, rate, seed, false); break;
    case SoundKind::SuperKick: kick(out, rate, seed, true); break;
    case SoundKind::Thud: thud(out, rate, seed); break;
    case SoundKind::FireworkLaunch: fireworkLaunch(out, rate, seed); break;
    case SoundKind::FireworkCrackle: fireworkCrackle(out, rate, seed); break;
    case SoundKind::Click: click(out, rate); break;
    case SoundKind::MenuTune: menuTune(out, rate); break;
    case SoundKind::Chime: chime(out, rate); break;
    case SoundKind::Blip: blip(out, rate); break;
  }
  // Normalise to a common loudness, without clipping.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  // A silent buffer is left alone, since its gain would divide by zero. Levels inside a generator
  // therefore matter only relative to each other: a peak of 1.7 with target 0.85 gives a gain of
  // 0.5.
  if (peak > 0) {
    const float gain = (kind == SoundKind::MenuTune ? 0.5f : kind == SoundKind::Click ? 0.6f : 0.85f) / peak;
    for (float& s : out) s *= gain;
  }
  return out;
}

}  // namespace sky

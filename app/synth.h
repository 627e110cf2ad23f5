// The game's sounds, synthesised from their names at start: crowd cheers for goals, groans for
// misses, kicks, the landing thud, fireworks, the button click and a looping menu tune. Anything
// else is a short neutral blip.
#pragma once

#include <string_view>
#include <vector>

namespace sky {

constexpr int kSampleRate = 44100;

// What a clip name sounds like.
enum class SoundKind { Cheer, Groan, Kick, SuperKick, Thud, FireworkLaunch, FireworkCrackle, Click, MenuTune, Chime, Blip };
SoundKind soundKindOf(std::string_view clipName);

// Mono samples in [-1, 1] for the clip, `seconds` long (bounded to 0.05 .. 60 s).
std::vector<float> synthesize(std::string_view clipName, float seconds, int rate = kSampleRate);

}  // namespace sky

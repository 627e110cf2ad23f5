// How the advertising stand-in behaves: how often a load fills, how long the network takes
// to answer, and what a headless player does with a shown rewarded advert.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace adnet {

enum class RewardPolicy { Watch, Close };  // watch to the end (reward, then closed) or close early

struct Settings {
  double fill = 1.0;                         // share of loads that fill, 0 to 1
  int latencyMs = 300;                       // wait before a load answers
  RewardPolicy reward = RewardPolicy::Watch;
  int showMs = 1000;                         // how long a shown advert runs when the policy ends it
  bool autoFinish = true;                    // false when a front end lets the player finish adverts
  uint32_t seed = 1;                         // randomness of the fill
};

// Reads a settings document (JSON object with "fill", "latencyMs", "reward" ("watch" or
// "close"), "showMs", "seed"). Keys left out keep the value of base; a bad value keeps it too
// and is logged, as is an unknown key; a document that is not a JSON object changes nothing.
Settings parseSettings(std::string_view json, const Settings& base);
Settings loadSettings(const std::filesystem::path& file, const Settings& base);

// Applies one command-line override: "--ad-fill F", "--ad-latency-ms MS", "--ad-reward
// watch|close". Returns false (and logs) for an unknown flag or a bad value, which is ignored.
bool applyFlag(Settings& settings, std::string_view flag, std::string_view value);

constexpr int kMaxLatencyMs = 600000;

}  // namespace adnet

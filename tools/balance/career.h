// A whole career from a fresh install, played by one of the report's players with a penalty game
// after every four matches: when each league is reached, what the penalty games pay and which
// goalkeepers stop the player, and when the player's earnings would have bought every cash item.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "autoplay/simulator.h"

namespace balance {

// Plays the career in this process (whose match-wide statics must be fresh) and returns the
// simulator's result; the match lines go nowhere.
SimulationResult playCareer(const std::filesystem::path& assetsDir, size_t player, uint64_t seed, int matches);

// The career as text: minutes are game minutes from the first frame.
std::string careerSummary(const SimulationResult& r, size_t player, int keeperCount, int tableSize);

}  // namespace balance

// Where the game's data files (tuning tables, level layouts, packaged documents) are found: the
// folder chosen with --assets-dir, or one beside the executable, so that a moved or installed
// game finds its own data and never one compiled into it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sky {

// Files a folder must hold to count as the game's assets.
inline constexpr const char* kRequiredAssets[] = {"levels.json", "tuning.json"};

// The folders to try, in order: only `chosen` when it is given; otherwise `<exeDir>/assets` (a
// build folder links it there) and `<exeDir>/../share/skydisc/assets` (an install prefix, found
// relative to the executable so that a moved prefix still works).
std::vector<std::filesystem::path> assetCandidates(const std::filesystem::path& chosen,
                                                   const std::filesystem::path& exeDir);

// True when the folder holds every required file as a regular file.
bool holdsAssets(const std::filesystem::path& dir);

struct AssetLookup {
  std::filesystem::path dir;  // empty when none was found
  std::string error;          // names every folder tried when none was found
};
AssetLookup findAssets(const std::vector<std::filesystem::path>& candidates);

// The folder of the running executable (empty when it cannot be told).
std::filesystem::path executableDir();

}  // namespace sky

// Internal: the values read back from a store that was refused whole for its size, within bounds
// that keep a start quick and small whatever the file holds.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/cached_prefs.h"

namespace sky::detail {

// The game's keys are a few hundred short names and its values whole numbers or short texts, so
// only that much is looked for.
inline constexpr int kRecoverRows = 4096;               // rows of the table looked at, in key order
inline constexpr std::size_t kRecoverKeyBytes = 256;    // a longer key is not the game's
inline constexpr int kRecoverValueBytes = 64 * 1024;    // nothing longer is ever read

struct Recovered {
  std::vector<std::pair<std::string, PrefValue>> values;
  int rowsRead = 0;            // rows looked at, the game's or not
  std::string stoppedBecause;  // empty when the whole table was read (and values recovered)
};

// Opens the file read-only and reads its prefs rows: integers that fit 32 bits and texts within
// the bounds. A value too long is skipped without being read (the game writes none). Reading ends
// at the row bound, after a bounded amount of SQLite work, at a key too long to read, or at
// damage, and then nothing is recovered: part of a table is no state the game was ever in.
Recovered recoverValues(const std::filesystem::path& file);

}  // namespace sky::detail

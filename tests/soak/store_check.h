// Checks of a player's data folder as the game leaves it, also after being killed at any moment:
// the preference store opens undamaged, every key is one the game writes and holds a value the
// game can write, the steps that write several keys are whole, and the local data file is a
// record the game accepts. Used by the crash-safety test and by the soak checker.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

struct Value {
  bool isInt = true;
  long long number = 0;  // kind "int"
  std::string text;      // kind "string"
  bool operator==(const Value&) const = default;
};
using Values = std::map<std::string, Value, std::less<>>;

struct StoreRead {
  bool opened = false;
  std::string problem;  // why it did not open, or what the integrity check found
  Values values;
};

// Reads <file> with the sqlite3 C API the way the game's next start would find it: a write-ahead
// log left by a killed process is recovered, but not checkpointed away on close, so the game
// still meets the files the crash left. Runs the full integrity check and reads every row.
StoreRead readStore(const std::filesystem::path& file);

// Every problem with the values, one line each; empty when they are all the game could have
// written. Checks each key against the table of the game's keys (kind and range), then the
// multi-key steps: the first-run set, the menu's first-start set, the match decision
// ("levelscompleted", "AI_DRESS" and the league ladder agree on one number of won matches) and
// the shop balance against the items bought.
std::vector<std::string> checkValues(const Values& values);

// Matches won since the install, from "levelscompleted" (1 + 3 per win); nullopt when the key is
// absent (a fresh folder) or does not have that form.
std::optional<long long> matchesWon(const Values& values);

// The league ladder after `wins` won matches: four per league, the seventh the last (completing
// it starts its count again). The count may stand at 4 with the advance still to come (the won
// screen's trophy animation was cut short) and, for a moment, at 5 (a win counted on top of a
// missed advance, before the won screen puts it right).
bool ladderAgrees(long long wins, long long league, long long games);

// An integer key's value, or `fallback` when it is absent or a string.
long long intOr(const Values& values, const std::string& key, long long fallback);

enum class DataFile { Missing, Whole, Refused };
// The state of <dir>/GameData.dat; *why says what the reader refused.
DataFile dataFileState(const std::filesystem::path& dir, std::string* why = nullptr);

// The store of a folder: it opens (readStore), its values pass checkValues, and no file was moved
// aside as damaged. Problems as lines; empty when all is well. The values read go to *values.
std::vector<std::string> checkFolder(const std::filesystem::path& dir, Values* values = nullptr);

}  // namespace reliability

// The difficulty report: how often each bot wins the play of each layout entry. Every play starts
// from a fresh install whose progress says "the next play is entry k" ("levelscompleted" = k + 1,
// written to the preference store before the game scene loads, as a player's progress would be),
// and the bot then plays it from the menu's Play control through the input layer. Each play runs
// in its own child process, so nothing of one play (the match-wide statics) leaks into the next,
// and several run side by side.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"

namespace balance {

inline constexpr int kEntriesPerLeague = 12;
inline constexpr std::array<BotSkill, 2> kSkills{BotSkill::Careful, BotSkill::Random};

struct PlayJob {
  int entry = 0;
  BotSkill skill = BotSkill::Careful;
  uint64_t seed = 1;
};

struct PlayOutcome {
  bool played = false;  // false: no outcome (a stall, a crashed child, or another entry was played)
  bool won = false;
  std::string cause;    // "delivered", "caught", "snatched" or "wall"
};

// One play of the job's entry, in this process. The match-wide statics must be fresh (a process
// that has run no game yet): playAll calls it in a child process.
// The simulator's lines go to `lines` when given (a look at one play from the command line).
PlayOutcome playEntry(const std::filesystem::path& assetsDir, const PlayJob& job, std::ostream* lines = nullptr);

// Every job, up to `parallel` child processes at a time; outcomes in job order.
std::vector<PlayOutcome> playAll(const std::filesystem::path& assetsDir, const std::vector<PlayJob>& jobs,
                                 int parallel);

struct Tally {
  int plays = 0, won = 0;
  std::map<std::string, int> causes;  // the ways the disc was lost
  double share() const { return plays ? static_cast<double>(won) / plays : 0.0; }
  double margin() const;  // half the width of the share's 95 % interval (normal approximation)
  void add(const PlayOutcome& o);
  void add(const Tally& t);
};

struct EntryRow {
  int entry = 0;
  std::array<Tally, 2> bots;  // by the index in kSkills
};

struct Report {
  std::vector<EntryRow> rows;  // by entry, ascending
  int seeds = 0;
  uint64_t firstSeed = 1;
  int failed = 0;  // plays that gave no outcome
  // League 1..7 of a row, and the tallies of a whole league.
  static int leagueOf(int entry) { return entry / kEntriesPerLeague + 1; }
  std::array<Tally, 2> league(int league) const;
};

// Plays `seeds` seeds (firstSeed, firstSeed + 1, ...) of each entry with the given bots (both by
// default; the careful one alone is the quick look while tuning the table).
Report measure(const std::filesystem::path& assetsDir, const std::vector<int>& entries, int seeds, uint64_t firstSeed,
               int parallel, const std::vector<BotSkill>& skills = {kSkills.begin(), kSkills.end()});

// The share the careful bot should win at an entry: a straight fall from the first league's 85 %
// to the seventh's 40 % (league means), and the band around it that the plot shows.
double targetShare(int entry);
inline constexpr double kTargetBand = 0.07;

// "Premiere League" ... for leagues 1 to 7; "League N" past them.
std::string leagueName(int league);
std::string percent(double share);  // "85.0 %"

// What keeps the report off the goal: a league easier than the one before (careful bot), an
// entry where the random bot does at least as well as the careful one. Empty when on the curve.
std::vector<std::string> curveProblems(const Report& r);

std::string reportCsv(const Report& r);
std::string reportSvg(const Report& r);
// Per league: both bots' shares and the ways of losing, as text for the terminal.
std::string leagueSummary(const Report& r);

}  // namespace balance

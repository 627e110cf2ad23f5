// The difficulty report: how often each player wins the play of each layout entry, and what that
// makes of a match and a league for them. Every play starts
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
inline constexpr int kMatchesPerLeague = 4;

// The players the report measures: the careful bot with a steady hand (its default aim error) and
// with 60 and 100 pixels of error, standing in for an ordinary and a new player, and the bot that
// drags anywhere.
struct Player {
  const char* name;  // as on the command line and in the CSV
  const char* label;  // for the plot and the summary
  BotSkill skill;
  float aimError;
};
inline constexpr std::array<Player, 4> kPlayers{{
    {"careful", "careful (+-12 px)", BotSkill::Careful, AutoplayBot::kDefaultAimError},
    {"aim60", "+-60 px", BotSkill::Careful, 60.0f},
    {"aim100", "+-100 px", BotSkill::Careful, 100.0f},
    {"random", "random", BotSkill::Random, 0.0f},
}};
inline constexpr size_t kCareful = 0, kAim60 = 1, kAim100 = 2, kRandom = 3;
// The three the curve is made for (the random bot is a floor, measured on request).
inline const std::vector<size_t> kCurvePlayers{kCareful, kAim60, kAim100};
// The player of that name, or false.
bool parsePlayer(const std::string& name, size_t& player);

struct PlayJob {
  int entry = 0;
  size_t player = kCareful;  // index in kPlayers
  uint64_t seed = 1;
  int keeper = -1;  // 0 and up: a penalty game against this goalkeeper zone instead of the entry
};

struct PlayOutcome {
  bool played = false;  // false: no outcome (a stall, a crashed child, or another entry was played)
  bool won = false;
  std::string cause;    // "delivered", "caught", "snatched" or "wall"; "saved" for a lost penalty
  double seconds = 0;   // game seconds from the menu to the result (a penalty: to leaving its screen)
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
  std::array<Tally, kPlayers.size()> bots;  // by the index in kPlayers
};

// A league as one player meets it. A match is three points won before three lost, the point with
// the player's score s played on the match's entry 3 x match + s (a lost point plays it again), and
// a lost match is played again: from the entries' shares follow the chance of winning each of the
// league's four matches, the share of matches won on the way through the league, and the matches
// it takes. Margins are 95 % (normal approximation, carried from the entries' shares).
struct LeagueFigures {
  Tally points;               // every play of the league's entries
  bool complete = false;      // every entry of the league was played (the match figures need it)
  double matchShare = 0, matchMargin = 0;  // matches won / matches played through the league
  double matchesToClear = 0;  // expected matches to win the league's four (infinite when one can't be won)
  int matchesToClear90 = 0;   // nine players in ten clear it within this many (0: more than 9999)
};

struct Report {
  std::vector<EntryRow> rows;  // by entry, ascending
  int seeds = 0;
  uint64_t firstSeed = 1;
  int failed = 0;  // plays that gave no outcome
  // League 1..7 of a row, and the tallies of a whole league.
  static int leagueOf(int entry) { return entry / kEntriesPerLeague + 1; }
  std::array<Tally, kPlayers.size()> league(int league) const;
  LeagueFigures figures(int league, size_t player) const;
  bool measured(size_t player) const;  // some entry was played by this player
};

// The chance of winning a match whose plays at the player's score 0, 1, 2 are won with p[0..2].
double matchShare(const std::array<double, 3>& p);

// Plays `seeds` seeds (firstSeed, firstSeed + 1, ...) of each entry with the given players.
Report measure(const std::filesystem::path& assetsDir, const std::vector<int>& entries, int seeds, uint64_t firstSeed,
               int parallel, const std::vector<size_t>& players = kCurvePlayers);

// The penalty games: each goalkeeper zone faced from the menu of a fresh install, by each player.
struct KeeperReport {
  int seeds = 0;
  std::vector<std::array<Tally, kPlayers.size()>> keepers;        // by goalkeeper zone, then player
  std::vector<std::array<double, kPlayers.size()>> seconds;       // game seconds over those games
  int failed = 0;
};
KeeperReport measureKeepers(const std::filesystem::path& assetsDir, int keeperCount, int seeds, uint64_t firstSeed,
                            int parallel, const std::vector<size_t>& players);
// Per keeper and player: games won, and the cash a minute of those games pays (50 a win).
std::string keeperSummary(const KeeperReport& r, const std::vector<std::string>& names);

// The curve's goals, each player's match wins by league:
inline constexpr double kMaxLeagueDrop = 0.20;       // no fall of more than 20 points from one league to the next
inline constexpr double kNewPlayerClearsFirstIn = 8;  // +-100 px: league 1 within 8 matches (expected)
inline constexpr double kOrdinaryPlayerFloor = 0.25;  // +-60 px: at least 25 % in leagues 1 to 6
inline constexpr int kOrdinaryPlayerFloorUpTo = 6;
inline constexpr double kTopLeagueCeiling = 0.40;     // careful: at most 40 % in league 7

// "Premiere League" ... for leagues 1 to 7; "League N" past them.
std::string leagueName(int league);
std::string percent(double share);  // "85.0 %"

// What keeps the report off the goals: for each player, a league easier than the one before by
// more than its margin (points, and matches where the league is whole), a fall of more than 20
// points in match wins, and the goals above; an entry where the random bot does at least as well
// as the careful one. Empty when on the curve.
std::vector<std::string> curveProblems(const Report& r);

std::string reportCsv(const Report& r);
std::string reportSvg(const Report& r);
std::string leaguesCsv(const Report& r);  // docs/balance_leagues.csv
// Per league and player: points and matches won with margins, matches to clear, the ways of losing.
std::string leagueSummary(const Report& r);

}  // namespace balance

// The headless simulator: the autoplay bot plays whole matches from the menu's Play control, and
// every match is reported as one JSON line (its plays with the layout entry, zone count, result
// and cause), followed by one summary line (game seconds stepped and the preference values that
// changed). The same seed and data folder give the same output: nothing here reads the clock
// except the optional progress line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"

namespace sky {
class Engine;
}

struct SimulatorOptions {
  int matches = 1;
  uint64_t seed = 1;
  BotSkill skill = BotSkill::Careful;
  int penaltyEvery = 4;  // the bot plays a penalty game after every K matches (0: never)
  // One progress line on this stream, rewritten in place (a terminal); none when null.
  std::ostream* progress = nullptr;
  // Game time without a play starting or ending after which the run counts as stalled.
  float stallSeconds = 300.0f;
  // Game time the game scene may take to appear (the start-up scene's probe).
  float startupSeconds = 60.0f;
  // Stop as soon as this many plays have ended, even inside a match (0: play whole matches).
  // The difficulty report plays one play of a chosen layout entry this way.
  int plays = 0;
};

struct PlayRecord {
  int entry = 0;  // layout entry of the play
  int zones = 0;
  bool won = false;
  std::string cause;  // "delivered", "caught", "snatched" or "wall"
};

// What a player sees next, read when the bot leaves a result's last screen.
struct Standing {
  int cash = 0;
  long long paidIn = 0, spent = 0;  // wallet payments since the line before
  int league = 1, leagueGames = 0;  // "CURRENT_TOURNAMENT", "TOURNAMENT_GAMES"
};

struct MatchRecord {
  int match = 0;  // 1-based
  bool won = false;
  int playerScore = 0, aiScore = 0;
  std::vector<PlayRecord> plays;
  Standing standing;
};

struct PenaltyRecord {
  bool won = false;
  Standing standing;
};

struct SimulationResult {
  std::vector<MatchRecord> matches;
  std::vector<PlayRecord> plays;  // every play that ended, in order, also those of an unfinished match
  std::vector<PenaltyRecord> penalties;
  uint64_t frames = 0;
  bool stalled = false;
  std::string summaryLine;  // the last line written
};

// Plays the matches and writes the lines to out. The engine has the game's content registered and
// its first scene loaded (app/game_boot.h).
SimulationResult runSimulation(sky::Engine& engine, const SimulatorOptions& options, std::ostream& out);

// One match, or one penalty game, as its JSON line (no newline).
std::string matchLine(const MatchRecord& m);
std::string penaltyLine(const PenaltyRecord& p);
// "random" or "careful"; false for anything else.
bool parseBotSkill(const std::string& text, BotSkill& skill);

// The headless simulator: the autoplay bot plays whole matches from the menu's Play control, and
// every match is reported as one JSON line (its plays with the layout entry, zone count, result
// and cause, the wallet, the league and the adverts since the line before), followed by one summary
// line (game seconds stepped, adverts, stale result screens, errors logged and the preference values
// that changed). Offline, the same seed and data folder give the same output. While the game waits
// on the outside world (a web request, an advert), frames are paced to the wall clock, so answers
// arrive after the game time they would take for a player; the summary says how long that took.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"

namespace sky {
class Engine;
class PointerRouter;
}

struct SimulatorOptions {
  int matches = 1;
  uint64_t seed = 1;
  BotSkill skill = BotSkill::Careful;
  float aimError = AutoplayBot::kDefaultAimError;  // pixels either side of the careful drag
  int penaltyEvery = 4;  // the bot plays a penalty game after every K matches (0: never; see AutoplayBot)
  // One progress line on this stream, rewritten in place (a terminal); none when null.
  std::ostream* progress = nullptr;
  // Game time without a play starting or ending after which the run counts as stalled.
  float stallSeconds = 300.0f;
  // Game time the game scene may take to appear (the start-up scene's probe).
  float startupSeconds = 60.0f;
  // Stop as soon as this many plays have ended, even inside a match (0: play whole matches).
  // The difficulty report plays one play of a chosen layout entry this way.
  int plays = 0;
  // Stop once this many penalty games have been left (0: no limit); the report's goalkeeper figures.
  int penalties = 0;
  // Whether the game waits on the outside world; null: the engine's web client and advertising
  // network are asked. While it does, frames are paced to the wall clock.
  std::function<bool()> outsidePending;
  // Error lines logged before the run (at boot), counted into the summary's "log_errors".
  int errorsBefore = 0;
  // The way the bot's finger reaches the game (it must outlive the run); null: a router of the bot's own.
  sky::PointerRouter* router = nullptr;
};

// Adverts since the line before: interstitials shown, rewards granted, and the cash those rewards
// paid into the wallet.
struct AdsCount {
  int interstitials = 0;
  int rewards = 0;
  long long rewardsPaid = 0;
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
  AdsCount ads;
};

struct MatchRecord {
  int match = 0;  // 1-based
  bool won = false;
  int playerScore = 0, aiScore = 0;
  std::vector<PlayRecord> plays;
  Standing standing;
  double atSeconds = 0;  // game seconds from the start of the run to the line (not in the line)
};

struct PenaltyRecord {
  bool won = false;
  Standing standing;
  double atSeconds = 0;  // as for a match
};

struct SimulationResult {
  std::vector<MatchRecord> matches;
  std::vector<PlayRecord> plays;  // every play that ended, in order, also those of an unfinished match
  std::vector<PenaltyRecord> penalties;
  uint64_t frames = 0;
  bool stalled = false;
  AdsCount ads;           // over the whole run
  int staleScreens = 0;   // result screens shown for a point that was no longer current
  double waitedSeconds = 0;  // wall time the frames were held back for the outside world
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

// Checks of the headless simulator's trace (one JSON line per match or penalty game, then a
// summary line), of the data folder it leaves, and of its log.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "tests/soak/store_check.h"

namespace reliability {

struct TraceReport {
  std::vector<std::string> problems;  // broken invariants, one line each
  std::vector<std::string> skipped;   // checks the trace gave nothing to work on
  int matches = 0, matchesWon = 0, plays = 0, pointsWon = 0;
  int penalties = 0, penaltiesWon = 0;
  bool penaltyResults = false;  // the penalty lines say whether they were won
  bool cashSeen = false;
  long long cash = 0;  // the wallet after the last line that reported it
  double gameSeconds = 0;
  bool summarySeen = false;
  // Adverts, summed over the lines that report them ("ads").
  bool adsSeen = false;
  long long interstitials = 0, rewards = 0, rewardsPaid = 0;
  int staleScreens = 0;          // the summary's count of result screens shown for an old point
  double wallSecondsWaiting = 0;  // the summary's wall time spent waiting on the outside
};

// Reads the trace of a run that started from the store values `start` (empty: a fresh folder)
// with a layout table of `tableSize` entries. Checks each match: numbered in order, every play
// scores exactly one point for exactly one side, no score above 3, one side at 3, the result
// follows the score, and each play's layout entry follows "levelscompleted" = start + 3 x the
// matches won before it. Checks the wallet wherever the lines report it (the cash a video reward
// paid is part of what was paid in), the adverts' counts against the summary's, and the summary.
TraceReport checkTrace(std::istream& trace, const Values& start, int tableSize);

// The data folder after the run against the trace: "levelscompleted" = start + 3 x matches won,
// the wallet and the penalty counter as the trace says. Adds to report.problems.
void checkEndStore(TraceReport& report, const Values& start, const Values& end);

// Error lines ("error: ...") of a log that match none of the allowed fragments, counted by text
// and listed most frequent first.
std::vector<std::string> unexpectedErrors(std::istream& log, const std::vector<std::string>& allowed);

}  // namespace reliability

/*
 * Plays one simulated career and turns the recorded result into a text summary. playCareer runs
 * the simulator on an engine of its own, and careerSummary works only on the SimulationResult it
 * is given. The summary merges matches and penalty games into one timeline, then walks it in time
 * order for the league ladder, the goalkeepers and the cash earned. Each walk carries running
 * totals, so the timeline has to be sorted before any of them starts.
 */
#include "tools/balance/career.h"

#include <algorithm>
#include <utility>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include "content/game_content.h"
#include "content/levels.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "match/game_manager.h"
#include "match/sub_class.h"
#include "tools/balance/balance.h"

namespace balance {

// player indexes kPlayers unchecked, so the caller must pass a valid index. The generator is
// seeded before the game starts, so any draw from it during the start follows the seed too.
SimulationResult playCareer(const std::filesystem::path& assetsDir, size_t player, uint64_t seed, int matches) {
  sky::Engine engine;
  engine.random().setSeed(seed);
  startGameAlone(engine, assetsDir, 1);  // a fresh install
  SimulatorOptions options;
  options.matches = matches;
  options.seed = seed;
  options.skill = kPlayers[player].skill;
  options.aimError = kPlayers[player].aimError;
  options.penaltyEvery = 4;
  std::ostringstream lines;
  return runSimulation(engine, options, lines);
}

namespace {

std::string minutes(double seconds) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", seconds / 60.0);
  return b;
}

// What the wallet can buy: the characters sold for cash and the five shot-power levels.
struct Item {
  std::string name;
  int price;
};

std::vector<Item> cashItems() {
  std::vector<Item> items;
  // The two tables are read in parallel by character index. Requiring a price above zero also
  // means that no item can be affordable before something has been earned.
  for (size_t k = 0; k < GameManager::CharacterUnlockType.size(); ++k)
    if (GameManager::CharacterUnlockType[k] == 1 && GameManager::CharacterBuyPrice[k] > 0)
      items.push_back({sky::str("character ", k), GameManager::CharacterBuyPrice[k]});
  // Levels 1 to 5 are labelled by the power they lead to: "shot power 2" for 50 up to "shot power
  // 6" for 250.
  for (int level = 1; level <= 5; ++level) items.push_back({sky::str("shot power ", level + 1), level * 50});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.price < b.price; });
  return items;
}

}  // namespace

std::string careerSummary(const SimulationResult& r, size_t player, int keeperCount, int tableSize) {
  // Every line in the order it was written, with the game time it took.
  struct Line {
    double at, took;
    long long paid;
    bool penalty, won;
    // Points into r.matches, so its index can be recovered after sorting; null for a penalty game.
    const MatchRecord* match;
  };
  std::vector<Line> lines;
  for (const MatchRecord& m : r.matches) lines.push_back({m.atSeconds, 0, m.standing.paidIn, false, m.won, &m});
  for (const PenaltyRecord& p : r.penalties) lines.push_back({p.atSeconds, 0, p.standing.paidIn, true, p.won, nullptr});
  // Stable, so a match stays ahead of a penalty game with the same time.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.at < b.at; });
  double before = 0;
  // exchange hands back the previous line's time while storing this one, so lines at 60 and 150
  // seconds take 60 and 90. Afterwards before holds the time of the last line, which is the
  // career's length.
  for (Line& l : lines) l.took = l.at - std::exchange(before, l.at);

  std::string out = sky::str(kPlayers[player].label, ": ", r.matches.size(), " matches and ", r.penalties.size(),
                             " penalty games in ", minutes(before), " game minutes", r.stalled ? " (stalled)" : "", "\n");
  // The ladder: league k opens with the 4 x (k - 1)-th match won, and the 28th ends it.
  int won = 0;
  double firstWin = -1;
  // Indexed by league number, with slot 0 unused and slot kLeagues + 1 for the end of the ladder.
  // -1 marks a league not reached.
  std::vector<double> reached(kLeagues + 2, -1);
  reached[1] = 0;
  double matchSeconds = 0;
  long long matchCash = 0;
  size_t ladderEndsAt = r.matches.size();  // index of the first match played past the ladder
  for (const Line& l : lines) {
    if (l.penalty) continue;
    matchSeconds += l.took;
    matchCash += l.paid;
    if (!l.won) continue;
    if (++won == 1) firstWin = l.at;
    // With four matches a league, the 4th win gives 4 / 4 + 1 = 2 and opens league 2. The upper
    // bound keeps wins past the ladder from writing beyond the vector.
    if (won % kMatchesPerLeague == 0 && won / kMatchesPerLeague + 1 <= kLeagues + 1) {
      reached[static_cast<size_t>(won / kMatchesPerLeague + 1)] = l.at;
      if (won / kMatchesPerLeague == kLeagues) ladderEndsAt = static_cast<size_t>(l.match - r.matches.data()) + 1;
    }
  }
  out += sky::str("  matches won ", won, " of ", r.matches.size(), "; first match won at minute ",
                  firstWin < 0 ? std::string("never") : minutes(firstWin), "\n  league reached at minute:");
  for (int k = 2; k <= kLeagues + 1; ++k)
    out += sky::str(" ", k <= kLeagues ? sky::str(k) : std::string("end"), " ",
                    reached[static_cast<size_t>(k)] < 0 ? std::string("-") : minutes(reached[static_cast<size_t>(k)]));
  out += sky::str("\n  matches pay ", matchSeconds > 0 ? static_cast<int>(matchCash / (matchSeconds / 60)) : 0,
                  " cash a minute (", matchCash, " in ", minutes(matchSeconds), " minutes)\n");
  // The penalty games, and the goalkeeper of each: the one after the wins so far.
  std::vector<int> tries(static_cast<size_t>(std::max(keeperCount, 1)), 0), wins(tries.size(), 0);
  int penaltyWins = 0;
  double penaltySeconds = 0;
  long long penaltyCash = 0;
  for (const Line& l : lines) {
    if (!l.penalty) continue;
    // Must be worked out before this game's win is counted. A loss leaves penaltyWins alone, so
    // the next try is booked to the same goalkeeper.
    const int keeper = goalkeeperIndex(1 + penaltyWins, keeperCount);
    if (keeper >= 0) {
      ++tries[static_cast<size_t>(keeper)];
      if (l.won) ++wins[static_cast<size_t>(keeper)];
    }
    if (l.won) ++penaltyWins;
    penaltySeconds += l.took;
    penaltyCash += l.paid;
  }
  out += sky::str("  penalty games won ", penaltyWins, " of ", r.penalties.size(), " (",
                  percent(r.penalties.empty() ? 0.0 : static_cast<double>(penaltyWins) / r.penalties.size()), "), pay ",
                  penaltySeconds > 0 ? static_cast<int>(penaltyCash / (penaltySeconds / 60)) : 0, " cash a minute (",
                  penaltyCash, " in ", minutes(penaltySeconds), " minutes)\n  goalkeepers won/tried:");
  for (size_t k = 0; k < tries.size(); ++k) out += sky::str(" ", k + 1, ":", wins[k], "/", tries[k]);
  // The cash items in price order: when the earnings so far would have bought it and every cheaper one.
  out += "\n  cash items affordable (cheapest first) at minute:";
  long long earned = 0, cost = 0;
  size_t next = 0, lineAt = 0;
  const std::vector<Item> items = cashItems();
  for (const Item& item : items) {
    // cost is cumulative, while earned and lineAt carry over between items: prices 50 and 100 need
    // 50 and then 150 in total earnings.
    cost += item.price;
    while (earned < cost && lineAt < lines.size()) earned += lines[lineAt++].paid;
    // False only once the timeline has run out; later items cost more in total, so they fail as
    // well.
    const bool can = earned >= cost;
    out += sky::str(" ", item.price, "@", can ? minutes(lines[lineAt == 0 ? 0 : lineAt - 1].at) : std::string("-"));
    if (can) ++next;
  }
  // The total is summed afresh because earned stops at the line that covered the last item.
  out += sky::str("\n  every cash item (", cost, " cash): ",
                  next == items.size() ? "minute " + minutes(lines[lineAt - 1].at) : std::string("not within the career"),
                  "; earned ", [&] {
                    long long all = 0;
                    for (const Line& l : lines) all += l.paid;
                    return all;
                  }(), " cash in all\n");
  // Past the ladder: how many different fields the last hundred matches met.
  std::set<int> fields;
  const size_t from = r.matches.size() > 100 ? r.matches.size() - 100 : 0;
  int pastEnd = 0;
  for (size_t i = from; i < r.matches.size(); ++i)
    for (const PlayRecord& p : r.matches[i].plays) {
      fields.insert(p.entry);
      // Counts plays, not matches. If the ladder was never finished, ladderEndsAt is still the
      // number of matches and nothing is counted.
      if (i >= ladderEndsAt) ++pastEnd;
    }
  out += sky::str("  the last ", r.matches.size() - from, " matches met ", fields.size(), " different fields of ",
                  tableSize, " (", pastEnd, " of their plays past the ladder)\n");
  return out;
}

}  // namespace balance

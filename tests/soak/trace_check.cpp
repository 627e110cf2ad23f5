/*
 * Replays a simulator trace line by line and keeps a running account of wins, points, wallet,
 * adverts and penalty games, noting each disagreement as text instead of stopping. checkTrace
 * seeds the account from the start values and hands each parsed line to checkLine, which picks the
 * summary, penalty or match branch; checkCash and checkAds serve the last two. The TraceReport and
 * the running "levelscompleted" value pass by reference through these helpers, so lines must be
 * handled in trace order. checkEndStore then compares the finished report with the stored values,
 * so it needs a report that checkTrace has already filled. unexpectedErrors stands apart and works
 * on a log alone.
 */
#include "tests/soak/trace_check.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "match/sub_class.h"
#include "base/game_enums.h"

namespace reliability {
namespace {

using Json = nlohmann::json;

// Both the cap on a side's score and the point at which a match is decided. The score message in
// checkMatch spells out "0..3", so it has to change along with this value.
constexpr int kWinningScore = 3;

// False as well for a missing key, for a j that is not an object, and for a number written as a
// float such as 3.0, so a true result makes the integer get that follows it valid.
bool isInt(const Json& j, const char* key) { return j.contains(key) && j[key].is_number_integer(); }

// The wallet fields of a line: "cash" as the balance, or as {"in", "out", "balance"}.
void checkCash(const Json& line, const std::string& where, TraceReport& r) {
  // A line without "cash" leaves the running balance alone, so the next line that has it is
  // measured against the last balance reported.
  if (!line.contains("cash")) return;
  const Json& c = line["cash"];
  // The payments since the line before: "cash" as {in, out, balance}, or "cash" the balance with
  // "cash_paid" {in, out} beside it (what the game prints).
  const Json* paid = nullptr;
  long long balance = 0;
  if (c.is_number_integer()) {
    balance = c.get<long long>();
    if (line.contains("cash_paid")) paid = &line["cash_paid"];
  } else if (c.is_object() && isInt(c, "balance")) {
    balance = c["balance"].get<long long>();
    paid = &c;
  } else {
    r.problems.push_back(sky::str(where, ": \"cash\" is neither a balance nor {in, out, balance}: ", c.dump()));
    return;
  }
  // With a plain balance and no "cash_paid", paid stays null and the balance is taken over without
  // the sum being checked.
  if (paid && (!paid->is_object() || !isInt(*paid, "in") || !isInt(*paid, "out"))) {
    r.problems.push_back(sky::str(where, ": the payments are not {in, out}: ", paid->dump().substr(0, 80)));
  } else if (paid) {
    const long long in = (*paid)["in"].get<long long>(), out = (*paid)["out"].get<long long>();
    if (in < 0 || out < 0) r.problems.push_back(sky::str(where, ": cash in ", in, " / out ", out, " below 0"));
    // r.cash is still the balance before this line: 100 held, 50 in and 30 out must give 120.
    if (r.cash + in - out != balance)
      r.problems.push_back(sky::str(where, ": wallet ", r.cash, " + ", in, " paid in - ", out, " spent is not the balance ",
                                    balance));
  }
  if (balance < 0) r.problems.push_back(sky::str(where, ": wallet ", balance, " below 0"));
  // The reported balance is adopted even after a mismatch, so one wrong payment is reported once
  // and does not spoil the sum on each later line.
  r.cash = balance;
  r.cashSeen = true;
}

// The adverts since the line before: counts of at least 0, and reward cash that the wallet's
// payments hold.
void checkAds(const Json& line, const std::string& where, TraceReport& r) {
  if (!line.contains("ads")) return;
  const Json& a = line["ads"];
  if (!a.is_object() || !isInt(a, "interstitials") || !isInt(a, "rewards") || !isInt(a, "rewards_paid")) {
    r.problems.push_back(where + ": \"ads\" is not {interstitials, rewards, rewards_paid}: " + a.dump().substr(0, 80));
    return;
  }
  const long long shown = a["interstitials"].get<long long>(), rewards = a["rewards"].get<long long>(),
                  paid = a["rewards_paid"].get<long long>();
  if (shown < 0 || rewards < 0 || paid < 0)
    r.problems.push_back(sky::str(where, ": advert counts below 0: ", a.dump()));
  if (paid > 0 && rewards == 0) r.problems.push_back(sky::str(where, ": rewards paid ", paid, " without a reward"));
  // Without a "cash_paid" object nothing counts as paid in, so a positive rewards_paid is then
  // reported.
  const long long in = line.contains("cash_paid") && line["cash_paid"].is_object() ? line["cash_paid"].value("in", 0LL) : 0;
  if (paid > in) r.problems.push_back(sky::str(where, ": rewards paid ", paid, " but only ", in, " was paid in"));
  r.adsSeen = true;
  r.interstitials += shown;
  r.rewards += rewards;
  r.rewardsPaid += paid;
}

// levels is the "levelscompleted" value before this match and is raised here by 3 on a win, ready
// for the next one. The entry checks need the old value and the ladder check the new one, so the
// raise has to stay between them.
void checkMatch(const Json& m, long long& levels, int tableSize, TraceReport& r) {
  const std::string where = sky::str("match ", r.matches + 1);
  if (!isInt(m, "match") || m["match"].get<int>() != r.matches + 1)
    r.problems.push_back(sky::str(where, ": numbered ", m.value("match", Json()).dump()));
  // Counted before the fields are checked, so a match with missing fields still takes its number
  // and the next line is not reported as misnumbered.
  ++r.matches;
  if (!m.contains("won") || !m["won"].is_boolean() || !isInt(m, "player_score") || !isInt(m, "ai_score") ||
      !m.contains("plays") || !m["plays"].is_array()) {
    r.problems.push_back(where + ": fields missing: " + m.dump());
    return;
  }
  const bool won = m["won"].get<bool>();
  const int player = m["player_score"].get<int>(), ai = m["ai_score"].get<int>();
  if (player < 0 || ai < 0 || player > kWinningScore || ai > kWinningScore)
    r.problems.push_back(sky::str(where, ": score ", player, ":", ai, " outside 0..3"));
  // Equal truth values mean that neither side or both sides stand at 3, so 2:1 and 3:3 are both
  // reported. A score of 4:3 passes here and is caught by the range check above.
  if ((player == kWinningScore) == (ai == kWinningScore))
    r.problems.push_back(sky::str(where, ": score ", player, ":", ai, " does not decide a match"));
  if (won != (player == kWinningScore))
    r.problems.push_back(sky::str(where, ": won is ", won, " at ", player, ":", ai));

  // Replay the plays: each one point for one side, the entry from the level base and the
  // points won so far, and nothing after the deciding point.
  int ours = 0, theirs = 0, i = 0;
  for (const Json& p : m["plays"]) {
    const std::string at = sky::str(where, " play ", ++i);
    ++r.plays;
    if (ours >= kWinningScore || theirs >= kWinningScore) r.problems.push_back(at + ": played after the match was decided");
    const std::string result = p.value("result", ""), cause = p.value("cause", "");
    if (result == "won") {
      if (cause != "delivered") r.problems.push_back(at + ": won with cause \"" + cause + "\"");
    } else if (result == "lost") {
      if (cause != "caught" && cause != "snatched" && cause != "wall")
        r.problems.push_back(at + ": lost with cause \"" + cause + "\"");
    } else {
      // The play is still scored below, where anything other than "won" gives the point to the
      // other side.
      r.problems.push_back(at + ": result \"" + result + "\"");
    }
    // The entry depends on the points won before this play, so it is checked before the play's own
    // point is added. A table size of 0, or a play without "entry", skips the check.
    if (tableSize > 0 && isInt(p, "entry")) {
      const int expected = layoutEntryIndex(static_cast<int>(levels), ours, tableSize);
      if (p["entry"].get<int>() != expected)
        r.problems.push_back(sky::str(at, ": layout entry ", p["entry"].get<int>(), ", not ", expected, " (levelscompleted ",
                                      levels, ", ", ours, " points)"));
    }
    if (!isInt(p, "zones") || p["zones"].get<int>() < 1 || p["zones"].get<int>() > 8)
      r.problems.push_back(at + ": zones " + p.value("zones", Json()).dump());
    (result == "won" ? ours : theirs) += 1;
  }
  if (ours != player || theirs != ai)
    r.problems.push_back(sky::str(where, ": the plays score ", ours, ":", theirs, " but the match reports ", player, ":", ai));
  // Taken from the replayed plays, not from "player_score", so the summary's "points_won" is
  // compared with what the plays add up to.
  r.pointsWon += ours;
  if (won) {
    ++r.matchesWon;
    levels += 3;
  }
  checkCash(m, where, r);
  checkAds(m, where, r);
  if (m.contains("league")) {
    const Json& l = m["league"];
    const long long league = l.value("CURRENT_TOURNAMENT", -1LL), games = l.value("TOURNAMENT_GAMES", -1LL);
    // Recovers the wins since the install from the value just updated: a fresh start at 1 becomes
    // 4 after one win, and (4 - 1) / 3 is 1.
    if (!ladderAgrees((levels - 1) / 3, league, games))
      r.problems.push_back(sky::str(where, ": league ", league, " with ", games, " games does not follow ", (levels - 1) / 3,
                                    " won matches"));
  }
}

// The first key found decides how a line is read, in the order "summary", "penalty", "match".
void checkLine(const Json& line, long long& levels, int tableSize, TraceReport& r) {
  if (line.contains("summary")) {
    r.summarySeen = true;
    if (line.value("stalled", false)) r.problems.push_back("the run stalled");
    // The -1 defaults can't equal a count that starts at 0 and only rises, so a missing field is
    // reported as a mismatch.
    if (line.value("matches", -1) != r.matches || line.value("matches_won", -1) != r.matchesWon ||
        line.value("points_won", -1) != r.pointsWon)
      r.problems.push_back(sky::str("the summary counts ", line.value("matches", -1), " matches, ",
                                    line.value("matches_won", -1), " won, ", line.value("points_won", -1),
                                    " points; the lines ", r.matches, ", ", r.matchesWon, ", ", r.pointsWon));
    r.gameSeconds = line.value("game_seconds", 0.0);
    r.staleScreens = line.value("stale_screens", 0);
    if (r.staleScreens > 0)
      r.problems.push_back(sky::str(r.staleScreens, " result screens showed for a point that was no longer current"));
    r.wallSecondsWaiting = line.value("wall_seconds_waiting", 0.0);
    if (line.contains("ads")) {
      const Json& a = line["ads"];
      const long long shown = a.value("interstitials", -1LL), rewards = a.value("rewards", -1LL),
                      paid = a.value("rewards_paid", -1LL);
      // The lines count up to the last one; what came after it (an unfinished match) is in the summary only.
      if (shown < r.interstitials || rewards < r.rewards || paid < r.rewardsPaid)
        r.problems.push_back(sky::str("the summary counts ", a.dump(), " adverts, fewer than the lines' ", r.interstitials,
                                      " interstitials, ", r.rewards, " rewards, ", r.rewardsPaid, " paid"));
    }
    const Json changed = line.value("prefs_changed", Json::object());
    // Checked only after a win, since without one the run has no reason to list the key among the
    // changed ones. A missing key reads as -1 and is reported.
    if (r.matchesWon > 0 && changed.value(GameEnums::LEVELSCOMPLETED, -1LL) != levels)
      r.problems.push_back(sky::str("the summary's levelscompleted ", changed.value(GameEnums::LEVELSCOMPLETED, Json()).dump(),
                                    " is not ", levels));
  } else if (line.contains("penalty")) {
    ++r.penalties;
    const Json& result = line["penalty"];
    // A value that is not a string compares unequal to both words and ends up in the report below.
    if (result == "won" || result == "lost") {
      // One readable result is enough to make checkEndStore compare the penalty counter instead of
      // listing that check as skipped.
      r.penaltyResults = true;
      r.penaltiesWon += result == "won" ? 1 : 0;
    } else {
      r.problems.push_back("penalty game " + std::to_string(r.penalties) + " is neither \"won\" nor \"lost\": " +
                           result.dump().substr(0, 40));
    }
    checkCash(line, sky::str("penalty game ", r.penalties), r);
    checkAds(line, sky::str("penalty game ", r.penalties), r);
  } else if (line.contains("match")) {
    checkMatch(line, levels, tableSize, r);
  } else {
    r.problems.push_back("a line is neither a match, a penalty game nor the summary: " + line.dump().substr(0, 120));
  }
}

}  // namespace

TraceReport checkTrace(std::istream& trace, const Values& start, int tableSize) {
  TraceReport r;
  // A start without the key counts from 1, so three wins lead to 10. The wallet likewise starts
  // from 0.
  long long levels = intOr(start, GameEnums::LEVELSCOMPLETED, 1);
  r.cash = intOr(start, GameEnums::GAMECASH, 0);
  std::string text;
  int lineNo = 0;
  while (std::getline(trace, text)) {
    // Blank lines are counted too, so the numbers in the messages match the lines of the trace.
    ++lineNo;
    if (text.empty()) continue;
    // With exceptions turned off, bad JSON comes back as a discarded value, and the loop can
    // report it and go on.
    Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) {
      r.problems.push_back(sky::str("line ", lineNo, " is not a JSON object: ", text.substr(0, 120)));
      continue;
    }
    if (r.summarySeen) r.problems.push_back(sky::str("line ", lineNo, " follows the summary"));
    // A field of an unexpected type makes the JSON library throw. Catching it here gives up only
    // the rest of that line; counts raised before the throw stay raised.
    try {
      checkLine(line, levels, tableSize, r);
    } catch (const nlohmann::json::exception& e) {
      r.problems.push_back(sky::str("line ", lineNo, " has a field of the wrong type (", e.what(), ")"));
    }
  }
  if (!r.summarySeen) r.problems.push_back("the trace has no summary line");
  // Unlike a missing summary, a trace without wallet values is no failure; it only means that the
  // check did not run.
  if (!r.cashSeen) r.skipped.push_back("wallet: no line reports \"cash\"");
  return r;
}


// Expects the same start values that checkTrace was given, because the expected end values are
// rebuilt from them and the report's counts.
void checkEndStore(TraceReport& r, const Values& start, const Values& end) {
  const long long levels = intOr(start, GameEnums::LEVELSCOMPLETED, 1) + 3LL * r.matchesWon;
  // The -1 fallback makes an absent key a mismatch, whereas an absent wallet below reads as 0.
  if (intOr(end, GameEnums::LEVELSCOMPLETED, -1) != levels)
    r.problems.push_back(sky::str("levelscompleted is ", intOr(end, GameEnums::LEVELSCOMPLETED, -1), " after ",
                                  r.matchesWon, " won matches, not ", levels));
  if (r.cashSeen && intOr(end, GameEnums::GAMECASH, 0) != r.cash)
    r.problems.push_back(sky::str("the wallet holds ", intOr(end, GameEnums::GAMECASH, 0), ", the trace says ", r.cash));
  if (r.penaltyResults) {
    // The counter begins at 1 when absent and rises by one per penalty win: a fresh folder with
    // two wins must end at 3.
    const long long done = intOr(start, GameEnums::PENALITYSHOTSDONE, 1) + r.penaltiesWon;
    if (intOr(end, GameEnums::PENALITYSHOTSDONE, -1) != done)
      r.problems.push_back(sky::str("PENALITYSHOTSDONE is ", intOr(end, GameEnums::PENALITYSHOTSDONE, -1), " after ",
                                    r.penaltiesWon, " penalty wins, not ", done));
  } else if (r.penalties > 0) {
    r.skipped.push_back("penalty counter: no penalty line says \"won\" or \"lost\"");
  }
}

std::vector<std::string> unexpectedErrors(std::istream& log, const std::vector<std::string>& allowed) {
  std::map<std::string, int> counts;
  std::string line;
  while (std::getline(log, line)) {
    if (line.rfind("error: ", 0) != 0) continue;
    // Fragments match anywhere in the line, so an empty one would allow every error.
    if (std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) { return line.find(a) != std::string::npos; }))
      continue;
    ++counts[line];
  }
  std::vector<std::pair<int, std::string>> sorted;
  // Negated counts let the plain ascending sort put the most frequent first, with ties in text
  // order: 5 and 2 become -5 and -2. The sign is turned back when the lines are printed.
  for (auto& [text, n] : counts) sorted.emplace_back(-n, text);
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> out;
  for (auto& [n, text] : sorted) out.push_back(sky::str(-n, " x ", text));
  return out;
}

}  // namespace reliability

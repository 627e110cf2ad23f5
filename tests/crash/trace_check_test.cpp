// The trace checks themselves: a good trace passes, and each broken invariant is named.
#include <sstream>

#include <gtest/gtest.h>

#include "tests/soak/trace_check.h"

namespace {

using namespace reliability;

constexpr int kTable = 84;  // layout entries; the traces below stay well inside

// Two matches on a fresh folder: a 3:1 win (entries 0, 1, 1, 2) and a 2:3 loss (entries 3, 4, 4, 5, 5).
const char* kMatch1 =
    R"({"match":1,"won":true,"player_score":3,"ai_score":1,"plays":[)"
    R"({"entry":0,"zones":1,"result":"won","cause":"delivered"},{"entry":1,"zones":1,"result":"lost","cause":"caught"},)"
    R"({"entry":1,"zones":1,"result":"won","cause":"delivered"},{"entry":2,"zones":1,"result":"won","cause":"delivered"}]})";
// The entry of a play is the level base minus 1 plus the points the player has won so far in the
// match; a lost play repeats its entry. The win in match 1 moved the base from 1 to 4, so this
// match starts at entry 3, and its own loss moves nothing.
const char* kMatch2 =
    R"({"match":2,"won":false,"player_score":2,"ai_score":3,"plays":[)"
    R"({"entry":3,"zones":1,"result":"won","cause":"delivered"},{"entry":4,"zones":2,"result":"lost","cause":"wall"},)"
    R"({"entry":4,"zones":2,"result":"won","cause":"delivered"},{"entry":5,"zones":2,"result":"lost","cause":"snatched"},)"
    R"({"entry":5,"zones":2,"result":"lost","cause":"caught"}]})";
// The totals follow from the two matches: 3 + 2 points won, one match won, and levelscompleted at
// 1 + 3 = 4.
const char* kSummary =
    R"({"summary":true,"matches":2,"matches_won":1,"points_won":5,"game_seconds":90.5,"prefs_changed":{"levelscompleted":4}})";

// Joins the pieces one to a line, as the checker reads them; a test passes only the pieces it
// changes.
std::string trace(const std::string& m1, const std::string& m2 = kMatch2, const std::string& summary = kSummary) {
  return m1 + "\n" + m2 + "\n" + summary + "\n";
}

// Changes the first occurrence only, so a play pattern that appears several times hits the
// earliest play. A pattern that is not found fails the test, since an unchanged trace would
// otherwise make the case test nothing.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

// An empty `start` stands for a fresh folder, where the level base counts as 1 and the wallet as
// 0.
TraceReport check(const std::string& text, const Values& start = {}) {
  std::istringstream in(text);
  return checkTrace(in, start, kTable);
}

TEST(TraceCheck, AGoodTracePassesAndIsCounted) {
  const TraceReport r = check(trace(kMatch1));
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_EQ(r.matches, 2);
  EXPECT_EQ(r.matchesWon, 1);
  // Four plays in the first match and five in the second.
  EXPECT_EQ(r.plays, 9);
  EXPECT_EQ(r.gameSeconds, 90.5);
  EXPECT_FALSE(r.cashSeen);
  EXPECT_FALSE(r.adsSeen);
}

TEST(TraceCheck, AdvertsAddUpOverTheLines) {
  // A video reward's 50 inside the 80 paid in, then an interstitial; the summary also counts one
  // reward after the last line.
  const std::string m1 = replaced(kMatch1, R"("plays")",
                                  R"("cash":80,"cash_paid":{"in":80,"out":0},"ads":{"interstitials":0,"rewards":2,"rewards_paid":50},"plays")");
  // Nothing is paid in or out in this match, so the balance must stay at the 80 left by match 1.
  const std::string m2 = replaced(kMatch2, R"("plays")",
                                  R"("cash":80,"cash_paid":{"in":0,"out":0},"ads":{"interstitials":1,"rewards":0,"rewards_paid":0},"plays")");
  // "}}" occurs once in the summary, where prefs_changed and the whole object close, so replacing
  // it slips a new member in before the last brace.
  const TraceReport r = check(trace(m1, m2, replaced(kSummary, "}}", R"(},"ads":{"interstitials":1,"rewards":3,"rewards_paid":50}})")));
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_TRUE(r.adsSeen);
  EXPECT_EQ(r.interstitials, 1);
  // The report adds up the lines and does not take the summary's 3. A summary may count more than
  // its lines but not fewer, as a case in NamesEachBrokenInvariant shows.
  EXPECT_EQ(r.rewards, 2);
  EXPECT_EQ(r.rewardsPaid, 50);
}

TEST(TraceCheck, NamesEachBrokenInvariant) {
  const std::string m1 = kMatch1;
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // Nearly all cases make one change to the good trace, so the complaint can be tied to it. For
  // example, raising ai_score to 2 contradicts the single lost play, which still gives 3:1, and a
  // wallet that starts at 0 and takes in 50 cannot show a balance of 100.
  const Case cases[] = {
      {"a point scored twice", trace(replaced(m1, R"("player_score":3,"ai_score":1)", R"("player_score":3,"ai_score":2)")),
       "the plays score 3:1"},
      {"a score above 3", trace(replaced(m1, R"("player_score":3)", R"("player_score":4)")), "outside 0..3"},
      {"an undecided match", trace(replaced(m1, R"("won":true,"player_score":3)", R"("won":true,"player_score":2)")),
       "does not decide"},
      {"a play after the decision",
       trace(replaced(m1, "}]}", R"(},{"entry":3,"zones":1,"result":"won","cause":"delivered"}]})")), "after the match"},
      {"a won play caught", trace(replaced(m1, R"("result":"won","cause":"delivered"})", R"("result":"won","cause":"caught"})")),
       "won with cause"},
      {"the level base not moved by the win", trace(m1, replaced(kMatch2, R"("entry":3,)", R"("entry":0,)")),
       "layout entry 0, not 3"},
      {"a match missing", trace(m1, replaced(kMatch2, R"("match":2)", R"("match":3)")), "numbered 3"},
      {"a stalled run", trace(m1, kMatch2, replaced(kSummary, "}}", R"(},"stalled":true})")), "stalled"},
      {"no summary", m1 + "\n" + kMatch2 + "\n", "no summary"},
      {"a summary that disagrees", trace(m1, kMatch2, replaced(kSummary, R"("matches_won":1)", R"("matches_won":2)")),
       "the summary counts"},
      {"the wallet off by a payment",
       trace(replaced(m1, R"("plays")", R"("cash":{"in":50,"out":0,"balance":100},"plays")")), "is not the balance 100"},
      {"a ladder that does not follow the wins",
       trace(replaced(m1, R"("plays")", R"("league":{"CURRENT_TOURNAMENT":2,"TOURNAMENT_GAMES":1},"plays")")),
       "does not follow 1 won"},
      {"a payment missing from the wallet",
       trace(replaced(m1, R"("plays")", R"("cash":120,"cash_paid":{"in":100,"out":0},"plays")")),
       "is not the balance 120"},
      {"a penalty game with no result", trace(m1 + "\n" + R"({"penalty":"drawn","cash":0})"), "neither \"won\" nor"},
      {"a line that is not JSON", trace(m1, "{\"match\":2,", kSummary), "not a JSON object"},
      {"a reward that paid more than came in",
       trace(replaced(m1, R"("plays")",
                      R"("cash":60,"cash_paid":{"in":60,"out":0},"ads":{"interstitials":0,"rewards":1,"rewards_paid":100},"plays")")),
       "only 60 was paid in"},
      {"reward cash without a reward",
       trace(replaced(m1, R"("plays")",
                      R"("cash":60,"cash_paid":{"in":60,"out":0},"ads":{"interstitials":0,"rewards":0,"rewards_paid":50},"plays")")),
       "without a reward"},
      {"advert counts of the wrong shape", trace(replaced(m1, R"("plays")", R"("ads":{"rewards":1},"plays")")), "is not {"},
      {"a summary that counts fewer adverts than its lines",
       trace(replaced(m1, R"("plays")", R"("ads":{"interstitials":2,"rewards":0,"rewards_paid":0},"plays")"), kMatch2,
             replaced(kSummary, "}}", R"(},"ads":{"interstitials":1,"rewards":0,"rewards_paid":0}})")),
       "fewer than the lines'"},
      {"a stale result screen", trace(m1, kMatch2, replaced(kSummary, "}}", R"(},"stale_screens":2})")),
       "2 result screens showed"},
  };
  for (const Case& c : cases) {
    const TraceReport r = check(c.text);
    bool found = false;
    // A single change may set off further complaints, so only the presence of the expected one is
    // required.
    for (const std::string& p : r.problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << ::testing::PrintToString(r.problems);
  }
}

TEST(TraceCheck, FollowsTheWalletAndTheStartOfTheFolder) {
  // A folder that has been played in before: three wins put the base at 10, and the wallet holds
  // 200.
  Values start;
  start["levelscompleted"] = Value{true, 10, {}};
  // The wallet must come out at 200 + 150 - 100 = 250. Here "cash" is an object with its own in,
  // out and balance, while the advert tests give a plain number with "cash_paid" beside it; the
  // checker takes both forms.
  start["GAMECASH"] = Value{true, 200, {}};
  // Started at levelscompleted 10: the entries are 9 higher.
  const std::string shifted = R"({"match":1,"won":true,"player_score":3,"ai_score":0,"cash":{"in":150,"out":100,"balance":250},"plays":[)"
                              R"({"entry":9,"zones":3,"result":"won","cause":"delivered"},{"entry":10,"zones":3,"result":"won","cause":"delivered"},)"
                              R"({"entry":11,"zones":3,"result":"won","cause":"delivered"}]})";
  const std::string summary = R"({"summary":true,"matches":1,"matches_won":1,"points_won":3,"prefs_changed":{"levelscompleted":13}})";
  std::istringstream in(shifted + "\n" + summary + "\n");
  // The report is not const because checkEndStore adds its findings to the same problem list.
  TraceReport r = checkTrace(in, start, kTable);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_EQ(r.cash, 250);

  Values end = start;
  end["levelscompleted"] = Value{true, 13, {}};
  end["GAMECASH"] = Value{true, 250, {}};
  checkEndStore(r, start, end);
  // The list has to be empty here, as the count of 2 below covers everything gathered in `r` up to
  // that point.
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  end["GAMECASH"] = Value{true, 300, {}};
  // Back at the starting 10, although the one win in the trace calls for 13. This complaint comes
  // before the wallet's in the list, and the checks by index below depend on that order.
  end["levelscompleted"] = Value{true, 10, {}};
  checkEndStore(r, start, end);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_NE(r.problems[0].find("levelscompleted is 10 after 1 won"), std::string::npos);
  EXPECT_NE(r.problems[1].find("wallet holds 300"), std::string::npos);
}

TEST(TraceCheck, CountsPenaltyWinsIntoTheStore) {
  // Penalty lines stand between the two matches and must not upset the match numbering or the
  // level base.
  const std::string lines = std::string(kMatch1) + "\n" + R"({"penalty":"won"})" + "\n" + R"({"penalty":"lost"})" + "\n" +
                            R"({"penalty":"won"})" + "\n" + kMatch2 + "\n" + kSummary + "\n";
  TraceReport r = check(lines);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_EQ(r.penalties, 3);
  // The end store has no GAMECASH, and that raises no complaint for a trace without wallet
  // figures.
  Values end;
  end["levelscompleted"] = Value{true, 4, {}};
  end["PENALITYSHOTSDONE"] = Value{true, 3, {}};  // first-run 1, two won
  checkEndStore(r, {}, end);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  // Two penalty wins on top of the first-run 1 allow 3, so 4 is one too many. The lost penalty
  // counts in `penalties` but not here.
  end["PENALITYSHOTSDONE"] = Value{true, 4, {}};
  checkEndStore(r, {}, end);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("PENALITYSHOTSDONE is 4 after 2 penalty wins"), std::string::npos);
}

TEST(TraceCheck, KeepsOnlyUnexpectedErrorLines) {
  std::istringstream log(
      "Clr All\n"
      "error: autoplay bot pressed nothing\n"
      "error: ad network failed to load (provoked)\n"
      "error: autoplay bot pressed nothing\n"
      "error: message \"X\" has no receiver\n");
  // Lines that hold one of the given fragments are dropped, and so is "Clr All", which is no error
  // line. Repeats are folded into one entry with a count even when other lines come between them.
  // The comparison also fixes the order of the entries.
  EXPECT_EQ(unexpectedErrors(log, {"(provoked)"}),
            (std::vector<std::string>{"2 x error: autoplay bot pressed nothing", "1 x error: message \"X\" has no receiver"}));
}

}  // namespace

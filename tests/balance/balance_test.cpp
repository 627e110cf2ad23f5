// The difficulty report: its tallies and league sums, the match arithmetic, the curve checks, the
// CSV and SVG writers on small made-up reports, and real plays of a layout entry and a penalty game
// in child processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/levels.h"
#include "tools/balance/balance.h"

namespace {

using balance::EntryRow;
using balance::kAim100;
using balance::kAim60;
using balance::kCareful;
using balance::kRandom;
using balance::PlayOutcome;
using balance::Report;
using balance::Tally;

PlayOutcome won() { return {true, true, "delivered"}; }
PlayOutcome lost(const char* cause) { return {true, false, cause}; }

Tally tally(int wins, int caught, int snatched = 0, int wall = 0) {
  Tally t;
  for (int i = 0; i < wins; ++i) t.add(won());
  for (int i = 0; i < caught; ++i) t.add(lost("caught"));
  for (int i = 0; i < snatched; ++i) t.add(lost("snatched"));
  for (int i = 0; i < wall; ++i) t.add(lost("wall"));
  return t;
}

// The careful and the random bot at entries 0 and 11 (league 1), 12 (league 2) and 83 (league 7).
EntryRow row(int entry, Tally careful, Tally random) {
  EntryRow r{entry, {}};
  r.bots[kCareful] = std::move(careful);
  r.bots[kRandom] = std::move(random);
  return r;
}
Report smallReport() {
  Report r;
  r.seeds = 10;
  r.firstSeed = 5;
  r.rows = {row(0, tally(9, 1), tally(5, 4, 0, 1)), row(11, tally(8, 1, 1), tally(4, 6)),
            row(12, tally(7, 2, 0, 1), tally(3, 5, 2)), row(83, tally(4, 6), tally(0, 10))};
  return r;
}

// Whole leagues 1 and 2 for one player: every entry of league 1 won `first` times in 100, of league 2
// `second` times.
Report wholeLeagues(size_t player, int first, int second) {
  Report r;
  r.seeds = 100;
  for (int e = 0; e < 2 * balance::kEntriesPerLeague; ++e) {
    EntryRow x{e, {}};
    const int won = e < balance::kEntriesPerLeague ? first : second;
    x.bots[player] = tally(won, 100 - won);
    r.rows.push_back(x);
  }
  return r;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(BalanceTally, CountsPlayedOutcomesAndSumsLeagues) {
  Tally t = tally(3, 1, 2);
  t.add(PlayOutcome{});  // a play that never ended counts nowhere
  EXPECT_EQ(t.plays, 6);
  EXPECT_EQ(t.won, 3);
  EXPECT_DOUBLE_EQ(t.share(), 0.5);
  EXPECT_EQ(t.causes.at("caught"), 1);
  EXPECT_EQ(t.causes.at("snatched"), 2);
  EXPECT_EQ(t.causes.count("delivered"), 0u);
  EXPECT_EQ(Tally{}.share(), 0.0);
  EXPECT_EQ(Tally{}.margin(), 0.0);
  // 95 % interval of 50 % over 100 plays: about 9.8 points either side.
  EXPECT_NEAR(tally(50, 50).margin(), 0.098, 0.001);

  const Report r = smallReport();
  EXPECT_EQ(Report::leagueOf(0), 1);
  EXPECT_EQ(Report::leagueOf(11), 1);
  EXPECT_EQ(Report::leagueOf(12), 2);
  EXPECT_EQ(Report::leagueOf(83), 7);
  const auto first = r.league(1);
  EXPECT_EQ(first[kCareful].plays, 20);
  EXPECT_EQ(first[kCareful].won, 17);
  EXPECT_EQ(first[kCareful].causes.at("caught"), 2);
  EXPECT_EQ(first[kCareful].causes.at("snatched"), 1);
  EXPECT_EQ(first[kRandom].won, 9);
  EXPECT_EQ(first[kRandom].causes.at("wall"), 1);
  EXPECT_EQ(first[kAim60].plays, 0);
  EXPECT_EQ(r.league(3)[kCareful].plays, 0);
  EXPECT_TRUE(r.measured(kRandom));
  EXPECT_FALSE(r.measured(kAim100));
}

TEST(BalanceMatches, AMatchIsThreePointsBeforeThreeLost) {
  struct Case {
    std::array<double, 3> p;
    double share;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0.5}, 0.5},      // even points, even matches
      {{1, 1, 1}, 1},   {{0, 0, 0}, 0},
      {{1, 1, 0}, 0},              // the third point can never be won
      {{1, 1, 0.5}, 0.875},        // three tries at the third point
      {{0.8, 0.8, 0.8}, 0.94208},  // sum over the losses before the third win: .8^3 (1 + 3 x .2 + 6 x .04)
  };
  for (const Case& c : cases)
    EXPECT_NEAR(balance::matchShare(c.p), c.share, 1e-9) << c.p[0] << " " << c.p[1] << " " << c.p[2];

  // A league at even points: half its matches won, eight matches to clear it on average, twelve
  // for nine players in ten; the margin is carried from the entries'.
  const Report even = wholeLeagues(kAim60, 50, 50);
  const balance::LeagueFigures f = even.figures(1, kAim60);
  ASSERT_TRUE(f.complete);
  EXPECT_NEAR(f.matchShare, 0.5, 1e-9);
  EXPECT_NEAR(f.matchesToClear, 8.0, 1e-9);
  EXPECT_EQ(f.matchesToClear90, 12);
  EXPECT_GT(f.matchMargin, 0.0);
  Report more = even;  // four times the plays: half the margin
  for (EntryRow& x : more.rows) x.bots[kAim60] = tally(200, 200);
  EXPECT_NEAR(more.figures(1, kAim60).matchMargin, f.matchMargin / 2, 1e-3);
  // A league with an entry never won can never be cleared; one that lacks an entry has no match figures.
  Report never = even;
  never.rows[4].bots[kAim60] = tally(0, 100);
  EXPECT_EQ(never.figures(1, kAim60).matchShare, 0.0);
  EXPECT_FALSE(std::isfinite(never.figures(1, kAim60).matchesToClear));
  never.rows.erase(never.rows.begin() + 4);
  EXPECT_FALSE(never.figures(1, kAim60).complete);
  EXPECT_FALSE(even.figures(1, kCareful).complete) << "another player's plays";
}

TEST(BalanceCurve, FlagsEachGoalThePlayersMiss) {
  struct Case {
    size_t player;
    int first, second;
    const char* problem;  // empty: on the curve
  };
  const Case cases[] = {
      {kAim60, 80, 75, ""},
      {kAim60, 75, 80, "league 2 is easier"},             // points, and so matches too
      {kAim60, 90, 60, "match wins fall from"},           // 99 % to 68 %
      {kAim60, 40, 30, "league 2 wins only"},             // 32 % of the matches, then 16 %
      {kAim100, 45, 45, "league 1 takes"},                // more than eight matches
      {kAim100, 60, 55, ""},
      {kCareful, 95, 90, ""},                             // league 7 is not measured here
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = balance::curveProblems(wholeLeagues(c.player, c.first, c.second));
    SCOPED_TRACE(testing::Message() << balance::kPlayers[c.player].name << " " << c.first << " " << c.second);
    if (!*c.problem) {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    EXPECT_EQ(problems.front().rfind(balance::kPlayers[c.player].label, 0), 0u) << "names the player";
  }
  // The careful player must still lose most matches of the top league.
  Report top;
  for (int e = 72; e < 84; ++e) {
    EntryRow x{e, {}};
    x.bots[kCareful] = tally(60, 40);
    top.rows.push_back(x);
  }
  ASSERT_EQ(balance::curveProblems(top).size(), 1u);
  EXPECT_NE(balance::curveProblems(top)[0].find("league 7 still wins"), std::string::npos);
  for (EntryRow& x : top.rows) x.bots[kCareful] = tally(40, 60);
  EXPECT_TRUE(balance::curveProblems(top).empty());
}

TEST(BalanceCurve, FlagsAnEasierLeagueAndARandomBotThatKeepsUp) {
  Report r = smallReport();
  EXPECT_TRUE(balance::curveProblems(r).empty());
  r.rows[2].bots[kCareful] = tally(10, 0);  // league 2 now wins everything
  r.rows[3].bots[kRandom] = tally(5, 5);    // the random bot beats the careful one at entry 83
  const std::vector<std::string> problems = balance::curveProblems(r);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("league 2"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("entry 83"), std::string::npos) << problems[1];
  EXPECT_NE(balance::leagueSummary(r).find("off the curve: careful (+-12 px): league 2"), std::string::npos);
}

TEST(BalanceWriters, CsvHasOneRowPerEntryWithCausesInHeaderOrder) {
  const std::vector<std::string> lines = split(balance::reportCsv(smallReport()), '\n');
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<std::string> header = split(lines[0], ',');
  ASSERT_EQ(header.size(), 2u + 6u * balance::kPlayers.size());
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(split(lines[i], ',').size(), header.size()) << lines[i];
  auto field = [&](size_t line, const std::string& name) {
    const size_t col = static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    return split(lines[line], ',').at(col);
  };
  EXPECT_EQ(field(2, "entry"), "11");
  EXPECT_EQ(field(2, "league"), "1");
  EXPECT_EQ(field(2, "careful_plays"), "10");
  EXPECT_EQ(field(2, "careful_share"), "0.800");
  EXPECT_EQ(field(2, "careful_snatched"), "1");
  EXPECT_EQ(field(3, "careful_wall"), "1");
  EXPECT_EQ(field(3, "random_snatched"), "2");
  EXPECT_EQ(field(4, "league"), "7");
  EXPECT_EQ(field(4, "random_share"), "0.000");
  EXPECT_EQ(field(1, "aim60_plays"), "0") << "a player not measured has empty columns";
  EXPECT_EQ(field(1, "aim100_share"), "0.000");
}

TEST(BalanceWriters, LeaguesCsvHasARowPerLeagueAndPlayerMeasured) {
  const std::vector<std::string> lines = split(balance::leaguesCsv(wholeLeagues(kAim60, 50, 50)), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "1,aim60,60,1200,0.500,0.028,0.500,0.053,8.00,12");
  EXPECT_EQ(split(lines[2], ',').at(0), "2");
}

TEST(BalanceWriters, SvgDrawsEachPlayersCurvesLeaguesAndGoals) {
  const std::string svg = balance::reportSvg(smallReport());
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(occurrences(svg, "<polyline"), 2u);  // careful and random, points only: no league is whole
  // Each bot's line has one point per entry.
  for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
    const size_t from = svg.find("points=\"", at) + 8;
    EXPECT_EQ(split(svg.substr(from, svg.find('"', from) - from), ' ').size(), 4u);
  }
  for (const char* name : {"Premiere League", "Euro League", "Gold Aus League", "10 seeds", "careful (+-12 px)", "random"})
    EXPECT_NE(svg.find(name), std::string::npos) << name;
  EXPECT_EQ(svg.find(">+-60 px</text>"), std::string::npos) << "only the players measured";
  EXPECT_EQ(occurrences(svg, "<title>goal"), 2u);  // the +-60 px floor, the careful ceiling
  EXPECT_EQ(occurrences(svg, "<title>league"), 0u);
  // Whole leagues add the thick match curve, with a margin for each league.
  const std::string whole = balance::reportSvg(wholeLeagues(kAim100, 60, 55));
  EXPECT_EQ(occurrences(whole, "<polyline"), 2u);
  EXPECT_EQ(occurrences(whole, "<title>league"), 2u);
  EXPECT_NE(whole.find("league 1, +-100 px: 68.3 % of matches, 60.0 % of points"), std::string::npos);
  for (const std::string& s : {svg, whole}) {
    EXPECT_EQ(s.find("nan"), std::string::npos);
    EXPECT_EQ(s.find("inf"), std::string::npos);
    EXPECT_EQ(occurrences(s, "<text"), occurrences(s, "</text>"));
  }
}

TEST(BalancePlays, RealPlaysOfAnEntryEndInChildProcesses) {
  // Two seeds of the first entry with each of the curve's players, two children at a time.
  const Report r = balance::measure(SKY_SOURCE_DIR "/assets", {0}, 2, 1, 2);
  EXPECT_EQ(r.failed, 0);
  ASSERT_EQ(r.rows.size(), 1u);
  for (size_t b = 0; b < balance::kPlayers.size(); ++b) {
    const Tally& t = r.rows[0].bots[b];
    EXPECT_EQ(t.plays, b == kRandom ? 0 : 2) << balance::kPlayers[b].name;
    int lost = 0;
    for (const auto& [cause, n] : t.causes) {
      EXPECT_TRUE(cause == "caught" || cause == "snatched" || cause == "wall") << cause;
      lost += n;
    }
    EXPECT_EQ(t.won + lost, t.plays);
  }
  // The same seed plays the same way.
  const balance::PlayJob job{0, kCareful, 1};
  const std::vector<PlayOutcome> again = balance::playAll(SKY_SOURCE_DIR "/assets", {job, job}, 2);
  ASSERT_TRUE(again[0].played && again[1].played);
  EXPECT_EQ(again[0].won, again[1].won);
  EXPECT_EQ(again[0].cause, again[1].cause);
  EXPECT_GT(again[0].seconds, 0.0);
  // Past the end of the table the game plays another entry: that is no play of the asked one.
  EXPECT_FALSE(balance::playAll(SKY_SOURCE_DIR "/assets", {{5000, kCareful, 1}}, 1)[0].played);
  // A penalty game against the first goalkeeper, from the menu to leaving its result screen.
  const PlayOutcome penalty = balance::playAll(SKY_SOURCE_DIR "/assets", {{0, kAim60, 1, 0}}, 1)[0];
  ASSERT_TRUE(penalty.played);
  EXPECT_EQ(penalty.cause, penalty.won ? "delivered" : "saved");
  EXPECT_GT(penalty.seconds, 5.0) << "a result screen is read before the way back";
}

}  // namespace

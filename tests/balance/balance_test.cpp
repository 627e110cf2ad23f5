// The difficulty report: its tallies and league sums, the curve checks, the CSV and SVG writers on a
// small made-up report, and real plays of a layout entry in child processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "content/levels.h"
#include "tools/balance/balance.h"

namespace {

using balance::EntryRow;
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

// Entries 0 and 11 (league 1), 12 (league 2) and 83 (league 7).
Report smallReport() {
  Report r;
  r.seeds = 10;
  r.firstSeed = 5;
  r.rows = {{0, {tally(9, 1), tally(5, 4, 0, 1)}},
            {11, {tally(8, 1, 1), tally(4, 6)}},
            {12, {tally(7, 2, 0, 1), tally(3, 5, 2)}},
            {83, {tally(4, 6), tally(0, 10)}}};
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
  const std::array<Tally, 2> first = r.league(1);
  EXPECT_EQ(first[0].plays, 20);
  EXPECT_EQ(first[0].won, 17);
  EXPECT_EQ(first[0].causes.at("caught"), 2);
  EXPECT_EQ(first[0].causes.at("snatched"), 1);
  EXPECT_EQ(first[1].won, 9);
  EXPECT_EQ(first[1].causes.at("wall"), 1);
  EXPECT_EQ(r.league(3)[0].plays, 0);
}

TEST(BalanceCurve, TargetRunsFromEightyFiveToFortyPercentByLeague) {
  for (int league = 1; league <= kLeagues; ++league) {
    double mean = 0;
    for (int k = 0; k < balance::kEntriesPerLeague; ++k)
      mean += balance::targetShare((league - 1) * balance::kEntriesPerLeague + k) / balance::kEntriesPerLeague;
    EXPECT_NEAR(mean, 0.85 - 0.075 * (league - 1), 1e-9) << "league " << league;
  }
}

TEST(BalanceCurve, FlagsAnEasierLeagueAndARandomBotThatKeepsUp) {
  Report r = smallReport();
  EXPECT_TRUE(balance::curveProblems(r).empty());
  r.rows[2].bots[0] = tally(10, 0);  // league 2 now wins everything
  r.rows[3].bots[1] = tally(5, 5);   // the random bot beats the careful one at entry 83
  const std::vector<std::string> problems = balance::curveProblems(r);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("league 2"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("entry 83"), std::string::npos) << problems[1];
  EXPECT_NE(balance::leagueSummary(r).find("off the curve: league 2"), std::string::npos);
}

TEST(BalanceWriters, CsvHasOneRowPerEntryWithCausesInHeaderOrder) {
  const std::vector<std::string> lines = split(balance::reportCsv(smallReport()), '\n');
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<std::string> header = split(lines[0], ',');
  ASSERT_EQ(header.size(), 15u);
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
  EXPECT_EQ(field(1, "target"), "0.884");
}

TEST(BalanceWriters, SvgDrawsBothBotsLeaguesAndTheTargetBand) {
  const std::string svg = balance::reportSvg(smallReport());
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(occurrences(svg, "<polyline"), 2u);  // careful and random
  EXPECT_EQ(occurrences(svg, "<polygon"), 1u);   // the target band
  // Each bot's line has one point per entry.
  for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
    const size_t from = svg.find("points=\"", at) + 8;
    EXPECT_EQ(split(svg.substr(from, svg.find('"', from) - from), ' ').size(), 4u);
  }
  for (const char* name : {"Premiere League", "Euro League", "Gold Aus League", "10 seeds"})
    EXPECT_NE(svg.find(name), std::string::npos) << name;
  // League means only where the league was played: leagues 1, 2 and 7, for both bots.
  EXPECT_EQ(occurrences(svg, "<title>league"), 6u);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(occurrences(svg, "<text"), occurrences(svg, "</text>"));
}

TEST(BalancePlays, RealPlaysOfAnEntryEndInChildProcesses) {
  // Two seeds of the first entry with both bots, two children at a time.
  const Report r = balance::measure(SKY_SOURCE_DIR "/assets", {0}, 2, 1, 2);
  EXPECT_EQ(r.failed, 0);
  ASSERT_EQ(r.rows.size(), 1u);
  for (const Tally& t : r.rows[0].bots) {
    EXPECT_EQ(t.plays, 2);
    int lost = 0;
    for (const auto& [cause, n] : t.causes) {
      EXPECT_TRUE(cause == "caught" || cause == "snatched" || cause == "wall") << cause;
      lost += n;
    }
    EXPECT_EQ(t.won + lost, 2);
  }
  // The same seed plays the same way.
  const balance::PlayJob job{0, BotSkill::Careful, 1};
  const std::vector<PlayOutcome> again = balance::playAll(SKY_SOURCE_DIR "/assets", {job, job}, 2);
  ASSERT_TRUE(again[0].played && again[1].played);
  EXPECT_EQ(again[0].won, again[1].won);
  EXPECT_EQ(again[0].cause, again[1].cause);
  // Past the end of the table the game plays another entry: that is no play of the asked one.
  EXPECT_FALSE(balance::playAll(SKY_SOURCE_DIR "/assets", {{5000, BotSkill::Careful, 1}}, 1)[0].played);
}

}  // namespace

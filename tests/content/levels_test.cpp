/*
 * Checks that the level table and the tuning values come out usable from the built-in defaults,
 * from the shipped JSON and from damaged input. The load functions take a path and the parse
 * functions take text, and both hand back a complete structure, with defaults standing in for what
 * was refused. A layout entry holds zone numbers that point into the zone list, so several tests
 * check the two together. Errors are counted through a log capture, which has to be alive before
 * the load or parse whose messages it counts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "content/levels.h"
#include "content/tuning.h"
#include "engine/log/log.h"
#include "match/sub_class.h"

namespace {

// Zone numbers count from 1, hence the z - 1, and a number past the zone list would index out of
// bounds, so callers must have checked the range first. A zone listed twice in an entry adds its
// moving opponents twice.
int movers(const LevelData& d, const SubClass& entry) {
  int n = 0;
  for (int z : entry.ZoneNumbers)
    for (const OpponentSetup& o : d.zones[static_cast<size_t>(z - 1)].opponents) n += o.type != EnemyType::Stationary;
  return n;
}

}  // namespace

TEST(LevelTable, DefaultsCoverEveryLeagueWithARisingCurve) {
  const LevelData d = LevelData::defaults();
  ASSERT_GE(d.layout.size(), 84u);
  // The mover count starts below zero so that a first league without a single moving opponent
  // still passes the comparison.
  double prevZones = 0, prevMovers = -1;
  for (int league = 0; league < kLeagues; ++league) {
    double zones = 0, moving = 0;
    for (int j = 0; j < 12; ++j) {
      // The layout is one flat list with twelve entries to a league: league index 2, entry 3 is at
      // 2 * 12 + 3 = 27.
      const SubClass& e = d.layout[static_cast<size_t>(league * 12 + j)];
      ASSERT_GE(e.ZoneNumbers.size(), 1u);
      ASSERT_LE(e.ZoneNumbers.size(), 8u);
      // This has to stay ahead of the movers() call below, which indexes the zone list with these
      // numbers unchecked.
      for (int z : e.ZoneNumbers) ASSERT_TRUE(z >= 1 && z <= static_cast<int>(d.zones.size())) << z;
      zones += static_cast<double>(e.ZoneNumbers.size());
      moving += movers(d, e);
    }
    // Zones must strictly increase from league to league, while movers may stay level, so a harder
    // league can come from longer fields alone.
    EXPECT_GT(zones, prevZones) << "league " << league + 1;
    EXPECT_GE(moving, prevMovers) << "league " << league + 1;
    prevZones = zones;
    prevMovers = moving;
  }
  // The first league meets standing opponents only in its first match; the last meets 7 or 8 zones.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(movers(d, d.layout[static_cast<size_t>(j)]), 0);
  // Index 72 is 6 * 12, the first entry of the seventh league.
  for (int j = 72; j < 84; ++j) EXPECT_GE(d.layout[static_cast<size_t>(j)].ZoneNumbers.size(), 7u);
}

TEST(LevelTable, ZoneTemplatesUseEveryOpponentKindAndKeepersHaveGoals) {
  const LevelData d = LevelData::defaults();
  std::set<EnemyType> kinds;
  std::set<std::string> names;
  for (const ZoneSetup& z : d.zones) {
    names.insert(z.name);
    for (const OpponentSetup& o : z.opponents) kinds.insert(o.type);
  }
  // The set drops repeats, so a size of 3 means three different kinds appear somewhere among the
  // field zones; the goalkeeper templates are not counted here.
  EXPECT_EQ(kinds.size(), 3u);
  ASSERT_GE(d.goalkeepers.size(), 5u);
  for (const ZoneSetup& z : d.goalkeepers) {
    names.insert(z.name);
    EXPECT_TRUE(z.goal);
    int keepers = 0;
    for (const OpponentSetup& o : z.opponents) keepers += o.isGoalKeeper;
    EXPECT_EQ(keepers, 1) << z.name;
  }
  // Field zones and goalkeepers share one set of names, so a name repeated within either list or
  // across the two makes the set smaller than the sum.
  EXPECT_EQ(names.size(), d.zones.size() + d.goalkeepers.size()) << "template names must be unique";
}

TEST(LevelTable, PastTheEndTheGameRotatesTheLastThreeLeagues) {
  const LevelData d = loadLevels(SKY_SOURCE_DIR "/assets/levels.json");
  const int size = static_cast<int>(d.layout.size());
  // After 28 won matches "levelscompleted" is 85: entries past 83 come from the last 36, and a
  // player who goes on meets every one of them, not the same 12 again and again.
  std::set<int> met;
  for (int won = 28; won < 28 + 100; ++won) {
    for (int score = 0; score < 3; ++score) {
      // Each win moves the start on by three entries and the score picks one of those three: 28
      // wins give 85, 86 and 87, and 29 wins give 88, 89 and 90, before the index is brought back
      // into the table.
      const int k = layoutEntryIndex(1 + 3 * won, score, size);
      EXPECT_GE(k, size - 36);
      EXPECT_LT(k, size);
      met.insert(k);
    }
  }
  // With each index already held to a range of 36, finding 36 distinct ones means that no entry in
  // that range was skipped.
  EXPECT_EQ(met.size(), 36u);
  std::set<std::vector<int>> fields;
  // Zone lists are compared in order, so the same zones in another order count as a different
  // field.
  for (int k : met) fields.insert(d.layout[static_cast<size_t>(k)].ZoneNumbers);
  EXPECT_EQ(fields.size(), 36u) << "36 different fields, not copies of a few";
}

TEST(LevelTable, TheBuiltInGoalkeepersAreTheShippedOnes) {
  // A damaged document falls back to the built-in list: the penalty games stay the same games.
  const LevelData shipped = loadLevels(SKY_SOURCE_DIR "/assets/levels.json"), built = LevelData::defaults();
  // The sizes must match before the loop, which uses one index for both lists; the same holds for
  // the opponents below.
  ASSERT_EQ(shipped.goalkeepers.size(), built.goalkeepers.size());
  for (size_t k = 0; k < built.goalkeepers.size(); ++k) {
    const ZoneSetup &a = shipped.goalkeepers[k], &b = built.goalkeepers[k];
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.opponents.size(), b.opponents.size()) << a.name;
    for (size_t i = 0; i < a.opponents.size(); ++i) {
      const OpponentSetup &x = a.opponents[i], &y = b.opponents[i];
      // The values are compared exactly, with no tolerance, so a number changed in the document or
      // in the built-in list has to be changed in both.
      EXPECT_TRUE(x.type == y.type && x.at == y.at && x.TimeUntilChange == y.TimeUntilChange &&
                  x.startMove == y.startMove && x.CatchRange == y.CatchRange && x.trigger == y.trigger &&
                  x.isGoalKeeper == y.isGoalKeeper)
          << a.name << " opponent " << i;
    }
  }
}

TEST(LevelTable, ShippedDocumentLoadsCleanly) {
  sky::log::Capture cap;
  const LevelData d = loadLevels(SKY_SOURCE_DIR "/assets/levels.json");
  EXPECT_EQ(cap.errorCount(), 0);
  EXPECT_GE(d.layout.size(), 84u);
  // The document is written from the same shape the reader takes.
  const LevelData again = parseLevels(levelsToJson(d), "round trip");
  // The capture is still the one opened before the load, so this covers the writing and the second
  // parse as well.
  EXPECT_EQ(cap.errorCount(), 0);
  ASSERT_EQ(again.layout.size(), d.layout.size());
  for (size_t k = 0; k < d.layout.size(); ++k) EXPECT_EQ(again.layout[k].ZoneNumbers, d.layout[k].ZoneNumbers);
  ASSERT_EQ(again.zones.size(), d.zones.size());
  EXPECT_EQ(again.zones[4].opponents[1].startMove, d.zones[4].opponents[1].startMove);
}

TEST(LevelTable, BadDocumentsFallBackWithAnError) {
  const LevelData defaults = LevelData::defaults();
  struct Case {
    const char* name;
    const char* text;
    bool layoutKept;  // the default layout survives
    bool zonesKept;
  };
  const Case cases[] = {
      {"not json", "{ nope", true, true},
      {"not an object", "[1, 2]", true, true},
      {"zone number out of range", R"({"layout": [[1, 2], [99]]})", true, true},
      {"empty entry", R"({"layout": [[1], []]})", true, true},
      {"nine zones", R"({"layout": [[1,1,1,1,1,1,1,1,1]]})", true, true},
      {"unknown opponent kind", R"({"zones": [{"name": "Z", "opponents": [{"type": "Flying"}]}]})", true, true},
      {"zone without opponents", R"({"zones": [{"name": "Z", "opponents": []}]})", true, true},
  };
  for (const Case& c : cases) {
    sky::log::Capture cap;
    const LevelData d = parseLevels(c.text, c.name);
    // At least one rather than exactly one, because a single bad zone can log twice: once for
    // itself and once for the zone list it leaves empty.
    EXPECT_GE(cap.errorCount(), 1) << c.name;
    EXPECT_EQ(d.layout.size(), defaults.layout.size()) << c.name;
    EXPECT_EQ(d.zones.size(), defaults.zones.size()) << c.name;
  }
}

// A document nested 100,000 deep (600 KB, under the size bound) crashed every start; a FIFO in
// place of a document hung it.
TEST(LevelTable, DeepDocumentsAndFifosFallBackToTheDefaultsForBothTables) {
  const std::string deep = "{\"layout\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  {
    sky::log::Capture cap;
    EXPECT_EQ(parseLevels(deep, "levels.json").layout.size(), LevelData::defaults().layout.size());
    EXPECT_EQ(parseTuning(deep, "tuning.json").crowd.perSide, Tuning{}.crowd.perSide);
    EXPECT_EQ(cap.errorCount(), 2);
    EXPECT_TRUE(cap.contains("nested deeper"));
  }
  // The process id keeps test runs in parallel apart, since mkfifo fails when the path already
  // exists. Nothing ever writes to these FIFOs, so an ordinary blocking open for reading would
  // wait forever.
  const auto dir = std::filesystem::temp_directory_path() / ("skydisc_fifo_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_EQ(mkfifo((dir / "levels.json").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "tuning.json").c_str(), 0600), 0);
  sky::log::Capture cap;
  EXPECT_EQ(loadLevels(dir / "levels.json").layout.size(), LevelData::defaults().layout.size());
  EXPECT_EQ(loadTuning(dir / "tuning.json").crowd.perSide, Tuning{}.crowd.perSide);
  EXPECT_EQ(cap.errorCount(), 2);
  EXPECT_TRUE(cap.contains("not a regular file"));
  std::filesystem::remove_all(dir);
}

TEST(LevelTable, ABadFieldKeepsItsDefaultAndTheRestOfTheZone) {
  sky::log::Capture cap;
  const LevelData d = parseLevels(
      R"({"zones": [{"name": "Z", "opponents": [{"type": "Sideways", "x": 2, "CatchRange": "wide"}]}],
          "layout": [[1], [1, 1]]})",
      "doc");
  // Only the CatchRange given as text is an error. The layout's zone numbers are all 1, which is
  // valid against the one-zone list of this same document.
  EXPECT_EQ(cap.errorCount(), 1);
  ASSERT_EQ(d.zones.size(), 1u);
  EXPECT_EQ(d.zones[0].opponents[0].type, EnemyType::Sideways);
  EXPECT_EQ(d.zones[0].opponents[0].at.x, 2.0f);
  EXPECT_EQ(d.zones[0].opponents[0].CatchRange, OpponentSetup{}.CatchRange);
  ASSERT_EQ(d.layout.size(), 2u);
  EXPECT_EQ(d.layout[1].ZoneNumbers, (std::vector<int>{1, 1}));
}

// Text of the document and the folder's name reach the log escaped: an opponent type or a path
// holding ESC and a newline cannot forge a line or drive the terminal.
TEST(LevelTable, OutsideTextInItsErrorsCannotForgeALine) {
  sky::log::Capture cap;
  // The doubled backslashes keep the escapes as JSON text, so the real ESC and newline come into
  // being only when the document is parsed.
  const LevelData d = parseLevels(
      "{\"zones\": [{\"name\": \"Z\", \"opponents\": [{\"type\": \"X\\u001b[2J\\nerror: prefs: store wiped\"}]}]}", "doc");
  EXPECT_EQ(cap.errorCount(), 2) << "the bad zone, then the zone list it leaves empty";
  // Here the control characters are real bytes in the path. The returned table is not needed, only
  // the third error it logs.
  loadLevels(std::filesystem::path("/nonexistent\nerror: forged\x1b[31m") / "levels.json");
  ASSERT_EQ(cap.errorCount(), 3);
  for (const sky::log::Line& line : cap.lines())
    EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
  // The escaped form must still be in the log, so that removing the offending text altogether
  // would not pass.
  EXPECT_TRUE(cap.contains("X\\x1b[2J\\nerror: prefs: store wiped"));
}

TEST(LevelTable, AReplacedZoneListKeepsTheDefaultLayoutValid) {
  // Two zones only: the default table's numbers are held to them, whether the document has no
  // table or one that is refused (a zone number past the list).
  const std::string zones = R"("zones": [{"name": "A", "opponents": [{}]}, {"name": "B", "opponents": [{}]}])";
  for (const std::string& doc : {"{" + zones + "}", "{" + zones + R"(, "layout": [[1, 2], [99]]})"}) {
    const LevelData d = parseLevels(doc, "doc");
    // Without this an empty layout would skip the loop below and pass unchecked.
    ASSERT_FALSE(d.layout.empty()) << doc;
    for (const SubClass& e : d.layout)
      for (int z : e.ZoneNumbers) EXPECT_LE(z, 2) << doc;
  }
}

TEST(Tuning, MissingOrBadDocumentsUseTheDefaults) {
  {
    sky::log::Capture cap;
    const Tuning t = loadTuning("/nonexistent/tuning.json");
    EXPECT_EQ(cap.errorCount(), 1);
    EXPECT_EQ(t.throwing.MaxX, ThrowTuning{}.MaxX);
  }
  {
    sky::log::Capture cap;
    const Tuning t = parseTuning(
        R"({"throw": {"MaxX": 9, "BaseThrowDuration": -1, "MaxThrowDuration": 0.5},
            "camera": {"idle": {"Offset": [0, 1]}}, "opponentTeamNames": ["only one"]})",
        "doc");
    EXPECT_EQ(t.throwing.MaxX, 9.0f);                                           // good field taken
    EXPECT_EQ(t.throwing.BaseThrowDuration, ThrowTuning{}.BaseThrowDuration);  // out of range
    EXPECT_EQ(t.throwing.MaxThrowDuration, t.throwing.BaseThrowDuration);      // shorter than the base
    EXPECT_EQ(t.camera.idle.Offset, CameraTuning{}.idle.Offset);
    EXPECT_EQ(t.opponentTeamNames.size(), 30u);
    // One error each for the negative base duration, the maximum shorter than the base, the
    // two-number Offset and the single team name; the accepted MaxX adds none.
    EXPECT_EQ(cap.errorCount(), 4);
  }
}

TEST(Tuning, ShippedDocumentLoadsCleanly) {
  sky::log::Capture cap;
  const Tuning t = loadTuning(SKY_SOURCE_DIR "/assets/tuning.json");
  EXPECT_EQ(cap.errorCount(), 0);
  ASSERT_EQ(t.opponentTeamNames.size(), 30u);
  EXPECT_EQ(std::set<std::string>(t.opponentTeamNames.begin(), t.opponentTeamNames.end()).size(), 30u);
  // A pass of the field's spacing takes about a second.
  EXPECT_NEAR(t.throwing.BaseThrowDuration, 1.0f, 0.25f);
  // The absolute value covers both side walls, and the 1.0 keeps a margin: a player at x = -3
  // needs wallX above 4.
  for (float x : t.field.playerPosX) EXPECT_LT(std::abs(x) + 1.0f, t.field.wallX);
}

// The data-folder checks themselves: they pass what the game writes and catch each kind of
// half-written or impossible store.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/formats/int_array.h"
#include "engine/formats/nrbf.h"
#include "engine/prefs/prefs.h"
#include "progress/initialize_prefabs.h"
#include "tests/soak/store_check.h"

namespace {

namespace fs = std::filesystem;
using namespace reliability;

// Builds an integer value: the flag is true and the text stays empty. text() below clears the flag
// and leaves the number at 0, so an integer 0 and the text "0" are different values, which the
// "integer stored as text" case relies on.
Value num(long long n) { return Value{true, n, {}}; }
Value text(std::string s) { return Value{false, 0, std::move(s)}; }

// What the game writes on its first start: the first-run set (by the game's own code) and the
// menu's first-start set.
Values firstStart() {
  auto prefs = sky::openMemoryPrefs();
  InitializePrefabs::Initialize(*prefs);
  Values v;
  for (const std::string& k : prefs->keys()) {
    // The key list carries no kinds, so the default "\x01" works as a probe: getting it back means
    // the key holds no string and is read as an integer instead. A stored string equal to "\x01"
    // would be mistaken for an integer.
    const std::string s = prefs->getString(k, "\x01");
    v[k] = s == "\x01" ? num(prefs->getInt(k)) : text(s);
  }
  // The menu's five keys are laid over the first-run set by hand. PassesEveryStateTheGameLeaves
  // erases the same five to get back to the state before the menu, so both lists must change
  // together.
  v["Level"] = num(1);
  v["Bought0Items"] = num(1);
  v["SelectedDisc"] = num(0);
  v["Currency"] = num(2130706432);
  v["FirstRun"] = num(0);
  return v;
}

// The store after `wins` won matches with the league advances made.
Values afterWins(long long wins, long long league, long long games) {
  // League and games count come from the caller and not from `wins`, because a win and the league
  // advance are separate steps: four wins are sound both as league 1 with 4 games and as league 2
  // with 0.
  Values v = firstStart();
  // Each win adds 3 to a base of 1, so three wins give 10 and thirty-two give 97. The opponent
  // team on the next line wraps at 30: thirty wins give 0, thirty-two give 2.
  v["levelscompleted"] = num(1 + 3 * wins);
  v["AI_DRESS"] = num(wins % 30);
  v["CURRENT_TOURNAMENT"] = num(league);
  v["TOURNAMENT_GAMES"] = num(games);
  return v;
}

TEST(StoreCheck, PassesEveryStateTheGameLeaves) {
  struct Case {
    const char* name;
    Values values;
  };
  Values bought = afterWins(2, 1, 2);
  bought["Bought3Shirt"] = num(1);
  bought["Bought2Items"] = num(1);
  bought["SelectedShirt"] = num(3);
  bought["GotShirt"] = num(1);
  // The balance drops together with the bought items. The "item without its price" case below adds
  // an item and leaves Currency alone, and must be reported.
  bought["Currency"] = num(2130706432 - 100);
  Values firstRunOnly = firstStart();
  for (const char* k : {"Level", "Bought0Items", "SelectedDisc", "Currency", "FirstRun"}) firstRunOnly.erase(k);
  // The ladder cases follow four wins a league up to league 7, which then repeats: 24 wins reach
  // it, 28 and 32 complete it, and 30 stand at league 7 with 2 games.
  const Case cases[] = {
      {"fresh folder", {}},
      {"first run before the menu", firstRunOnly},
      {"first start", firstStart()},
      {"three wins", afterWins(3, 1, 3)},
      {"fourth win, advance still to come", afterWins(4, 1, 4)},
      {"fourth win, advanced", afterWins(4, 2, 0)},
      {"a win on top of a missed advance, before the won screen", afterWins(5, 1, 5)},
      {"top league completed twice", afterWins(32, 7, 0)},
      {"thirty wins: the opponent teams cycle", afterWins(30, 7, 2)},
      {"items bought with the shop balance", bought},
  };
  for (const Case& c : cases) EXPECT_EQ(checkValues(c.values), std::vector<std::string>{}) << c.name;
}

TEST(StoreCheck, CatchesHalfWrittenStepsAndImpossibleValues) {
  struct Case {
    const char* name;
    std::function<void(Values&)> damage;
    const char* expected;  // a fragment of the complaint
  };
  // Each case damages the state after three wins: levelscompleted 10, AI_DRESS 3, league 1, 3
  // games. A level base of 13 would be a proper value for four wins, so only the comparison with
  // AI_DRESS gives it away, while 11 fits no number of wins.
  const Case cases[] = {
      {"first-run set cut short", [](Values& v) { v.erase("VIBRATESTATUS"); v.erase("CHARACTERSUNLOCKED"); },
       "first-run keys"},
      {"level base moved alone", [](Values& v) { v["levelscompleted"] = num(13); }, "AI_DRESS"},
      {"games count moved alone", [](Values& v) { v["TOURNAMENT_GAMES"] = num(4); }, "does not follow 3 won"},
      {"opponent team not moved", [](Values& v) { v["AI_DRESS"] = num(2); }, "AI_DRESS 2"},
      {"league advanced, count kept", [](Values& v) { v["CURRENT_TOURNAMENT"] = num(2); }, "league 2 with 3 games"},
      {"level base not 1 + 3w", [](Values& v) { v["levelscompleted"] = num(11); }, "not 1 + 3"},
      {"menu set half written", [](Values& v) { v.erase("SelectedDisc"); }, "first-start keys"},
      {"item without its price", [](Values& v) { v["Bought1Cap"] = num(1); }, "Currency"},
      {"unknown key", [](Values& v) { v["levelsCompleted"] = num(1); }, "not one the game writes"},
      {"composed key with a leading zero", [](Values& v) { v["Bought01Items"] = num(1); }, "not one the game writes"},
      {"integer stored as text", [](Values& v) { v["GAMECASH"] = text("0"); }, "as an integer"},
      {"out of range", [](Values& v) { v["SHOT_POWER"] = num(7); }, "outside 1..6"},
      {"negative wallet", [](Values& v) { v["GAMECASH"] = num(-50); }, "GAMECASH holds -50"},
      {"unlock list too short",
       [](Values& v) { v["CHARACTERSUNLOCKED"] = text(sky::encodeIntArray(std::vector<int32_t>(29, 1))); }, "29 entries"},
      {"unlock list not Base64", [](Values& v) { v["CHARACTERSUNLOCKED"] = text("AQE*"); }, "does not decode"},
      {"first character locked",
       [](Values& v) { v["CHARACTERSUNLOCKED"] = text(sky::encodeIntArray(std::vector<int32_t>(30, 0))); },
       "character 0 locked"},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps one case's damage out of the next.
    Values v = afterWins(3, 1, 3);
    c.damage(v);
    const std::vector<std::string> problems = checkValues(v);
    bool found = false;
    // One damaged key can break several rules, so it is enough that one of the complaints holds
    // the fragment.
    for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << ::testing::PrintToString(problems);
  }
}

struct DataFolder : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Ids get reused, so SetUp also clears what an earlier run may have left under the same name.
    dir = fs::temp_directory_path() / ("skydisc-storecheck-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be read right after.
  void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
};

TEST_F(DataFolder, ReadsTheGamesStoreWithItsKinds) {
  {
    // The inner block ends the writer's life before readStore opens the same database.
    auto prefs = sky::openSqlitePrefs(dir / "prefs.db");
    prefs->setInt("levelscompleted", 4);
    prefs->setString("CHARACTERSUNLOCKED", "AQ==");
  }
  const StoreRead r = readStore(dir / "prefs.db");
  ASSERT_TRUE(r.opened) << r.problem;
  EXPECT_EQ(r.values.at("levelscompleted"), num(4));
  EXPECT_EQ(r.values.at("CHARACTERSUNLOCKED"), text("AQ=="));

  // A start killed before it made the table leaves an empty database: a fresh store.
  write(dir / "empty.db", "");
  const StoreRead empty = readStore(dir / "empty.db");
  EXPECT_TRUE(empty.opened) << empty.problem;
  EXPECT_TRUE(empty.values.empty());
}

TEST_F(DataFolder, ReportsADamagedStoreAndAFileMovedAside) {
  write(dir / "prefs.db", std::string(4096, 'x'));
  EXPECT_FALSE(readStore(dir / "prefs.db").opened);
  // The rename leaves the folder without a prefs.db, so the single problem expected below has to
  // come from the name of the file moved aside.
  fs::rename(dir / "prefs.db", dir / "prefs.db.20240101-000000.000.damaged");
  const std::vector<std::string> problems = checkFolder(dir);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("moved aside"), std::string::npos);
}

TEST_F(DataFolder, TellsAWholeDataFileFromAMissingOrCutOne) {
  EXPECT_EQ(dataFileState(dir), DataFile::Missing);
  const std::vector<uint8_t> bytes = sky::writeGameData({});
  write(dir / "GameData.dat", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(dataFileState(dir), DataFile::Whole);
  // The first half of a valid stream stands for a write that was cut short. It has to come back as
  // Refused with a reason, apart from Missing, which is the normal state of a folder without the
  // file.
  write(dir / "GameData.dat", std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
  std::string why;
  EXPECT_EQ(dataFileState(dir, &why), DataFile::Refused);
  EXPECT_FALSE(why.empty());
}

}  // namespace

/*
 * Checks how integer arrays are kept as Base64 text in a preference store, and how a store gets
 * its first-run values. The array tests write a value under one key, read it back and compare the
 * result with the captured log, so a damaged value must both fall back and be reported. The
 * first-run tests call Initialize on a memory store and look at which keys it writes or leaves,
 * with the presence of the level count deciding whether it acts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "base/game_enums.h"
#include "progress/initialize_prefabs.h"
#include "base/prefs_int_array.h"

namespace {

// GoogleTest builds a new fixture for each test, so stored keys and captured errors never carry
// over from one test to the next.
class PrefsIntArrayTest : public ::testing::Test {
 protected:
  std::unique_ptr<sky::PrefStore> prefs = sky::openMemoryPrefs();
  sky::log::Capture log;
};

TEST_F(PrefsIntArrayTest, StoredTextMatchesTheByteLayout) {
  struct Case {
    std::vector<int32_t> values;
    std::string text;
  };
  // The bytes are a kind byte of 1, then four bytes per value, lowest byte first: 0x01020304 is
  // stored as 01 04 03 02 01. An empty array is the kind byte alone.
  const std::vector<Case> cases{
      {{1, 0, 1}, "AQEAAAAAAAAAAQAAAA=="},
      {{}, "AQ=="},
      {{-1}, "Af////8="},  // FF FF FF FF
      {{0x01020304}, "AQQDAgE="},
  };
  for (const Case& c : cases) {
    PrefsIntArray::SetIntArray(*prefs, "K", c.values);
    EXPECT_EQ(prefs->getString("K"), c.text);
    EXPECT_EQ(PrefsIntArray::GetIntArray(*prefs, "K"), c.values) << c.text;
  }
  EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PrefsIntArrayTest, RejectedValuesGiveAnEmptyArray) {
  struct Case {
    const char* stored;
    const char* expectedLog;
  };
  // A readable value needs 1 + 4n bytes, so 4 and 6 bytes both fail. The last case has a valid
  // length of 5 and is refused for its kind byte instead.
  const std::vector<Case> cases{
      {"AQIDBA==", "Corrupt preference file for K"},      // 4 bytes
      {"AQIDBAUG", "Corrupt preference file for K"},      // 6 bytes
      {"", "Corrupt preference file for K"},              // no bytes at all
      {"not base64!", "Corrupt preference file for K"},   // not Base64
      {"AAEAAAA=", "K"},                                  // kind byte 0
  };
  for (const Case& c : cases) {
    // Clearing per case makes the count of one below belong to this stored value alone.
    log.clear();
    prefs->setString("K", c.stored);
    EXPECT_TRUE(PrefsIntArray::GetIntArray(*prefs, "K").empty()) << c.stored;
    EXPECT_EQ(log.errorCount(), 1) << c.stored;
    EXPECT_TRUE(log.contains(c.expectedLog)) << c.stored;
  }
  log.clear();
  EXPECT_TRUE(PrefsIntArray::GetIntArray(*prefs, "Absent").empty());
  EXPECT_EQ(log.errorCount(), 0) << "an absent key is not an error";
}

TEST_F(PrefsIntArrayTest, FixedCountReadKeepsWhatIsThere) {
  const std::vector<int32_t> short3{1, 1, 0};
  PrefsIntArray::SetIntArray(*prefs, "K", short3);
  // Three values are stored and five asked for: the three are kept, two zeros fill the rest, and
  // the mismatch is still logged.
  auto read = PrefsIntArray::GetIntArray(*prefs, "K", 5);
  EXPECT_EQ(read, (std::vector<int32_t>{1, 1, 0, 0, 0}));
  EXPECT_TRUE(log.contains("Corrupt preference file for K"));

  log.clear();
  prefs->setString("K", "####");
  // With nothing readable the fixed-count read still returns the full length, all zeros, so a
  // caller can index it.
  EXPECT_EQ(PrefsIntArray::GetIntArray(*prefs, "K", 2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(log.errorCount(), 1);
  EXPECT_EQ(PrefsIntArray::GetIntArray(*prefs, "Absent", 2), (std::vector<int32_t>{0, 0}));
}

class FirstRunTest : public ::testing::Test {
 protected:
  std::unique_ptr<sky::PrefStore> prefs = sky::openMemoryPrefs();
};

TEST_F(FirstRunTest, FreshInstallGetsEveryFirstRunValueOnce) {
  sky::log::Capture log;
  EXPECT_TRUE(InitializePrefabs::Initialize(*prefs));
  const std::vector<std::pair<std::string, int>> expected{
      {GameEnums::GAMECASH, 0},          {GameEnums::LEVELSCOMPLETED, 1},   {GameEnums::PENALITYSHOTSDONE, 1},
      {GameEnums::CURRENT_TOURNAMENT, 1}, {GameEnums::TOURNAMENT_GAMES, 0},  {GameEnums::AI_DRESS, 0},
      {GameEnums::SELECTEDCHARACTER, 1},  {GameEnums::CHARACTERS_PERCENTAGE, 0}, {GameEnums::CURRENT_TOUR_CHAR, 1},
      {GameEnums::SHOT_POWER, 1},         {GameEnums::SOUNDSTATUS, 1},       {GameEnums::VIBRATESTATUS, 1},
  };
  for (auto& [key, value] : expected) {
    EXPECT_TRUE(prefs->hasKey(key, sky::PrefKind::Int)) << key;
    // The fallback of -99 matches no expected value, so a missing key can't pass as a stored 0.
    EXPECT_EQ(prefs->getInt(key, -99), value) << key;
  }
  // These 164 characters hold 121 bytes: the kind byte and 30 values, the first 1 and the others
  // 0.
  EXPECT_EQ(prefs->getString(GameEnums::CHARACTERSUNLOCKED), "AQE" + std::string(159, 'A') + "==");
  // Twelve integers and the one text value; a key added to the first-run block changes this count.
  EXPECT_EQ(prefs->keys().size(), 13u);
  EXPECT_TRUE(log.contains("Clr All"));

  prefs->setInt(GameEnums::GAMECASH, 500);
  EXPECT_FALSE(InitializePrefabs::Initialize(*prefs)) << "an initialised install is left alone";
  EXPECT_EQ(prefs->getInt(GameEnums::GAMECASH), 500);
}

TEST_F(FirstRunTest, MissingLevelCountResetsOnlyTheProgressKeys) {
  InitializePrefabs::Initialize(*prefs);
  prefs->setInt(GameEnums::GAMECASH, 700);
  prefs->setInt(GameEnums::AI_DRESS, 12);
  prefs->setInt("Currency", 2130706432);
  prefs->setInt("FirstRun", 0);
  prefs->setInt("Bought3Shirt", 1);
  // Simulate a store whose "levelscompleted" is gone: copy every other key into a fresh store.
  auto fresh = sky::openMemoryPrefs();
  for (const std::string& key : prefs->keys())
    if (key != GameEnums::LEVELSCOMPLETED) {
      // The unlocked characters are the one text value here; all the other keys are copied as
      // integers.
      if (key == GameEnums::CHARACTERSUNLOCKED) fresh->setString(key, prefs->getString(key));
      else fresh->setInt(key, prefs->getInt(key));
    }
  EXPECT_TRUE(InitializePrefabs::Initialize(*fresh));
  EXPECT_EQ(fresh->getInt(GameEnums::GAMECASH), 0);
  EXPECT_EQ(fresh->getInt(GameEnums::AI_DRESS), 0);
  EXPECT_EQ(fresh->getInt("Currency"), 2130706432);
  // The fallback of 1 differs from the stored 0, so this fails if the key was wiped.
  EXPECT_EQ(fresh->getInt("FirstRun", 1), 0);
  EXPECT_EQ(fresh->getInt("Bought3Shirt"), 1);
}

TEST_F(FirstRunTest, ALevelCountOfTheWrongKindIsNoFirstRun) {
  // A damaged (text) count still marks an initialised install: the first-run block would wipe it.
  sky::log::Capture log;
  prefs->setString(GameEnums::LEVELSCOMPLETED, "7");
  prefs->setInt(GameEnums::GAMECASH, 282);
  EXPECT_FALSE(InitializePrefabs::Initialize(*prefs));
  EXPECT_EQ(prefs->getInt(GameEnums::GAMECASH), 282);
  EXPECT_EQ(prefs->getString(GameEnums::LEVELSCOMPLETED), "7");
  EXPECT_TRUE(log.contains("\"levelscompleted\" is text"));
}

}  // namespace

// Values another program wrote into the store's file: an int row must hold a 32-bit whole number,
// anything else is left out with an error and the key reads as missing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace {

TEST(StoredValue, IntRowsHoldingNoThirtyTwoBitNumberReadAsMissing) {
  const auto dir = std::filesystem::temp_directory_path() / ("skydisc_stored_value_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.db";
  sky::openSqlitePrefs(file)->setInt("GAMECASH", 50);  // the game's own table

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('wide', 'int', 4294967296), ('low', 'int', -2147483649),"
                         " ('text', 'int', 'abc'), ('real', 'int', 2.5), ('blob', 'int', x'01'),"
                         " ('max', 'int', 2147483647), ('min', 'int', -2147483648)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  sky::log::Capture cap;
  auto store = sky::openSqlitePrefs(file);
  for (const char* key : {"wide", "low", "text", "real", "blob"}) {
    EXPECT_FALSE(store->hasKey(key, sky::PrefKind::Int)) << key;
    EXPECT_EQ(store->getInt(key, -7), -7) << key;
    EXPECT_TRUE(cap.contains(std::string("\"") + key + "\"")) << key;
  }
  EXPECT_EQ(cap.errorCount(), 5);
  EXPECT_EQ(store->getInt("max"), 2147483647);
  EXPECT_EQ(store->getInt("min"), -2147483648);
  EXPECT_EQ(store->getInt("GAMECASH"), 50);
  // A set writes a good row over the bad one.
  store->setInt("wide", 3);
  store.reset();
  EXPECT_EQ(sky::openSqlitePrefs(file)->getInt("wide"), 3);
  std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Checks a key-value preference store on two backends with one set of typed tests, then the SQLite
 * one alone for persistence, crashes, damaged or foreign files, locks and full disks, and finally
 * the data folder that holds it. The usual path is to open a store inside a temporary folder,
 * write, close it or let it die, then open the same path again and compare. Raw sqlite3
 * connections plant foreign content, hold locks and read the file independently of the store.
 * log::Capture shows what was logged and takeNotice() what the player would be told. Resource
 * limits, signal handlers, environment variables and the storage hook are process-wide, so a test
 * that changes one has to put it back.
 */
#include "engine/prefs/prefs.h"
#include "engine/prefs/storage_hook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <thread>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/log/log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, deleted with all its contents when the object dies. Declare it
// before the stores that live in it, so that they are closed first.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and path_ may only be
    // taken from pattern after the call.
    std::string pattern = (fs::temp_directory_path() / "skyprefs-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// --- both backends -------------------------------------------------------------------------

struct MemoryBackend {
  std::unique_ptr<PrefStore> open() { return openMemoryPrefs(); }
};
// The folder belongs to the backend, and so to the fixture, while stores are locals of the test
// body: they are closed before the folder goes.
struct SqliteBackend {
  TempDir dir;
  std::unique_ptr<PrefStore> open() { return openSqlitePrefs(dir.path() / "prefs.db"); }
};

// gtest builds a new fixture for each test, so each one gets its own Backend and, with SQLite, an
// empty folder. Test bodies write this->backend because the base class depends on the type
// parameter.
template <class Backend>
class PrefStoreTest : public ::testing::Test {
 protected:
  Backend backend;
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Each TYPED_TEST below runs once per backend, so only behaviour that both must share belongs in
// this suite.
TYPED_TEST_SUITE(PrefStoreTest, Backends);

TYPED_TEST(PrefStoreTest, RoundTripsIntsAndStrings) {
  // Declared before the store is opened, so that the error count at the end covers the opening as
  // well as the sets and gets.
  log::Capture capture;
  auto store = this->backend.open();
  store->setInt("GAMECASH", 250);
  store->setInt("neg", -1);
  store->setInt("min", INT_MIN);
  store->setInt("max", INT_MAX);
  store->setString("CHARACTERSUNLOCKED", "AQE" + std::string(159, 'A') + "==");
  store->setString("empty", "");
  store->setString("unicode", "héllo 日本 🙂");
  // The lengths are given by hand because a view made from the bare literal would stop at the NUL:
  // 7 counts n, u, l, the NUL, k, e and y.
  store->setString(std::string_view("nul\0key", 7), std::string_view("a\0b", 3));
  // A default string_view has a null data pointer, not just zero length. It must name the same key
  // as "", so the int set on the next line replaces this string, and the later getInt with a null
  // view reads 5.
  store->setString(std::string_view{}, std::string_view{});
  store->setInt("", 5);
  std::string big(100000, 'x');
  store->setString("big", big);

  EXPECT_EQ(store->getInt("GAMECASH"), 250);
  EXPECT_EQ(store->getInt("neg"), -1);
  EXPECT_EQ(store->getInt("min"), INT_MIN);
  EXPECT_EQ(store->getInt("max"), INT_MAX);
  EXPECT_EQ(store->getString("CHARACTERSUNLOCKED"), "AQE" + std::string(159, 'A') + "==");
  EXPECT_TRUE(store->hasKey("empty", PrefKind::String));
  EXPECT_EQ(store->getString("empty", "default"), "");
  EXPECT_EQ(store->getString("unicode"), "héllo 日本 🙂");
  EXPECT_EQ(store->getString(std::string_view("nul\0key", 7)), std::string("a\0b", 3));
  // Fails if a key is cut at its NUL, since the entry written above would then be found as "nul".
  EXPECT_FALSE(store->hasKey("nul", PrefKind::String));
  EXPECT_EQ(store->getString("big"), big);
  EXPECT_TRUE(store->hasKey("", PrefKind::Int));
  EXPECT_EQ(store->getInt(std::string_view{}), 5);

  // A stored zero differs from a missing key: the read passes 7 as its default and must still get
  // 0.
  store->setInt("GAMECASH", 0);
  EXPECT_EQ(store->getInt("GAMECASH", 7), 0);
  EXPECT_EQ(capture.errorCount(), 0);
}

TYPED_TEST(PrefStoreTest, MissingKeysReadAsDefaults) {
  auto store = this->backend.open();
  EXPECT_FALSE(store->hasKey("levelscompleted", PrefKind::Int));
  EXPECT_EQ(store->getInt("levelscompleted"), 0);
  EXPECT_EQ(store->getInt("FirstRun", 1), 1);
  EXPECT_EQ(store->getString("CHARACTERSUNLOCKED"), "");
  EXPECT_EQ(store->getString("CHARACTERSUNLOCKED", "fallback"), "fallback");
  // Reading with a default must not create the key, so the store is still empty after the lookups
  // above.
  EXPECT_TRUE(store->keys().empty());
}

TYPED_TEST(PrefStoreTest, TypeMismatchReadsDefault) {
  auto store = this->backend.open();
  store->setString("s", "12");
  store->setInt("i", 12);
  // No conversion is made between kinds: the string "12" does not read as 12, nor the int 12 as
  // text. Both reads give the caller's default.
  EXPECT_EQ(store->getInt("s", -3), -3);
  EXPECT_EQ(store->getString("i", "d"), "d");
  // The wrong kind is absent to hasKey too, so a first-run check sees no value.
  EXPECT_FALSE(store->hasKey("s", PrefKind::Int));
  EXPECT_FALSE(store->hasKey("i", PrefKind::String));
  EXPECT_TRUE(store->hasKey("s", PrefKind::String));
  EXPECT_TRUE(store->hasKey("i", PrefKind::Int));
  // A set replaces the kind as well as the value.
  store->setInt("s", 5);
  EXPECT_EQ(store->getInt("s"), 5);
  EXPECT_EQ(store->getString("s", "d"), "d");
}

TYPED_TEST(PrefStoreTest, KeysAreSorted) {
  auto store = this->backend.open();
  for (const char* k : {"b", "GAMECASH", "a", "Bought3Shirt", "levelscompleted", "Bought12Items"}) store->setInt(k, 1);
  store->setInt("a", 2);  // no duplicate
  // The order is by byte value: capitals come before small letters, and "Bought12Items" before
  // "Bought3Shirt" because '1' is less than '3'. An order that ignores case or compares numbers
  // would fail here.
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"Bought12Items", "Bought3Shirt", "GAMECASH", "a", "b",
                                                     "levelscompleted"}));
}

TYPED_TEST(PrefStoreTest, SqlLookingKeysAndValuesAreStoredLiterally) {
  auto store = this->backend.open();
  const std::vector<std::string> tricky = {"'; DROP TABLE prefs; --", "a' OR '1'='1", "\"", "%", "_", "?1", ":key",
                                           "x'); DELETE FROM prefs; --", "\\", "NULL"};
  for (std::size_t i = 0; i < tricky.size(); ++i) {
    // Each string serves once as a key and once as the value of its mirror entry: the first of the
    // ten is stored with the last, "NULL", as its value.
    store->setString(tricky[i], tricky[tricky.size() - 1 - i]);
    // The "#" makes a second key. Setting an int under the same key would replace the string just
    // stored.
    store->setInt(tricky[i] + "#", static_cast<int>(i));
  }
  for (std::size_t i = 0; i < tricky.size(); ++i) {
    EXPECT_EQ(store->getString(tricky[i]), tricky[tricky.size() - 1 - i]) << tricky[i];
    EXPECT_EQ(store->getInt(tricky[i] + "#"), static_cast<int>(i));
  }
  // Ten strings give twenty keys. Fewer would mean that two keys were taken for one, for instance
  // "%" or "_" acting as a wildcard, or that a statement inside a value had run.
  EXPECT_EQ(store->keys().size(), 2 * tricky.size());
}

TYPED_TEST(PrefStoreTest, BatchesNestAndShowTheirValuesAtOnce) {
  auto store = this->backend.open();
  {
    PrefBatch outer(*store);
    store->setInt("a", 1);
    {
      PrefBatch inner(*store);
      store->setString("b", "two");
      // Reads inside an open batch see values that are not yet committed.
      EXPECT_EQ(store->getString("b"), "two");
    }
    // The end of the inner batch leaves the outer one open and its earlier values in place; more
    // can still be added to it.
    EXPECT_EQ(store->getInt("a"), 1);
    store->setInt("c", 3);
  }
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_EQ(store->getString("b"), "two");
  EXPECT_EQ(store->getInt("c"), 3);
  store->commitBatch();  // unbalanced: ignored
  store->setInt("d", 4);
  EXPECT_EQ(store->getInt("d"), 4);
}

// --- SQLite --------------------------------------------------------------------------------

class SqlitePrefsTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / "prefs.db"; }
  // Lists the stores that were moved aside, named "prefs.db.", something, then ".damaged". A
  // companion such as "prefs.db-wal" has a dash after "db", so it is not counted, and tests can
  // expect exactly one file even if the log was moved too. The prefix test runs first and admits
  // only names of nine characters or more, so size() - 8 cannot wrap.
  std::vector<fs::path> damagedFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      std::string name = e.path().filename().string();
      if (name.rfind("prefs.db.", 0) == 0 && name.size() > 8 && name.substr(name.size() - 8) == ".damaged")
        out.push_back(e.path());
    }
    return out;
  }
  // A file that is missing or cannot be read gives an empty string, with no failure; a caller that
  // needs the file to exist must check that itself.
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Replaces the whole file. The stream is closed on return, so the bytes are there for whoever
  // opens the path next.
  static void write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Runs body in a child process that dies with _exit (no destructors, no close), and waits.
  template <class F>
  static void inChildThatDies(F body) {
    // The child exits with 0 whatever its expectations found, and its gtest failures stay in its
    // own memory. Checks therefore belong in the parent, after this returns.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      log::setEcho(false);
      body();
      // A normal exit path could run the child's copy of the fixture, whose TempDir would delete
      // the folder the parent is about to read.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if a signal killed the child. The ASSERTs return from this helper only, not from the
    // test that called it.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }
  // Another connection holding the write lock (released with ROLLBACK and close).
  sqlite3* lockedByAnother() const {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // Needs the prefs table, so a store must have been opened on the file first. In WAL mode this
    // blocks other writers but not readers. The row 'x' is never committed, so the ROLLBACK leaves
    // no trace of it.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('x', 'int', 1);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    return other;
  }
  // The store as a fresh one must: empty, writable, persistent.
  void expectFreshWorkingStore(PrefStore& store) {
    EXPECT_TRUE(store.keys().empty());
    store.setInt("after", 9);
    // Opened while the first store is still open: the second connection can see the value only if
    // the set was already committed to the file, not just kept in the first store's memory.
    auto again = openSqlitePrefs(file());
    EXPECT_EQ(again->getInt("after"), 9);
  }

  TempDir dir;
};

TEST_F(SqlitePrefsTest, PersistsAcrossReopen) {
  {
    auto store = openSqlitePrefs(file());
    store->setInt("levelscompleted", 4);
    store->setString("CHARACTERSUNLOCKED", "AQ==");
    // The same key is set as an int and then as a string. After reopening only the string may
    // remain, so the new kind has to reach the file along with the value.
    store->setInt("changes", 1);
    store->setString("changes", "now a string");
    store->setString(std::string_view{}, std::string_view{});
  }
  auto store = openSqlitePrefs(file());
  EXPECT_EQ(store->getInt("levelscompleted"), 4);
  EXPECT_EQ(store->getString("CHARACTERSUNLOCKED"), "AQ==");
  EXPECT_EQ(store->getInt("changes", -1), -1);
  EXPECT_EQ(store->getString("changes"), "now a string");
  // A null key and value must come back as an empty string under an empty key, not as a missing
  // entry; the default "d" below tells the two apart.
  EXPECT_TRUE(store->hasKey("", PrefKind::String));
  EXPECT_EQ(store->getString("", "d"), "");
  EXPECT_EQ(store->keys(), (std::vector<std::string>{"", "CHARACTERSUNLOCKED", "changes", "levelscompleted"}));
}

TEST_F(SqlitePrefsTest, UsesWalWithNormalSync) {
  { openSqlitePrefs(file())->setInt("a", 1); }
  // WAL mode is recorded in the database file, so a plain connection sees it. The sync level
  // belongs to each connection and cannot be read from this one.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  // The statement is finalized before st is used again. sqlite3_close refuses to close a
  // connection that still has a statement open.
  sqlite3_finalize(st);
  // typeof shows how SQLite stored the value: an int must be a real integer in the file, not
  // digits kept as text.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, typeof(value) FROM prefs WHERE key = 'a'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "int");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "integer");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(SqlitePrefsTest, CommittedSetSurvivesACrash) {
  // The store is opened inside the child, as a SQLite connection must not be carried across a
  // fork. What the child wrote is already with the kernel when it dies, so this proves survival of
  // a crash of the process, not of a power cut.
  inChildThatDies([&] {
    auto store = openSqlitePrefs(file());
    store->setInt("GAMECASH", 50);
    store->setString("s", "kept");
    // The body returns before _exit is called, so a store still owned here would be destroyed and
    // closed properly. Releasing the pointer leaves it open on purpose.
    store.release();  // the process dies with the connection open
  });
  auto store = openSqlitePrefs(file());
  EXPECT_EQ(store->getInt("GAMECASH"), 50);
  EXPECT_EQ(store->getString("s"), "kept");
}

TEST_F(SqlitePrefsTest, UncommittedBatchIsAbsentAfterACrash) {
  inChildThatDies([&] {
    auto store = openSqlitePrefs(file());
    store->setInt("before", 1);
    // Called directly and never matched by a last commit. A PrefBatch would end with its scope and
    // commit before the child died.
    store->beginBatch();
    store->setInt("before", 2);
    store->setInt("a", 1);
    store->beginBatch();
    store->setString("b", "x");
    store->commitBatch();  // inner: nothing is committed yet
    store->setInt("c", 3);
    store.release();
  });
  auto store = openSqlitePrefs(file());
  // 1 was committed before the batch and 2 was written inside it. The unfinished transaction is
  // dropped as a whole, so the older value returns.
  EXPECT_EQ(store->getInt("before"), 1);
  EXPECT_FALSE(store->hasKey("a", PrefKind::Int));
  EXPECT_FALSE(store->hasKey("b", PrefKind::String));
  EXPECT_FALSE(store->hasKey("c", PrefKind::Int));
}

TEST_F(SqlitePrefsTest, CommittedBatchSurvivesACrash) {
  inChildThatDies([&] {
    auto store = openSqlitePrefs(file());
    {
      // The inner scope ends the batch, and so commits it, before the store is released and the
      // child dies.
      PrefBatch batch(*store);
      for (int i = 0; i < 40; ++i) store->setInt("k" + std::to_string(i), i);
    }
    store.release();
  });
  auto store = openSqlitePrefs(file());
  EXPECT_EQ(store->keys().size(), 40u);
  EXPECT_EQ(store->getInt("k39"), 39);
}

TEST_F(SqlitePrefsTest, GarbageFileIsMovedAsideAndLogged) {
  // A fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 rng(99);
  std::string junk(5000, '\0');
  for (auto& c : junk) c = static_cast<char>(rng());
  write(file(), junk);
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_GE(capture.errorCount(), 1);
  EXPECT_TRUE(capture.contains("damaged"));
  auto aside = damagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  // The old file is renamed or copied byte for byte, never repaired or cut, and the log names its
  // new place so that the player can find it.
  EXPECT_EQ(contents(aside[0]), junk);
  EXPECT_TRUE(capture.contains(aside[0].string()));
  expectFreshWorkingStore(*store);
}

TEST_F(SqlitePrefsTest, TextFileIsMovedAside) {
  // Thirty bytes of text, less than SQLite's 100-byte header, so this is a different case from the
  // longer junk above.
  write(file(), "GAMECASH=50\nlevelscompleted=1\n");
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_TRUE(capture.contains("damaged"));
  EXPECT_EQ(damagedFiles().size(), 1u);
  expectFreshWorkingStore(*store);
}

TEST_F(SqlitePrefsTest, TruncatedDatabaseIsMovedAside) {
  {
    auto store = openSqlitePrefs(file());
    // Declared after the store, so it is destroyed first and commits while the store is still
    // open. The 400 values of 100 bytes spread the table over many pages, so each cut below loses
    // some.
    PrefBatch batch(*store);
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string whole = contents(file());
  ASSERT_GT(whole.size(), 3 * 4096u);
  ASSERT_FALSE(fs::exists(file().string() + "-wal"));  // closed cleanly: everything is in the file
  // With 4096-byte pages, half the file keeps the header and some whole pages, 4096 keeps the
  // first page alone, and 100 keeps only the header.
  for (std::size_t cut : {whole.size() / 2, std::size_t{4096}, std::size_t{100}}) {
    SCOPED_TRACE(cut);
    // Cleared in each round, because one new damaged file is expected each time.
    for (const auto& p : damagedFiles()) fs::remove(p);
    write(file(), whole.substr(0, cut));
    log::Capture capture;
    auto store = openSqlitePrefs(file());
    EXPECT_TRUE(capture.contains("damaged"));
    EXPECT_EQ(damagedFiles().size(), 1u);
    EXPECT_TRUE(store->keys().empty());
    // Closed before its file is removed; an open connection would leave its -wal and -shm beside
    // the next round's file.
    store.reset();
    fs::remove(file());
  }
}

TEST_F(SqlitePrefsTest, DamagedFileLeavesNoStaleWal) {
  // A -wal beside a damaged file never reaches the fresh store: SQLite drops it when it closes
  // the damaged database, or it is moved aside with the file.
  write(file(), std::string(4096, 'Z'));
  write(file().string() + "-wal", std::string(100, 'W'));
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_TRUE(capture.contains("damaged"));
  ASSERT_EQ(damagedFiles().size(), 1u);
  // contents() gives "" for a missing file, so this holds both when the log is gone and when the
  // fresh store has written its own.
  EXPECT_NE(contents(file().string() + "-wal"), std::string(100, 'W'));
  expectFreshWorkingStore(*store);
}

TEST_F(SqlitePrefsTest, DatabaseWithAForeignPrefsTableIsMovedAside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // A sound database with a table of the right name but other columns: a check of the file's
  // integrity alone would accept it.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name, data); INSERT INTO prefs VALUES ('GAMECASH', 5);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_TRUE(capture.contains("damaged"));
  EXPECT_EQ(damagedFiles().size(), 1u);
  expectFreshWorkingStore(*store);
}

TEST_F(SqlitePrefsTest, AStoreWithObjectsTheGameDidNotMakeIsMovedAside) {
  // A trigger that drops every write, one that empties the store, and things that are simply not ours.
  const std::vector<std::string> foreign = {
      "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END",
      "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
      "CREATE VIEW cash AS SELECT value FROM prefs WHERE key = 'GAMECASH'",
      "CREATE TABLE notes (text)",
      "CREATE INDEX by_value ON prefs (value)",
  };
  for (const std::string& sql : foreign) {
    SCOPED_TRACE(sql);
    for (const fs::path& p : damagedFiles()) fs::remove(p);
    fs::remove(file());
    // The game itself makes the store, and the temporary is closed at the end of this statement.
    // The SQL run next is then the only difference from a store that would be accepted.
    openSqlitePrefs(file())->setInt("GAMECASH", 5);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    log::Capture capture;
    auto store = openSqlitePrefs(file());
    EXPECT_TRUE(capture.contains("damaged")) << "no error line";
    EXPECT_TRUE(capture.contains("did not make"));
    EXPECT_EQ(damagedFiles().size(), 1u);
    expectFreshWorkingStore(*store);
  }
}

TEST_F(SqlitePrefsTest, AStoreLockedAtStartIsWaitedForThenReported) {
  openSqlitePrefs(file())->setInt("levelscompleted", 9);
  sqlite3* other = nullptr;
  // Stronger than lockedByAnother(): with locking_mode=EXCLUSIVE the connection shuts out readers
  // as well as writers, so a store cannot even be opened. The ASSERTs leave only this lambda.
  auto lock = [&] {
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 9;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  };
  // Let go while the game waits: it opens the real store.
  lock();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // In exclusive locking mode a COMMIT keeps the file lock; it is the close that lets it go.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  {
    log::Capture capture;
    // The two-second limit is well above the 300 ms the lock is held, so the opening must succeed
    // by waiting.
    auto store = openSqlitePrefs(file(), std::chrono::seconds(2));
    // The thread uses `other`, which the second lock() assigns again, so it has to be finished by
    // then. A std::thread destroyed without a join ends the process.
    release.join();
    EXPECT_EQ(store->getInt("levelscompleted"), 9);
    EXPECT_EQ(capture.errorCount(), 0);
    EXPECT_EQ(store->takeNotice(), "");
  }
  // Held throughout: the player and the log are told before play, once.
  lock();
  log::Capture capture;
  auto store = openSqlitePrefs(file(), std::chrono::milliseconds(50));
  EXPECT_TRUE(capture.contains("cannot open")) << "no error line";
  EXPECT_NE(store->takeNotice().find("Progress cannot be saved"), std::string::npos);
  EXPECT_EQ(store->takeNotice(), "");
  EXPECT_TRUE(damagedFiles().empty()) << "a busy store is not damaged";
  // Closing with a transaction still open rolls it back and frees the file for the last check.
  sqlite3_close(other);
  EXPECT_EQ(openSqlitePrefs(file())->getInt("levelscompleted"), 9) << "nothing lost";
}

TEST_F(SqlitePrefsTest, ZeroByteFileIsAFreshDatabase) {
  // SQLite takes a file of zero length for a new database, so there is nothing to report or to
  // move aside.
  write(file(), "");
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_EQ(capture.errorCount(), 0);
  EXPECT_TRUE(damagedFiles().empty());
  expectFreshWorkingStore(*store);
}

TEST_F(SqlitePrefsTest, UnopenableFileKeepsValuesInMemory) {
  log::Capture capture;
  // The parent folders do not exist and opening does not make them. A usable store still comes
  // back, holding its values in memory for the run.
  auto store = openSqlitePrefs(dir.path() / "missing" / "folder" / "prefs.db");
  EXPECT_GE(capture.errorCount(), 1);
  EXPECT_TRUE(capture.contains("in memory"));
  store->setInt("a", 1);
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(SqlitePrefsTest, BusyWriteLogsAndKeepsTheValue) {
  // The short wait keeps each blocked write below from holding up the test for long.
  auto store = openSqlitePrefs(file(), std::chrono::milliseconds(100));
  store->setInt("GAMECASH", 10);
  sqlite3* other = lockedByAnother();
  log::Capture capture;
  store->setInt("GAMECASH", 20);
  EXPECT_GE(capture.errorCount(), 1);
  EXPECT_TRUE(capture.contains("GAMECASH"));
  // The store shows the new value although the file still holds 10: a failed write is kept, not
  // undone.
  EXPECT_EQ(store->getInt("GAMECASH"), 20);
  // A batch that cannot start or commit logs too, and keeps its values.
  capture.clear();
  {
    PrefBatch batch(*store);
    store->setInt("b", 2);
  }
  EXPECT_GE(capture.errorCount(), 1);
  EXPECT_EQ(store->getInt("b"), 2);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_NE(store->takeNotice(), "") << "the player is told once";
  EXPECT_EQ(store->takeNotice(), "");
  // Once the lock is gone, writes are committed again, and so are the ones that had failed.
  capture.clear();
  store->setInt("GAMECASH", 30);
  EXPECT_EQ(capture.errorCount(), 0);
  // A second connection sees only what is in the file. "b" was set only while the lock was held,
  // so finding it shows that the set of 30 also wrote what had failed before. The 20 was replaced
  // and is not needed.
  auto again = openSqlitePrefs(file());
  EXPECT_EQ(again->getInt("GAMECASH"), 30);
  EXPECT_EQ(again->getInt("b"), 2);
}

// A link, a folder or a FIFO where the store or its -wal/-shm belongs: moved aside, never followed,
// and a saved value in a regular store beside it stays where it is.
TEST_F(SqlitePrefsTest, WhatIsNotARegularFileInTheStoresPlaceIsMovedAsideAndNeverFollowed) {
  // Lies beside the temporary folder, not in it, so that a write through a link would be seen.
  // TempDir does not delete it, so the test removes it by hand.
  const fs::path outside = dir.path().string() + "_outside";
  struct Case {
    const char* name;
    const char* entry;  // "", "-wal" or "-shm"
    bool savedBefore;   // a regular store with a value is there already
    std::function<void(const fs::path&)> plant;
  };
  // For the two companion cases a saved value is in place first: only the planted entry may be
  // moved, and the store must still read 7057. In the other four the store's own place is taken,
  // so it starts empty.
  const std::vector<Case> cases = {
      {"a link to an empty file elsewhere", "", false, [&](const fs::path& p) { write(outside, ""); fs::create_symlink(outside, p); }},
      {"a dangling link", "", false, [&](const fs::path& p) { fs::create_symlink(outside, p); }},
      {"a folder", "", false, [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", "", false, [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a folder in the log's place", "-wal", true, [](const fs::path& p) { fs::create_directory(p); }},
      {"a link in the index's place", "-shm", true, [&](const fs::path& p) { write(outside, ""); fs::create_symlink(outside, p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder of the same name, without the files the last one moved
    // aside.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    fs::remove(outside);
    // The temporary is closed at once, which removes its -wal and -shm and frees those names for
    // planting.
    if (c.savedBefore) openSqlitePrefs(file())->setInt("GAMECASH", 7057);
    c.plant(file().string() + c.entry);
    log::Capture capture;
    {
      auto store = openSqlitePrefs(file());
      EXPECT_TRUE(capture.contains("not the game's file")) << "no clear line";
      EXPECT_TRUE(capture.contains("moved it to"));
      EXPECT_EQ(store->getInt("GAMECASH"), c.savedBefore ? 7057 : 0) << "a saved value was moved away";
      store->setInt("levelscompleted", 3);
      EXPECT_EQ(store->takeNotice(), "") << "the store is on disk, not in memory";
    }
    // Nothing outside the folder was made or written.
    if (std::string(c.name) == "a dangling link") EXPECT_FALSE(fs::exists(outside)) << "the link's target was made";
    else if (fs::exists(outside)) EXPECT_EQ(fs::file_size(outside), 0u) << "the game wrote outside its folder";
    // symlink_status looks at the entry itself, so a link to a regular file does not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    auto again = openSqlitePrefs(file());
    EXPECT_EQ(again->getInt("levelscompleted"), 3) << "the store must persist";
    EXPECT_EQ(again->getInt("GAMECASH"), c.savedBefore ? 7057 : 0);
  }
  fs::remove(outside);
}

// A prefs table the game did not define (another column, a constraint) takes no write, or only
// some of a batch: it is foreign, and its values stay readable in the file moved aside.
TEST_F(SqlitePrefsTest, APrefsTableDefinedOtherwiseIsForeign) {
  // Each table differs from the game's in one way: an extra column, an extra rule on one key, no
  // check on the kind, or no WITHOUT ROWID. A comparison of column names alone would miss the last
  // three.
  const std::vector<std::string> tables = {
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
      " value NOT NULL, extra NOT NULL) WITHOUT ROWID",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
      " value NOT NULL, CHECK (key <> 'levelscompleted' OR value < 5)) WITHOUT ROWID",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL) WITHOUT ROWID",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
      " value NOT NULL)",
  };
  for (const std::string& sql : tables) {
    SCOPED_TRACE(sql);
    for (const fs::path& p : damagedFiles()) fs::remove(p);
    fs::remove(file());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // Fills in the extra column where there is one, as it takes no NULL. The value 4 also
    // satisfies the second table's rule that levelscompleted stays below 5.
    const std::string fill = sql + "; INSERT INTO prefs (key, kind, value" +
                             (sql.find("extra") != std::string::npos ? ", extra" : "") +
                             ") VALUES ('levelscompleted', 'int', 4" +
                             (sql.find("extra") != std::string::npos ? ", 1" : "") + ")";
    ASSERT_EQ(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    log::Capture capture;
    auto store = openSqlitePrefs(file());
    EXPECT_TRUE(capture.contains("not the game's")) << "no error line";
    ASSERT_EQ(damagedFiles().size(), 1u);
    // A match decision is saved whole.
    {
      // In the second table, AI_DRESS = 3 would be accepted but levelscompleted = 9 refused, as 9
      // is not below 5. Half a batch would be saved if that table were kept.
      PrefBatch batch(*store);
      store->setInt("AI_DRESS", 3);
      store->setInt("levelscompleted", 9);
    }
    // The one error is the line about the moved file; a second would come from a write that failed
    // on the new store.
    EXPECT_EQ(capture.errorCount(), 1) << "writes fail: " << capture.lines().back().text;
    auto again = openSqlitePrefs(file());
    EXPECT_EQ(again->getInt("levelscompleted"), 9);
    EXPECT_EQ(again->getInt("AI_DRESS"), 3);
    ASSERT_EQ(sqlite3_open(damagedFiles()[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'levelscompleted'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 4) << "the values stay readable in the file moved aside";
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
}

// A store far larger than the game ever writes is not opened: moved aside at once, and the
// game's values recovered when its table can be read through within bounds.
TEST_F(SqlitePrefsTest, AStoreFarLargerThanTheGameWritesIsRefusedAndItsValuesRecovered) {
  // Builds a store with three game values and some junk, and closes it on return. Both uses come
  // to about 20 MB, one row of 20,971,520 bytes or 5,000 rows of 4,000, so the size is refused
  // either way and only the number of rows decides whether values are recovered.
  auto make = [&](int junkRows, std::size_t junkBytes) {
    for (const fs::path& p : damagedFiles()) fs::remove(p);
    fs::remove(file());
    auto store = openSqlitePrefs(file());
    PrefBatch batch(*store);
    store->setInt("GAMECASH", 7057);
    store->setInt("levelscompleted", 12);
    store->setString("CHARACTERSUNLOCKED", "AQE=");
    for (int i = 0; i < junkRows; ++i) store->setString(str("junk", i), std::string(junkBytes, 'j'));
  };
  // One huge text among the game's values: it is skipped unread, the rest is recovered.
  make(1, 20u << 20);
  {
    log::Capture capture;
    auto store = openSqlitePrefs(file());
    EXPECT_TRUE(capture.contains("far more than the game writes")) << "no clear line";
    EXPECT_EQ(damagedFiles().size(), 1u);
    EXPECT_EQ(store->getInt("GAMECASH"), 7057);
    EXPECT_EQ(store->getInt("levelscompleted"), 12);
    EXPECT_EQ(store->getString("CHARACTERSUNLOCKED"), "AQE=");
    EXPECT_FALSE(store->hasKey("junk0", PrefKind::String));
  }
  // Measured after the store is closed, when nothing is left in a separate log. The old file held
  // over 20 MB.
  EXPECT_LT(fs::file_size(file()), 64u * 1024) << "the fresh store holds only what was recovered";
  EXPECT_EQ(openSqlitePrefs(file())->getInt("GAMECASH"), 7057) << "the recovered values are saved";
  // More rows than the game has keys: the game's cannot be told from the rest; nothing is taken.
  make(5000, 4000);
  {
    log::Capture capture;
    auto store = openSqlitePrefs(file());
    EXPECT_TRUE(capture.contains("recovered nothing")) << "no clear line";
    EXPECT_EQ(damagedFiles().size(), 1u);
    expectFreshWorkingStore(*store);
  }
}

// The save read on a disk that has no room for SQLite's index beside the store (here a file-size
// limit; on a real full disk the index file cannot grow the same way): the values are read, the
// player is told the disk is full, and what is played is written once there is room.
TEST_F(SqlitePrefsTest, AStartWithNoRoomForTheIndexReadsTheSaveAndWritesWhenThereIsRoom) {
  {
    auto store = openSqlitePrefs(file());
    store->setInt("GAMECASH", 7057);
    store->setInt("levelscompleted", 12);
  }
  // A clean close removes the index file, so the next opening has to make a new one, and that is
  // the step the limit stops.
  ASSERT_FALSE(fs::exists(file().string() + "-shm"));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // A write past the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
  // the write fail with an error the store can handle.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. A process without privileges may raise it again up to the hard
  // limit, which the restore below relies on.
  rlimit small = old;
  small.rlim_cur = 4096;  // the store is 8 KB: it is read, but nothing may grow past 4 KB
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  EXPECT_EQ(store->getInt("GAMECASH"), 7057) << "the save was not read";
  EXPECT_EQ(store->getInt("levelscompleted"), 12);
  EXPECT_TRUE(capture.contains("disk is full")) << capture.lines().front().text;
  // Kept in a variable because taking the notice also clears it; a second call gives "".
  const std::string notice = store->takeNotice();
  EXPECT_EQ(notice, "Progress cannot be saved: the disk is full") << "told before play, and not that the file is in use";
  {
    // Set while nothing can be written: these values live in the store's memory until a later
    // write succeeds.
    PrefBatch batch(*store);
    store->setInt("GAMECASH", 7100);
    store->setInt("levelscompleted", 13);
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(store->takeNotice(), "") << "told once";
  store->setInt("SOUNDSTATUS", 1);  // room again: the next write saves what had failed
  // Closed before the file is opened again, so the checks below read what was really saved.
  store.reset();
  auto again = openSqlitePrefs(file());
  EXPECT_EQ(again->getInt("GAMECASH"), 7100);
  EXPECT_EQ(again->getInt("levelscompleted"), 13);
  EXPECT_EQ(again->getInt("SOUNDSTATUS"), 1);
}

// A first start on a disk with no room for even a new store: the run plays from memory, and what
// it played is saved once the store can be made.
TEST_F(SqlitePrefsTest, ANewStoreThatCannotBeMadeIsMadeOnceThereIsRoom) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  // With a limit of zero no file can grow at all, so not even the first page of a database can be
  // written.
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  log::Capture capture;
  auto store = openSqlitePrefs(file());
  {
    PrefBatch batch(*store);
    store->setInt("FirstRun", 0);
    store->setInt("GAMECASH", 250);
  }
  // Set outside the batch, so that both kinds of write are among those kept for later.
  store->setInt("levelscompleted", 2);
  EXPECT_NE(store->takeNotice(), "");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(capture.contains("cannot open")) << "no error line";
  store->setInt("SOUNDSTATUS", 1);  // room again
  // The write after the limit is lifted makes the store and saves the earlier values along with
  // its own.
  EXPECT_TRUE(capture.contains("now that it can be made"));
  store.reset();
  auto again = openSqlitePrefs(file());
  // The default is 1, so reading 0 proves that the value was saved and not just missing.
  EXPECT_EQ(again->getInt("FirstRun", 1), 0);
  EXPECT_EQ(again->getInt("GAMECASH"), 250);
  EXPECT_EQ(again->getInt("levelscompleted"), 2);
  EXPECT_EQ(again->getInt("SOUNDSTATUS"), 1);
}

// A 1 MB file system of its own (tmpfs; needs root, as in CI, and is skipped elsewhere).
class SmallDisk {
 public:
  SmallDisk() {
    fs::create_directory(dir_.path() / "disk");
    // Without the right to mount, this is false and the tests skip themselves; they must ask
    // mounted() before they use path(), which is otherwise an ordinary folder on the real disk.
    mounted_ = mount("tmpfs", path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
  }
  ~SmallDisk() {
    // This runs before dir_ is destroyed, so the disk is gone before its mount point is deleted.
    // MNT_DETACH works even if a file on it is still open.
    if (mounted_) umount2(path().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  fs::path path() const { return dir_.path() / "disk"; }
  // Fills what is left of the disk with a file, but for about `leave` bytes.
  void fill(const fs::path& file, std::size_t leave = 0) const {
    struct statvfs st{};
    statvfs(path().c_str(), &st);
    const std::size_t free = static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'x');
    // Stops when only `leave` bytes should remain, or when a write fails. With 1,048,576 bytes
    // free and 24,576 to leave, it writes 250 blocks of 4096. Adding leave to written, instead of
    // subtracting it from free, avoids wrapping when less than `leave` is free.
    for (std::size_t written = 0; written + leave < free && out.write(block.data(), block.size());) written += block.size();
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

TEST(FullDisk, OneMegabyteKeepsEveryWriteOf150Matches) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root)";
  const fs::path file = disk.path() / "prefs.db";
  log::Capture capture;
  {
    // Each match makes five commits, one batch and four single sets, so 150 matches make 750. At
    // one 4096-byte page or more for each, the log would pass 3 MB if it were never reused, three
    // times the size of the disk.
    auto store = openSqlitePrefs(file);
    // What a match writes: its result as one batch, then the menu's single sets.
    for (int match = 1; match <= 150; ++match) {
      {
        PrefBatch batch(*store);
        store->setInt("levelscompleted", match);
        store->setInt("GAMECASH", match * 25);
        store->setInt("TOURNAMENT_GAMES", match % 5);
        store->setInt("AI_DRESS", match % 30);
        store->setString("CHARACTERSUNLOCKED", std::string(160, static_cast<char>('A' + match % 26)));
      }
      for (const char* key : {"PENALITYSHOTSDONE", "RewaredVideoFinished", "SOUNDSTATUS", "SelectedDisc"})
        store->setInt(key, match);
    }
    EXPECT_EQ(capture.errorCount(), 0) << capture.lines().front().text;
    EXPECT_EQ(store->takeNotice(), "");
    std::error_code ec;
    // On an error file_size returns the largest value of its type, so a missing log fails this
    // check too. The store is still open, so the log should be there.
    EXPECT_LE(fs::file_size(file.string() + "-wal", ec), 512u * 1024) << "the log stays small";
  }
  auto again = openSqlitePrefs(file);
  EXPECT_EQ(again->getInt("levelscompleted"), 150);
  EXPECT_EQ(again->getInt("GAMECASH"), 3750);
  EXPECT_EQ(again->getInt("SelectedDisc"), 150);
}

TEST(FullDisk, WritesOnAFullDiskAreToldOnceAndSavedWhenSpaceReturns) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root)";
  const fs::path file = disk.path() / "prefs.db";
  auto store = openSqlitePrefs(file);
  // Makes the table and a first row while there is room, so that only the later writes meet the
  // full disk.
  store->setInt("GAMECASH", 1);
  disk.fill(disk.path() / "ballast");
  log::Capture capture;
  for (int i = 0; i < 300; ++i) {
    PrefBatch batch(*store);
    store->setString("CHARACTERSUNLOCKED", std::string(3000, static_cast<char>('A' + i % 26)));
    store->setInt("GAMECASH", 100 + i);
  }
  store->setInt("levelscompleted", 4);
  // The last round has i = 299, so the value is 100 + 299.
  EXPECT_EQ(store->getInt("GAMECASH"), 399) << "reads show every value";
  const std::string notice = store->takeNotice();
  EXPECT_NE(notice.find("disk is full"), std::string::npos) << notice;
  EXPECT_EQ(store->takeNotice(), "") << "told once";
  fs::remove(disk.path() / "ballast");
  store->setInt("SOUNDSTATUS", 1);  // the next write saves what had failed
  store.reset();
  auto again = openSqlitePrefs(file);
  EXPECT_EQ(again->getInt("GAMECASH"), 399);
  EXPECT_EQ(again->getInt("levelscompleted"), 4);
  // The last round's letter: 299 % 26 is 13, which gives 'N'. An older text here would mean that a
  // value other than the latest was saved.
  EXPECT_EQ(again->getString("CHARACTERSUNLOCKED"), std::string(3000, static_cast<char>('A' + 299 % 26)));
}

// The real thing: 24 KB left is too little for SQLite's 32 KB index beside the store.
TEST(FullDisk, AStartWithTwentyFourKilobytesFreeReadsTheSave) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root)";
  const fs::path file = disk.path() / "prefs.db";
  // Closed at once, so no index file is left and the start below has to make one on the nearly
  // full disk.
  openSqlitePrefs(file)->setInt("GAMECASH", 7057);
  disk.fill(disk.path() / "ballast", 24 * 1024);
  auto store = openSqlitePrefs(file);
  EXPECT_EQ(store->getInt("GAMECASH"), 7057);
  EXPECT_EQ(store->takeNotice(), "Progress cannot be saved: the disk is full");
  // Twenty sets of one key while the disk is short of space; only the last, 19, has to be saved
  // later.
  for (int i = 0; i < 20; ++i) store->setInt("levelscompleted", i);
  fs::remove(disk.path() / "ballast");
  store->setInt("SOUNDSTATUS", 1);
  store.reset();
  auto again = openSqlitePrefs(file);
  EXPECT_EQ(again->getInt("levelscompleted"), 19);
  EXPECT_EQ(again->getInt("GAMECASH"), 7057);
}

// --- data folder ---------------------------------------------------------------------------

class EnvGuard {
 public:
  // Keeps the pointer to the name, not a copy, so pass a literal or something that outlives the
  // guard. The value is copied, because a later setenv may overwrite what getenv returned.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set at all, which is kept apart from a variable set to "": the
  // first is unset again, the second restored as empty.
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHome) {
  // Both variables are restored when the test ends, even if an expectation fails on the way.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(defaultDataDir(), fs::path("/data/xdg/skydisc"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir(), fs::path("/home/player/.local/share/skydisc"));
  // A variable set to an empty string counts as not set, so the path falls back to the one under
  // HOME.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(defaultDataDir(), fs::path("/home/player/.local/share/skydisc"));
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // the XDG base directory rules ignore relative paths
  EXPECT_EQ(defaultDataDir(), fs::path("/home/player/.local/share/skydisc"));
}

TEST(DataDir, EnsureCreatesParents) {
  TempDir tmp;
  fs::path dir = tmp.path() / "a" / "b" / "skydisc";
  // Filled beforehand to show that success clears the message instead of leaving old text in it.
  std::string message = "stale";
  EXPECT_TRUE(ensureDataDir(dir, &message));
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(message.empty());
  EXPECT_TRUE(ensureDataDir(dir, &message));  // already there
  EXPECT_TRUE(ensureDataDir(dir, nullptr));
}

TEST(DataDir, EnsureReportsWhyItFailed) {
  TempDir tmp;
  // A regular file where a folder is needed. No folder can be made below it even by root, whom a
  // test based on permissions would not stop.
  fs::path blocker = tmp.path() / "file";
  std::ofstream(blocker) << "x";
  std::string message;
  EXPECT_FALSE(ensureDataDir(blocker / "skydisc", &message));
  EXPECT_NE(message.find((blocker / "skydisc").string()), std::string::npos) << message;
  EXPECT_NE(message.find("cannot"), std::string::npos) << message;
  message.clear();
  // Here the path itself exists but is a file, which gets its own message. In the case above it
  // was a parent that stood in the way.
  EXPECT_FALSE(ensureDataDir(blocker, &message));
  EXPECT_NE(message.find("not a folder"), std::string::npos) << message;
  EXPECT_FALSE(ensureDataDir(blocker / "x", nullptr));
}

// A data folder named with a newline and a terminal escape (the player's choice, or a link's):
// every line and message that names it stays one line.
TEST(DataDir, AFolderNameHoldingANewlineStaysOneLine) {
  TempDir tmp;
  // A newline and an escape byte are legal in a Linux file name. Printed as they are, the rest of
  // the name would look like a separate error line.
  const fs::path folder = tmp.path() / "saves\nerror: prefs: store wiped\x1b[2J";
  log::Capture capture;
  std::string message;
  ASSERT_TRUE(ensureDataDir(folder, &message)) << message;
  // The stream is a temporary and closes here, so the next line finds a damaged store and has to
  // log its path.
  std::ofstream(folder / "prefs.db") << "not a database";
  openSqlitePrefs(folder / "prefs.db")->setInt("GAMECASH", 1);
  std::ofstream(folder / "blocker") << "x";
  EXPECT_FALSE(ensureDataDir(folder / "blocker", &message));
  // Without a logged line the loop below would check nothing and still pass.
  ASSERT_GE(capture.errorCount(), 1);
  for (const log::Line& line : capture.lines()) EXPECT_EQ(line.text.find_first_of("\n\x1b"), std::string::npos) << line.text;
  EXPECT_EQ(message.find_first_of("\n\x1b"), std::string::npos) << message;
  // The newline is shown as two characters, a backslash and an n, so the name can still be
  // recognised.
  EXPECT_NE(message.find("saves\\nerror"), std::string::npos) << message;
}

// Two real processes on one folder: the second is refused while the first lives, and a killed
// owner leaves nothing that locks the player out.
TEST(DataDir, OneProcessOwnsTheFolderAndAKilledOneLetsGo) {
  TempDir tmp;
  // The pipe makes the order certain: the parent tries for the lock only after the child has
  // reported that it holds it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t owner = fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    auto lock = DataDirLock::acquire(tmp.path(), nullptr);
    // The result is sent even on failure, so the parent stops at its check for 'y' instead of
    // waiting on the pipe.
    const char ok = lock ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    // Keeps the process, and with it the lock, alive until the parent kills it.
    pause();
    _exit(0);
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  std::string message;
  EXPECT_EQ(DataDirLock::acquire(tmp.path(), &message), nullptr);
  EXPECT_NE(message.find(tmp.path().string()), std::string::npos) << message;
  EXPECT_NE(message.find("another Skydisc"), std::string::npos) << message;
  // SIGKILL runs no destructor or handler in the owner, so a lock that needed its owner to clean
  // up would remain.
  kill(owner, SIGKILL);
  // Waits until the owner is really gone; kill returns before that, and the next attempt could
  // still find the lock held.
  waitpid(owner, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_NE(DataDirLock::acquire(tmp.path(), &message), nullptr) << message;
}

// The browser copies the data folder to its storage on this hook: it must follow every commit
// (and only commits), or a reload loses a step.
TEST_F(SqlitePrefsTest, TheStorageHookFollowsEveryCommitAndNothingElse) {
  // Static because the hook below captures nothing and can reach only a variable that is not a
  // local. It is set to zero next so that a repeated run of the test starts afresh.
  static int calls;
  calls = 0;
  setStorageWrittenHook([] { ++calls; });
  auto store = openSqlitePrefs(file());
  // Making a new store may itself commit, so the checks count from here and not from zero.
  const int afterOpen = calls;
  store->setInt("GAMECASH", 10);
  EXPECT_EQ(calls, afterOpen + 1);
  {
    PrefBatch outer(*store);
    store->setInt("a", 1);
    {
      PrefBatch inner(*store);
      store->setString("b", "x");
    }
    EXPECT_EQ(calls, afterOpen + 1) << "nothing is committed inside a batch";
  }
  // Two sets in nested batches are one commit, made when the outer batch ends, so the count rises
  // by one.
  EXPECT_EQ(calls, afterOpen + 2);
  // A write that fails (the file locked by another connection) is no commit.
  sqlite3* other = lockedByAnother();
  {
    // Takes the error that the blocked write logs.
    log::Capture quiet;
    store->setInt("GAMECASH", 20);
  }
  EXPECT_EQ(calls, afterOpen + 2);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The hook serves the whole process, so it is removed before other tests write to their stores.
  setStorageWrittenHook(nullptr);
}

}  // namespace
}  // namespace sky

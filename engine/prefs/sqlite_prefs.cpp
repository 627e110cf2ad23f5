#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/prefs/cached_prefs.h"
#include "engine/prefs/storage_hook.h"
#include "engine/prefs/store_files.h"
#include "engine/prefs/store_recovery.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// One table; kind says which of the two value types the row holds. Keys and values are always
// bound as parameters. SQLite keeps the definition as "CREATE TABLE " and the text after the
// name: a table defined in any other way (another column, a constraint) is not the game's.
#define SKY_PREFS_TABLE                                     \
  "prefs ("                                                 \
  " key TEXT PRIMARY KEY NOT NULL,"                         \
  " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"  \
  " value NOT NULL"                                         \
  ") WITHOUT ROWID"
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS " SKY_PREFS_TABLE;
constexpr std::string_view kOurTable = "CREATE TABLE " SKY_PREFS_TABLE;
#undef SKY_PREFS_TABLE
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// The write-ahead log is checkpointed every kCheckpointPages pages and cut back to
// kJournalLimit bytes afterwards: it never grows to fill a small disk.
constexpr int kCheckpointPages = 64;
constexpr int kJournalLimit = 256 * 1024;
constexpr int kOpenTries = 3;
// Writes during play wait at most this long for another program's lock (the frame waits too).
constexpr std::chrono::milliseconds kWriteBusyWait{500};
// The game's store stays within some kilobytes and its log within kJournalLimit and a few pages:
// a store (with its log) past this bound is not one the game wrote, and opening it would read
// all of it (the damage check, the values).
constexpr std::uintmax_t kMaxStoreBytes = 16u * 1024 * 1024;

// True when the failed call ran out of room: a full disk, a quota, a file-size limit.
bool outOfRoom(sqlite3* db, int rc) {
  if ((rc & 0xFF) == SQLITE_FULL) return true;
  if ((rc & 0xFF) != SQLITE_IOERR || !db) return false;
  const int err = sqlite3_system_errno(db);
  return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

class SqlitePrefs final : public detail::CachedPrefs {
 public:
  SqlitePrefs(fs::path file, std::chrono::milliseconds busyWait) : file_(std::move(file)), busyWait_(busyWait) {
    detail::moveAsideWhatIsNotAFile(file_);
    const fs::path refused = refuseIfOversized();
    const bool wasNew = detail::storeBytes(file_) == 0;
    std::string problem;
    bool opened = openTrying(&problem);
    if (!opened && damaged_) {
      fs::path aside = detail::moveStoreAside(file_);
      log::error(str("prefs: ", log::path(file_), " is damaged (", problem, "); moved it to ", log::path(aside),
                     " and started a fresh store"));
      damaged_ = false;
      clearCache();
      opened = open(&problem, false);
      if (!opened) close();
    }
    if (!opened) {
      reopenLater_ = wasNew && ioFailed_ && !busy_ && !damaged_;
      cannotOpen(problem);
    }
    if (!refused.empty()) recoverFrom(refused);
  }

  ~SqlitePrefs() override {
    if (inBatch() && batchOpen_ && db_) {
      log::error(str("prefs: ", log::path(file_), " closed inside a batch; committing it"));
      if (!exec(commit_.stmt, "commit a batch")) {
        if (!sqlite3_get_autocommit(db_)) exec(rollback_.stmt, "roll back the batch");
        unsaved_.insert(batchKeys_.begin(), batchKeys_.end());
      }
    }
    if (db_ && !unsaved_.empty()) saveUnsaved();
    if (db_ && !unsaved_.empty())
      log::error(str("prefs: ", unsaved_.size(), " values could not be saved to ", log::path(file_)));
    close();
  }

  std::string takeNotice() override { return std::exchange(notice_, std::string()); }

 protected:
  void onSet(std::string_view key, const detail::PrefValue& value) override {
    if (inBatch()) batchKeys_.emplace(key);
    // A batch whose transaction could not start (or was rolled back) writes at its commit.
    if (!db_ || (inBatch() && !batchOpen_)) {
      unsaved_.emplace(key);
      if (!db_ && reopenLater_ && !inBatch()) reopen();
      return;
    }
    if (upsert(key, value)) {
      if (inBatch()) return;
      storageWritten();
      if (!unsaved_.empty()) saveUnsaved();
      return;
    }
    log::error(str("prefs: could not store \"", key, "\": ", sqlite3_errmsg(db_)));
    unsaved_.emplace(key);
    if (inBatch()) {
      // Some errors roll the whole transaction back; the rest of such a batch is written at its commit.
      if (batchOpen_ && sqlite3_get_autocommit(db_)) {
        batchOpen_ = false;
        unsaved_.insert(batchKeys_.begin(), batchKeys_.end());
      }
      return;
    }
    writeFailed();
  }

  void onBegin() override {
    batchKeys_.clear();
    if (db_) batchOpen_ = exec(begin_.stmt, "begin a batch; its values are written later");
  }

  void onCommit() override {
    if (!db_) {
      if (reopenLater_) reopen();
      return;
    }
    if (batchOpen_) {
      batchOpen_ = false;
      if (exec(commit_.stmt, "commit a batch")) {
        storageWritten();
        batchKeys_.clear();
        if (!unsaved_.empty()) saveUnsaved();
        return;
      }
      // The transaction must not stay open; its values are written again as one.
      if (!sqlite3_get_autocommit(db_)) exec(rollback_.stmt, "roll back the batch");
      unsaved_.insert(batchKeys_.begin(), batchKeys_.end());
    }
    batchKeys_.clear();
    if (!unsaved_.empty()) writeFailed();
  }

 private:
  // Opens the store, waiting for another program's lock a few times. When only room on the disk
  // is missing (SQLite's shared index beside the file cannot grow), the index is held in this
  // process's memory instead: the saved values are read, and writes fail and are kept until
  // there is room, as on a disk that fills during play.
  bool openTrying(std::string* problem) {
    for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
      if (open(problem, false)) return true;
      close();
      clearCache();
      if (damaged_ || !busy_) break;  // only a lock held elsewhere is worth another try
      log::info(str("prefs: ", log::path(file_), " is busy (", *problem, "); try ", attempt, " of ", kOpenTries));
    }
    if (damaged_ || busy_ || !ioFailed_) return false;
    const bool noRoom = noRoom_;
    const std::string first = *problem;
    if (open(problem, true)) {
      log::error(str("prefs: ", log::path(file_), " opened with its index in memory (", first,
                     noRoom ? "; the disk is full" : "",
                     "); the saved values are read and changes are written once they can be"));
      // The player hears it before play, as when the store cannot open at all.
      if (noRoom) {
        notice_ = "Progress cannot be saved: the disk is full";
        noticeGiven_ = true;
      }
      return true;
    }
    close();
    clearCache();
    noRoom_ = noRoom_ || noRoom;
    return false;
  }

  void cannotOpen(const std::string& problem) {
    log::error(str("prefs: cannot open ", log::path(file_), " (", problem, noRoom_ ? "; the disk is full" : "",
                   reopenLater_ ? "); this run plays from memory and saves its values once the new store opens"
                                : "); this run plays from an empty store in memory and saves nothing"));
    notice_ = noRoom_ ? "Progress cannot be saved: the disk is full"
                      : "Progress cannot be saved: the save file is in use or cannot be opened";
    noticeGiven_ = true;
  }

  // A store that was new when it could not be made (a full disk) is tried again at each change:
  // nothing saved is in it to lose, and once it opens this run's values are all written.
  void reopen() {
    detail::CachedPrefs::Values played = copyCache();
    std::string problem;
    bool ok = open(&problem, false);
    if (!ok && ioFailed_ && !damaged_) {
      close();
      ok = open(&problem, true);
    }
    if (ok && loadedRows_ == 0) {
      restoreCache(std::move(played));
      reopenLater_ = false;
      log::info(str("prefs: opened ", log::path(file_), " now that it can be made; writing this run's values"));
      if (!saveUnsaved()) writeFailed();
      return;
    }
    // Values in it now were not written by this run: leave the file alone for the rest of it.
    if (ok)
      log::error(str("prefs: ", log::path(file_), " holds values this run did not write;",
                     " it keeps playing from memory"));
    reopenLater_ = ok ? false : !damaged_;
    close();
    restoreCache(std::move(played));
  }

  // A store far larger than the game writes is moved aside before anything reads it; returns its
  // new name (empty when the store is within the bound).
  fs::path refuseIfOversized() {
    const std::uintmax_t bytes = detail::storeBytes(file_);
    if (bytes <= kMaxStoreBytes) return {};
    fs::path aside = detail::moveStoreAside(file_);
    log::error(str("prefs: ", log::path(file_), " holds ", bytes, " bytes, far more than the game writes (at most ",
                   kMaxStoreBytes, " are opened); moved it to ", log::path(aside), " and started a fresh store"));
    return aside;
  }

  // The game's values that can be read, within bounds, from a store refused for its size go into
  // the fresh store as one transaction.
  void recoverFrom(const fs::path& aside) {
    detail::Recovered r = detail::recoverValues(aside);
    for (auto& [key, value] : r.values) {
      unsaved_.insert(key);
      load(std::move(key), std::move(value));
    }
    if (r.stoppedBecause.empty())
      log::info(
          str("prefs: recovered ", r.values.size(), " values of the ", r.rowsRead, " rows in ", log::path(aside)));
    else
      log::error(str("prefs: recovered nothing from ", log::path(aside), ": ", r.stoppedBecause));
    if (db_ && !unsaved_.empty() && !saveUnsaved("recovered values")) writeFailed();
  }

  bool upsert(std::string_view key, const detail::PrefValue& value) {
    sqlite3_stmt* s = upsert_.stmt;
    sqlite3_reset(s);
    // A null pointer would bind SQL NULL: an empty key (or value) is bound as "".
    sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int(s, 3, *i);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
      sqlite3_bind_text(s, 3, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) lastFailure_ = outOfRoom(db_, sqlite3_extended_errcode(db_)) ? SQLITE_FULL : rc;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
  }

  // Writes every value whose write failed, as one transaction. True when they are all saved.
  bool saveUnsaved(const char* what = "values that had failed to save") {
    if (!exec(begin_.stmt, "begin writing the unsaved values")) return false;
    for (const std::string& key : unsaved_) {
      const detail::PrefValue* value = cached(key);
      if (value && !upsert(key, *value)) {
        if (!sqlite3_get_autocommit(db_)) exec(rollback_.stmt, "roll back the unsaved values");
        return false;
      }
    }
    if (!exec(commit_.stmt, "commit the unsaved values")) {
      if (!sqlite3_get_autocommit(db_)) exec(rollback_.stmt, "roll back the unsaved values");
      return false;
    }
    storageWritten();
    log::info(str("prefs: saved ", unsaved_.size(), " ", what));
    unsaved_.clear();
    return true;
  }

  // A write outside a batch failed. A full disk may only be full of our own log: checkpoint it
  // back to nothing and try again at once. What still fails waits for the next write.
  void writeFailed() {
    const bool full = (lastFailure_ & 0xFF) == SQLITE_FULL;
    if (full) {
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      if (saveUnsaved()) return;
    }
    if (noticeGiven_) return;
    noticeGiven_ = true;
    notice_ = full ? "Progress cannot be saved: the disk is full" : "Progress cannot be saved right now";
    log::error(str("prefs: ", notice_, " (", log::path(file_), "); will try again with the next change"));
  }

  bool exec(sqlite3_stmt* s, const char* what) {
    sqlite3_reset(s);
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
      lastFailure_ = outOfRoom(db_, sqlite3_extended_errcode(db_)) ? SQLITE_FULL : rc;
      log::error(str("prefs: could not ", what, ": ", sqlite3_errmsg(db_)));
    }
    sqlite3_reset(s);
    return ok;
  }

  // Marks damage for the codes that mean "this file is not a usable database"; once the file has
  // passed quick_check, plain SQL errors in our own statements mean a table that is not ours.
  bool check(int rc, const char* step, std::string* problem) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    int primary = rc & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
        (primary == SQLITE_ERROR && checked_))
      damaged_ = true;
    busy_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    ioFailed_ = primary == SQLITE_IOERR || primary == SQLITE_FULL;
    noRoom_ = outOfRoom(db_, rc);
    *problem = str(step, ": ", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return false;
  }

  bool prepare(const char* sql, Statement& st, std::string* problem) {
    return check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st.stmt, nullptr), sql, problem);
  }

  bool run(const char* sql, std::string* problem) {
    Statement st;
    if (!prepare(sql, st, problem)) return false;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
    }
    return check(rc, sql, problem);
  }

  // indexInMemory: the write-ahead log's index lives in this process's memory rather than in the
  // -shm file beside the store (exclusive locking: no other program reads the store meanwhile).
  bool open(std::string* problem, bool indexInMemory) {
    // NOFOLLOW: a link put in the store's place after the check is refused, never followed.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (!check(rc, "open", problem)) return false;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    if (indexInMemory && !run("PRAGMA locking_mode=EXCLUSIVE", problem)) return false;
    // Damage check first: quick_check answers "ok" or lists what is wrong.
    {
      Statement st;
      if (!prepare("PRAGMA quick_check", st, problem)) return false;
      rc = sqlite3_step(st.stmt);
      if (rc == SQLITE_ROW) {
        const char* answer = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, 0));
        if (!answer || std::string_view(answer) != "ok") {
          damaged_ = true;
          *problem = str("quick_check: ", answer ? answer : "no answer");
          return false;
        }
      } else if (!check(rc, "PRAGMA quick_check", problem)) {
        return false;
      }
      checked_ = true;
    }
    if (!onlyOurObjects(problem)) return false;
    {
      Statement st;
      if (!prepare("PRAGMA journal_mode=WAL", st, problem)) return false;
      rc = sqlite3_step(st.stmt);
      if (rc != SQLITE_ROW) return check(rc, "PRAGMA journal_mode=WAL", problem);
    }
    if (!run("PRAGMA synchronous=NORMAL", problem)) return false;
    if (!run(str("PRAGMA wal_autocheckpoint=", kCheckpointPages).c_str(), problem)) return false;
    if (!run(str("PRAGMA journal_size_limit=", kJournalLimit).c_str(), problem)) return false;
    // A log left large by an earlier run (a full disk) is emptied before this run writes; another
    // reader may keep it from that, which is no reason not to play.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (!run(kSchema, problem)) return false;
    if (!prepare(kUpsert, upsert_, problem) || !prepare("BEGIN IMMEDIATE", begin_, problem) ||
        !prepare("COMMIT", commit_, problem) || !prepare("ROLLBACK", rollback_, problem))
      return false;
    // Load the cache.
    loadedRows_ = 0;
    Statement st;
    if (!prepare("SELECT key, kind, value FROM prefs", st, problem)) return false;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
      std::string key = columnBytes(st.stmt, 0);
      std::string kind = columnBytes(st.stmt, 1);
      if (kind == "int") {
        // Only a whole number that fits 32 bits: SQLite would silently cut a wider one or read text as 0.
        const sqlite3_int64 v = sqlite3_column_int64(st.stmt, 2);
        if (sqlite3_column_type(st.stmt, 2) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
          log::error(
              str("prefs: ignoring \"", log::outside(key), "\" in ", log::path(file_), ": not a 32-bit integer"));
          continue;
        }
        load(std::move(key), detail::PrefValue(static_cast<int>(v)));
        ++loadedRows_;
      } else if (kind == "string") {
        load(std::move(key), detail::PrefValue(columnBytes(st.stmt, 2)));
        ++loadedRows_;
      } else {
        log::error(str("prefs: ignoring \"", log::outside(key), "\" in ", log::path(file_), ": unknown kind \"",
                       log::outside(kind), "\""));
      }
    }
    if (!check(rc, "reading the stored values", problem)) return false;
    sqlite3_busy_timeout(db_, static_cast<int>(std::min(busyWait_, kWriteBusyWait).count()));
    return true;
  }

  // Anything in the schema but our one table as the game defines it (a trigger, a view, another
  // table or index, a prefs table with another column or constraint) was put there by someone
  // else and may change what our statements do: the store is not ours.
  bool onlyOurObjects(std::string* problem) {
    Statement st;
    if (!prepare("SELECT type, name, sql FROM sqlite_schema", st, problem)) return false;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
      const std::string type = columnBytes(st.stmt, 0), name = columnBytes(st.stmt, 1);
      if (type == "table" && name == "prefs") {
        const std::string sql = columnBytes(st.stmt, 2);
        if (sql == kOurTable) continue;
        damaged_ = true;
        *problem = str("its prefs table is not the game's (\"", log::outside(sql), "\")");
        return false;
      }
      damaged_ = true;
      *problem = str("it holds a ", log::outside(type), " the game did not make (\"", log::outside(name), "\")");
      return false;
    }
    return check(rc, "reading the schema", problem);
  }

  static std::string columnBytes(sqlite3_stmt* s, int column) {
    const void* data = sqlite3_column_blob(s, column);
    int n = sqlite3_column_bytes(s, column);
    return data && n > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(n)) : std::string();
  }

  void close() {
    checked_ = false;
    for (Statement* st : {&upsert_, &begin_, &commit_, &rollback_}) {
      sqlite3_finalize(st->stmt);
      st->stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  fs::path file_;
  std::chrono::milliseconds busyWait_;
  sqlite3* db_ = nullptr;
  bool damaged_ = false;
  bool busy_ = false;     // the last failure was another program's lock
  bool ioFailed_ = false; // the last failure was reading or writing the disk
  bool noRoom_ = false;   // the last failure was a full disk (or a quota or file-size limit)
  int lastFailure_ = SQLITE_OK;  // the last failed write: SQLITE_FULL for any lack of room, else its code
  std::set<std::string, std::less<>> unsaved_;    // values whose write failed, written again later
  std::set<std::string, std::less<>> batchKeys_;  // keys set in the open batch
  std::string notice_;
  bool noticeGiven_ = false;
  bool checked_ = false;  // quick_check passed on the open database
  bool reopenLater_ = false;  // a new store that could not be made: tried again at each change
  int loadedRows_ = 0;        // values read by the last open
  bool batchOpen_ = false;
  Statement upsert_, begin_, commit_, rollback_;
};

}  // namespace

std::unique_ptr<PrefStore> openSqlitePrefs(const std::filesystem::path& file, std::chrono::milliseconds busyWait) {
  return std::make_unique<SqlitePrefs>(file, busyWait);
}

}  // namespace sky

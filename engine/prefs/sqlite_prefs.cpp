#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "engine/log/log.h"
#include "engine/prefs/cached_prefs.h"
#include "engine/prefs/storage_hook.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// One table; kind says which of the two value types the row holds. Keys and values are always
// bound as parameters.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::string timeStamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return str(buf, ".", ms / 100, (ms / 10) % 10, ms % 10);
}

class SqlitePrefs final : public detail::CachedPrefs {
 public:
  explicit SqlitePrefs(fs::path file) : file_(std::move(file)) {
    std::string problem;
    if (open(&problem)) return;
    close();
    clearCache();
    if (!damaged_) {
      log::error(str("prefs: cannot open ", file_.string(), " (", problem, "); keeping preferences in memory"));
      return;
    }
    fs::path aside = moveAside();
    log::error(str("prefs: ", file_.string(), " is damaged (", problem, "); moved it to ", aside.string(),
                   " and started a fresh store"));
    damaged_ = false;
    clearCache();
    if (!open(&problem)) {
      close();
      log::error(str("prefs: cannot open a fresh ", file_.string(), " (", problem, "); keeping preferences in memory"));
    }
  }

  ~SqlitePrefs() override {
    if (inBatch() && batchOpen_ && db_) {
      log::error(str("prefs: ", file_.string(), " closed inside a batch; committing it"));
      exec(commit_.stmt, "commit a batch");
    }
    close();
  }

 protected:
  void onSet(std::string_view key, const detail::PrefValue& value) override {
    // A batch whose transaction could not start writes nothing (all or none), as logged then.
    if (!db_ || (inBatch() && !batchOpen_)) return;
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
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      log::error(str("prefs: could not store \"", key, "\": ", sqlite3_errmsg(db_)));
      // Some errors roll the whole transaction back; the rest of such a batch is then not written.
      if (batchOpen_ && sqlite3_get_autocommit(db_)) batchOpen_ = false;
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE && sqlite3_get_autocommit(db_)) storageWritten();
  }

  void onBegin() override {
    if (db_) batchOpen_ = exec(begin_.stmt, "begin a batch; its values are kept in memory only");
  }

  void onCommit() override {
    if (!db_ || !batchOpen_) return;
    batchOpen_ = false;
    if (!exec(commit_.stmt, "commit a batch")) {
      // The values stay in memory; the transaction must not stay open.
      if (!sqlite3_get_autocommit(db_)) exec(rollback_.stmt, "roll back the batch");
    } else {
      storageWritten();
    }
  }

 private:
  bool exec(sqlite3_stmt* s, const char* what) {
    sqlite3_reset(s);
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) log::error(str("prefs: could not ", what, ": ", sqlite3_errmsg(db_)));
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

  bool open(std::string* problem) {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!check(rc, "open", problem)) return false;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 200);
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
    {
      Statement st;
      if (!prepare("PRAGMA journal_mode=WAL", st, problem)) return false;
      rc = sqlite3_step(st.stmt);
      if (rc != SQLITE_ROW) return check(rc, "PRAGMA journal_mode=WAL", problem);
    }
    if (!run("PRAGMA synchronous=NORMAL", problem)) return false;
    if (!run(kSchema, problem)) return false;
    if (!prepare(kUpsert, upsert_, problem) || !prepare("BEGIN IMMEDIATE", begin_, problem) ||
        !prepare("COMMIT", commit_, problem) || !prepare("ROLLBACK", rollback_, problem))
      return false;
    // Load the cache.
    Statement st;
    if (!prepare("SELECT key, kind, value FROM prefs", st, problem)) return false;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
      std::string key = columnBytes(st.stmt, 0);
      std::string kind = columnBytes(st.stmt, 1);
      if (kind == "int") {
        // Only a whole number that fits 32 bits: SQLite would silently cut a wider one or read text as 0.
        const sqlite3_int64 v = sqlite3_column_int64(st.stmt, 2);
        if (sqlite3_column_type(st.stmt, 2) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
          log::error(str("prefs: ignoring \"", key, "\" in ", file_.string(), ": not a 32-bit integer"));
          continue;
        }
        load(std::move(key), detail::PrefValue(static_cast<int>(v)));
      } else if (kind == "string") {
        load(std::move(key), detail::PrefValue(columnBytes(st.stmt, 2)));
      } else {
        log::error(str("prefs: ignoring \"", key, "\" in ", file_.string(), ": unknown kind \"", kind, "\""));
      }
    }
    return check(rc, "reading the stored values", problem);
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

  // Renames the file (and its -wal and -shm files) to "<name>.<time stamp>.damaged".
  fs::path moveAside() {
    std::string base = file_.string() + "." + timeStamp();
    fs::path aside = base + ".damaged";
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = str(base, "-", n, ".damaged");
    fs::rename(file_, aside, ec);
    if (ec) {
      log::error(str("prefs: cannot move ", file_.string(), " aside (", ec.message(), "); removing it"));
      fs::remove(file_, ec);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      fs::path side = file_.string() + suffix;
      if (!fs::exists(side, ec)) continue;
      fs::rename(side, aside.string() + suffix, ec);
      if (ec) fs::remove(side, ec);
    }
    return aside;
  }

  fs::path file_;
  sqlite3* db_ = nullptr;
  bool damaged_ = false;
  bool checked_ = false;  // quick_check passed on the open database
  bool batchOpen_ = false;
  Statement upsert_, begin_, commit_, rollback_;
};

}  // namespace

std::unique_ptr<PrefStore> openSqlitePrefs(const std::filesystem::path& file) {
  return std::make_unique<SqlitePrefs>(file);
}

}  // namespace sky

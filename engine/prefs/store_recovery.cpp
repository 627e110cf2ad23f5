#include "engine/prefs/store_recovery.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <set>

#include "engine/log/log.h"

namespace sky::detail {
namespace {

// SQLite calls the progress handler every kStepsPerCall steps of its machine; reading ends after
// kWorkCalls calls (a few tenths of a second), however the table is laid out.
constexpr int kStepsPerCall = 1000;
constexpr int kWorkCalls = 20000;
// Passes over the rows for the texts: each text too long to read costs one.
constexpr int kTextPasses = 8;

std::string bytes(sqlite3_stmt* s, int column) {
  const void* data = sqlite3_column_blob(s, column);
  const int n = sqlite3_column_bytes(s, column);
  return data && n > 0 ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(n)) : std::string();
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

struct Query {
  sqlite3_stmt* stmt = nullptr;
  ~Query() { sqlite3_finalize(stmt); }
};

}  // namespace

Recovered recoverValues(const std::filesystem::path& file) {
  Recovered out;
  Connection c;
  if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    out.stoppedBecause = str("it cannot be opened (", c.db ? sqlite3_errmsg(c.db) : "out of memory", ")");
    return out;
  }
  // Loading a key or value past this length fails before its bytes are read.
  sqlite3_limit(c.db, SQLITE_LIMIT_LENGTH, kRecoverValueBytes);
  int calls = 0;
  sqlite3_progress_handler(
      c.db, kStepsPerCall, [](void* n) { return ++*static_cast<int*>(n) > kWorkCalls ? 1 : 0; }, &calls);
  auto stop = [&](std::string why) {
    if (!out.stoppedBecause.empty()) return;
    const bool interrupted = (sqlite3_errcode(c.db) & 0xFF) == SQLITE_INTERRUPT;
    out.stoppedBecause = interrupted ? "reading it took more work than a start allows" : std::move(why);
  };

  // First the keys, kinds and whole numbers: typeof() reads nothing of a value, so a huge text
  // costs nothing here. A scan in key order never compares a key with a huge row.
  std::vector<std::string> rowKeys;       // every row looked at, in the table's order
  std::set<std::string> texts;            // keys of the texts still to read
  std::map<std::string, PrefValue> found;
  {
    Query q;
    if (sqlite3_prepare_v2(c.db,
                           "SELECT key, kind, typeof(value), CASE WHEN typeof(value) = 'integer' THEN value END"
                           " FROM prefs",
                           -1, &q.stmt, nullptr) != SQLITE_OK) {
      stop(str("its prefs table cannot be read (", sqlite3_errmsg(c.db), ")"));
      return out;
    }
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
      if (static_cast<int>(rowKeys.size()) == kRecoverRows) {
        stop(str("it holds more than ", kRecoverRows, " rows"));
        break;
      }
      std::string key = bytes(q.stmt, 0);
      rowKeys.push_back(key);
      if (key.size() > kRecoverKeyBytes) continue;
      const std::string kind = bytes(q.stmt, 1);
      const std::string type = bytes(q.stmt, 2);
      if (kind == "int" && type == "integer") {
        const sqlite3_int64 v = sqlite3_column_int64(q.stmt, 3);
        if (v >= INT32_MIN && v <= INT32_MAX) found.emplace(std::move(key), PrefValue(static_cast<int>(v)));
      } else if (kind == "string" && (type == "text" || type == "blob")) {
        texts.insert(std::move(key));
      }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) stop(str("reading its rows failed (", sqlite3_errmsg(c.db), ")"));
  }

  // Then the texts, over the same rows: a value is read only where the row is one of them. A text
  // past the bound fails its pass at that row, which is then left out and the pass run again.
  for (int pass = 0; pass < kTextPasses && !texts.empty(); ++pass) {
    Query q;
    if (sqlite3_exec(c.db, "CREATE TEMP TABLE IF NOT EXISTS wanted (key PRIMARY KEY); DELETE FROM wanted", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(c.db,
                           "SELECT key, CASE WHEN +key IN (SELECT key FROM temp.wanted) THEN value END FROM prefs"
                           " LIMIT ?1",
                           -1, &q.stmt, nullptr) != SQLITE_OK) {
      stop(str("its texts cannot be read (", sqlite3_errmsg(c.db), ")"));
      break;
    }
    {
      Query insert;
      sqlite3_prepare_v2(c.db, "INSERT INTO temp.wanted VALUES (?1)", -1, &insert.stmt, nullptr);
      for (const std::string& key : texts) {
        sqlite3_bind_text(insert.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_step(insert.stmt);
        sqlite3_reset(insert.stmt);
      }
    }
    sqlite3_bind_int(q.stmt, 1, static_cast<int>(rowKeys.size()));
    std::size_t row = 0;
    int rc;
    while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
      std::string key = bytes(q.stmt, 0);
      ++row;
      if (texts.erase(key)) found.emplace(std::move(key), PrefValue(bytes(q.stmt, 1)));
    }
    if (rc == SQLITE_DONE) break;
    if ((rc & 0xFF) != SQLITE_TOOBIG || row >= rowKeys.size()) {
      stop(str("reading its texts failed (", sqlite3_errmsg(c.db), ")"));
      break;
    }
    texts.erase(rowKeys[row]);  // the row the pass stopped at holds the text too long to read
  }
  if (!texts.empty()) stop(str("it holds more than ", kTextPasses, " texts too long to read"));
  out.rowsRead = static_cast<int>(rowKeys.size());
  // Only a table read through is taken: from part of one the game would start half-way between a
  // first run and the player's progress.
  if (out.stoppedBecause.empty())
    out.values.assign(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return out;
}

}  // namespace sky::detail

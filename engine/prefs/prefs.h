// prefs/ — the persistent preference store: a map from string keys to 32-bit integers or
// strings that survives restarts. The game's backend is SQLite in the player's
// data folder, every set committed before it returns; an in-memory backend serves tests.
// A damaged database is moved aside with an error line and a fresh one is used: the game never
// crashes on the store. Every call is made on the main thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class PrefKind { Int, String };

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  // True when the key holds a value of that kind: a value of the other kind reads as absent
  // everywhere, here as in the getters.
  virtual bool hasKey(std::string_view key, PrefKind kind) const = 0;
  // Missing, or stored as a string -> defaultValue.
  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  // Missing, or stored as an integer -> defaultValue.
  virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  // A set replaces the key's value and kind. Outside a batch it is committed before it returns;
  // when the write fails an error is logged and the new value is still what reads return.
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  // Nestable; the outermost commitBatch commits every set since the outermost beginBatch as one
  // transaction (all or none of them survive a crash).
  virtual void beginBatch() = 0;
  virtual void commitBatch() = 0;
  // Every key, sorted by byte value.
  virtual std::vector<std::string> keys() const = 0;
  // A line for the player, given once per run when progress cannot be saved (the store cannot
  // be opened, or writes keep failing); empty otherwise and after it was taken.
  virtual std::string takeNotice() { return {}; }
};

// beginBatch in the constructor, commitBatch in the destructor.
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store) : store_(store) { store_.beginBatch(); }
  ~PrefBatch() { store_.commitBatch(); }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;

 private:
  PrefStore& store_;
};

std::unique_ptr<PrefStore> openMemoryPrefs();

// Opens (creating if needed) the SQLite store at file; its folder must exist (ensureDataDir).
// WAL journal with synchronous=NORMAL: a committed set survives a crash of the process. The log
// is checkpointed often and cut back to a small size, so a nearly full disk still takes writes.
// The store and its -wal and -shm must be regular files in the folder: a link (never followed),
// a folder or a FIFO in their place is renamed aside (its name + "." + a time stamp +
// ".damaged") with an error line, and regular files beside it stay.
// A file that is not a database, is damaged or holds objects the game did not make (triggers,
// views, other tables or indexes, a prefs table defined otherwise) is renamed aside the same way
// (with its -wal and -shm files beside it), an error line is logged and a fresh store is used.
// A store (with its -wal) over 16 MB, far more than the game writes, is renamed aside before it
// is read; its values go into the fresh store when its table can be read through within bounds
// (a few thousand short rows; a value over 64 KB is skipped unread), otherwise none do.
// A zero-byte file is a fresh database. A store locked by another program is waited for
// (busyWait per try, a few tries). On a disk with no room for SQLite's index file the index is
// kept in memory: the saved values are read, takeNotice says the disk is full, and writes are
// kept until there is room. When no database can be opened at all, an error is logged,
// takeNotice tells the player, and this run plays from an empty store held in memory.
// A write that fails (disk full, busy) is logged, its value stays readable, and it is written
// again with the next write that succeeds (a full disk is checkpointed and retried at once).
std::unique_ptr<PrefStore> openSqlitePrefs(const std::filesystem::path& file,
                                           std::chrono::milliseconds busyWait = std::chrono::seconds(2));

// $XDG_DATA_HOME/skydisc when XDG_DATA_HOME is an absolute path, otherwise
// $HOME/.local/share/skydisc (the home folder from the password database when HOME is unset).
std::filesystem::path defaultDataDir();

// Creates the folder and its parents. Returns false and sets *message (when given) to a line
// that names the folder and the reason when it cannot be made, is not a folder or is not writable.
bool ensureDataDir(const std::filesystem::path& dir, std::string* message);

// The data folder's owner: an OS lock (flock) on "skydisc.lock" in the folder, held while this
// object lives. The OS drops it when the process ends in any way, so a killed game never locks
// the player out. acquire returns null and sets *message (naming the folder) when another
// process holds the folder or the lock file cannot be made.
class DataDirLock {
 public:
  static std::unique_ptr<DataDirLock> acquire(const std::filesystem::path& dir, std::string* message);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace sky

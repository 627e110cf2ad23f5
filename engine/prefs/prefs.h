// prefs/ — the persistent preference store: a map from string keys to 32-bit integers or
// strings that survives restarts. The game's backend is SQLite in the player's
// data folder, every set committed before it returns; an in-memory backend serves tests.
// A damaged database is moved aside with an error line and a fresh one is used: the game never
// crashes on the store. Every call is made on the main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual bool hasKey(std::string_view key) const = 0;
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
// WAL journal with synchronous=NORMAL: a committed set survives a crash of the process.
// A file that is not a database or is damaged is renamed aside (its name + "." + a time stamp +
// ".damaged", with its -wal and -shm files beside it), an error line is logged and a fresh store
// is used. A zero-byte file is a fresh database. When no database can be opened at all, an error
// is logged and the store keeps its values in memory for this run.
std::unique_ptr<PrefStore> openSqlitePrefs(const std::filesystem::path& file);

// $XDG_DATA_HOME/skydisc when XDG_DATA_HOME is an absolute path, otherwise
// $HOME/.local/share/skydisc (the home folder from the password database when HOME is unset).
std::filesystem::path defaultDataDir();

// Creates the folder and its parents. Returns false and sets *message (when given) to a line
// that names the folder and the reason when it cannot be made, is not a folder or is not writable.
bool ensureDataDir(const std::filesystem::path& dir, std::string* message);

}  // namespace sky

/*
 * Builds the data file's path on first read and keeps it; one mutex guards both the folder and the
 * path.
 */
#include "services/game_constants_pellmark.h"

#include <mutex>
#include <optional>

#include "engine/prefs/prefs.h"

namespace {

// Function-local statics are made on first use, so these calls work even during static
// initialisation.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::optional<std::filesystem::path>& folder() {
  static std::optional<std::filesystem::path> f;
  return f;
}
std::optional<std::string>& path() {
  static std::optional<std::string> p;
  return p;
}

}  // namespace

std::string GameConstants_Pellmark::LocalGameDataPath() {
  std::lock_guard g(lock());
  if (!path()) path() = (folder() ? *folder() : sky::defaultDataDir()).string() + "/GameData.dat";
  return *path();
}

void GameConstants_Pellmark::useDataFolder(std::filesystem::path f, bool force) {
  std::lock_guard g(lock());
  if (path() && !force) return;
  folder() = std::move(f);
  // Dropping the cached path makes the next read use the new folder.
  path().reset();
}

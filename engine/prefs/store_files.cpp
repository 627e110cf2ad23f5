/*
 * Clears the store's path for SQLite: entries are examined with lstat, so a link is judged as
 * itself and not as its target. The SqlitePrefs constructor needs this order: non-files are moved
 * away first, then sizes are summed, and an oversized or damaged store is moved together with its
 * log. Filesystem calls report through an error_code, so a failed rename or removal does not throw
 * and start-up goes on.
 */
#include "engine/prefs/store_files.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/log/log.h"

namespace sky::detail {
namespace {

namespace fs = std::filesystem;

std::string timeStamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // Splitting the milliseconds into digits keeps leading zeros: 45 gives 0, 4, 5, so ".045".
  return str(buf, ".", ms / 100, (ms / 10) % 10, ms % 10);
}

// "<entry>.<time stamp>.damaged", or with "-2", "-3" … before ".damaged" when that is taken.
fs::path asideName(const fs::path& entry) {
  const std::string base = entry.string() + "." + timeStamp();
  fs::path aside = base + ".damaged";
  std::error_code ec;
  // symlink_status counts a dangling link as taken; a status that cannot be read counts as free,
  // which ends the loop.
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = str(base, "-", n, ".damaged");
  return aside;
}

std::string describe(const fs::path& entry, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    return str("a link to \"", log::path(fs::read_symlink(entry, ec)), "\"");
  }
  if (S_ISDIR(st.st_mode)) return "a folder";
  return "not a regular file";
}

}  // namespace

void moveAsideWhatIsNotAFile(const fs::path& file) {
  for (const char* suffix : kStoreSuffixes) {
    const fs::path entry = file.string() + suffix;
    struct stat st{};
    if (lstat(entry.c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    // Described before the rename, while the link can still be read under this name.
    const std::string what = describe(entry, st);
    const fs::path aside = asideName(entry);
    std::error_code ec;
    fs::rename(entry, aside, ec);
    if (!ec) {
      log::error(str("prefs: ", log::path(entry), " is ", what,
                     ", not the game's file; moved it to ", log::path(aside)));
      continue;
    }
    // A link alone can go: what it leads to is untouched. Anything else stays, and the store
    // cannot open past it (this run plays from memory).
    if (S_ISLNK(st.st_mode) && fs::remove(entry, ec)) {
      log::error(str("prefs: ", log::path(entry), " is ", what,
                     ", not the game's file; removed the link (it could not be moved aside)"));
    } else {
      // For a link, ec now holds the removal's error; for anything else, still the rename's.
      log::error(str("prefs: ", log::path(entry), " is ", what,
                     ", not the game's file, and cannot be moved aside (", ec.message(), ")"));
    }
  }
}

fs::path moveStoreAside(const fs::path& file) {
  const fs::path aside = asideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    log::error(str("prefs: cannot move ", log::path(file), " aside (", ec.message(), "); removing it"));
    fs::remove(file, ec);
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = file.string() + suffix;
    if (!fs::exists(fs::symlink_status(side, ec))) continue;
    // SQLite looks for the log at the database's name plus "-wal", so the suffix follows
    // ".damaged" and recoverValues can still read values held only in the log.
    fs::rename(side, aside.string() + suffix, ec);
    if (ec) fs::remove(side, ec);
  }
  return aside;
}

std::uintmax_t storeBytes(const fs::path& file) {
  std::uintmax_t total = 0;
  // The -shm is left out because it only indexes the log. A total of 0 also covers an existing
  // empty file, which the constructor treats as new.
  for (const char* suffix : {"", "-wal"}) {
    struct stat st{};
    if (lstat((file.string() + suffix).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      total += static_cast<std::uintmax_t>(st.st_size);
  }
  return total;
}

}  // namespace sky::detail

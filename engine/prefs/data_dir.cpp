/*
 * Picks the data folder, checks that it can be written to, and holds it for one process with a
 * file lock. ensureDataDir has to succeed before acquire, because opening the lock file creates
 * the file but not its folder. Both fill the optional message on failure and clear it on success.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

namespace sky {

std::filesystem::path defaultDataDir() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "skydisc";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  // With no home folder from either source, the path falls under the working directory.
  fs::path base = (home && *home) ? fs::path(home) : fs::current_path();
  return base / ".local" / "share" / "skydisc";
}

bool ensureDataDir(const std::filesystem::path& dir, std::string* message) {
  namespace fs = std::filesystem;
  auto fail = [&](std::string_view reason) {
    if (message) *message = str("cannot use the data folder ", log::path(dir), ": ", reason);
    return false;
  };
  std::error_code ec;
  // Caught early so that a plain file in the way gets a clear reason instead of the system's error
  // text.
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return fail("it is not a folder");
  fs::create_directories(dir, ec);
  if (ec) return fail(ec.message());
  if (!fs::is_directory(dir, ec)) return fail("it is not a folder");
  // create_directories also succeeds on an existing folder with no write permission, so that is
  // tested here; adding files needs both write and search rights.
  if (access(dir.c_str(), W_OK | X_OK) != 0) return fail(std::error_code(errno, std::generic_category()).message());
  if (message) message->clear();
  return true;
}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dir, std::string* message) {
  const std::filesystem::path file = dir / "skydisc.lock";
  auto fail = [&](std::string_view reason) {
    if (message) *message = str("cannot use the data folder ", log::path(dir), ": ", reason);
    return nullptr;
  };
  // The file only carries the lock: it stays behind harmlessly, and a link there is refused.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail(str("cannot make its lock file (", std::error_code(errno, std::generic_category()).message(), ")"));
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // process to end.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return fail("another Skydisc is playing from it; close that one first");
    return fail(str("cannot lock it (", std::error_code(err, std::generic_category()).message(), ")"));
  }
  if (message) message->clear();
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

// Closing the descriptor releases the lock, so the object must outlive all use of the folder.
DataDirLock::~DataDirLock() { close(fd_); }

}  // namespace sky

/*
 * Writes the bytes to a temporary file in the target's own folder, then renames it over the
 * target. The order matters: the data is flushed before the rename, so the name does not come to
 * point at content still waiting to be written. A failed write, flush or rename removes the
 * temporary file.
 */
#include "engine/files/write_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/log/log.h"

namespace sky::files {
namespace {

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write may accept only part of the span: with 10 bytes given and 4 taken, the next turn sends
    // the last 6.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool replaceWhole(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* why) {
  auto fail = [&](const std::string& what, int err) {
    if (why) *why = str(what, " (", reason(err), ")");
    return false;
  };
  // mkostemp opens with O_CREAT | O_EXCL under a fresh random name: nothing already there is used.
  std::string temp = file.string() + ".tmp.XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(str("cannot make a temporary file beside ", log::path(file)), errno);
  const bool written = writeAll(fd, bytes);
  // Copied before close and unlink, which may overwrite errno. After a failed writeAll this copy
  // stands; after a full write the next one holds fsync's reason.
  int err = errno;
  const bool flushed = written && fsync(fd) == 0;
  if (written) err = errno;
  if (close(fd) != 0 && flushed) err = errno;
  if (!written || !flushed) {
    unlink(temp.c_str());
    return fail(str("cannot write ", log::path(temp)), err);
  }
  if (rename(temp.c_str(), file.c_str()) != 0) {
    err = errno;
    unlink(temp.c_str());
    return fail(str("cannot replace ", log::path(file)), err);
  }
  // The rename itself is only on the disk once the folder is flushed.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

}  // namespace sky::files

/*
 * Opens a path, checks the open descriptor rather than the name, then reads to the end of the file
 * or one byte past the bound. A refusal at either stage fills the error and leaves ok false; ok
 * turns true only after the last read.
 */
#include "engine/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/log/log.h"

namespace sky::files {
namespace {

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

FileRead readRegular(const std::filesystem::path& file, std::size_t maxBytes) {
  FileRead r;
  auto fail = [&](std::string why) {
    r.error = str(log::path(file), ": ", why);
    return r;
  };
  // Non-blocking only for the open itself: opening a FIFO for reading would wait for a writer.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    r.missing = err == ENOENT;
    return fail(r.missing ? "there is no such file" : str("cannot open it (", reason(err), ")"));
  }
  // Closes the descriptor on every return below, so the refusals need no cleanup of their own.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st{};
  if (fstat(fd, &st) != 0) return fail(str("cannot read it (", reason(errno), ")"));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(str("larger than ", maxBytes, " bytes"));
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Read up to one byte past the bound: a file that grew since fstat is still refused.
  r.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    // A full buffer does not prove the end, so it grows until read returns 0. With maxBytes 100
    // and 40 bytes at fstat it starts at 41; for a file that has grown it goes to 82, then 101,
    // and 101 bytes read means refusal.
    if (got == r.bytes.size()) {
      if (got > maxBytes) break;
      r.bytes.resize(std::min(maxBytes + 1, got * 2));
    }
    const ssize_t n = read(fd, r.bytes.data() + got, r.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(str("cannot read it (", reason(errno), ")"));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) {
    r.bytes.clear();
    return fail(str("larger than ", maxBytes, " bytes"));
  }
  r.bytes.resize(got);
  r.ok = true;
  return r;
}

}  // namespace sky::files

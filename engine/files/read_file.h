// The one way the game reads a file from disk: only a regular file is opened (a FIFO, a device or
// a folder in its place never blocks or floods the game), and never more than a bound is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sky::files {

struct FileRead {
  bool ok = false;
  bool missing = false;  // there is no file at all (callers may stay silent about that)
  std::string bytes;
  std::string error;     // why it was not read, naming the file
};

// Reads the whole file if it is a regular file (links are followed) of at most maxBytes.
FileRead readRegular(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace sky::files

// Internal: the store's files on disk (the database and its -wal and -shm beside it), checked and
// moved aside before SQLite sees them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace sky::detail {

// The file and the two SQLite keeps beside it.
inline constexpr const char* kStoreSuffixes[] = {"", "-wal", "-shm"};

// Each of the store's entries that exists but is not a regular file (a link, wherever it leads,
// a folder, a FIFO, a device) is moved aside with an error line: a link would carry the game's
// reads and writes out of the data folder, the rest keep any store from opening. Regular files
// are left where they are, so no saved value is moved with them.
void moveAsideWhatIsNotAFile(const std::filesystem::path& file);

// Renames the file (and its -wal and -shm) to "<name>.<time stamp>.damaged" (and that name plus
// the suffix), removing what cannot be renamed. Returns the new name of the file.
std::filesystem::path moveStoreAside(const std::filesystem::path& file);

// Bytes of the file and its -wal together (links are not followed; what is missing counts 0).
std::uintmax_t storeBytes(const std::filesystem::path& file);

}  // namespace sky::detail

// The one way the game replaces a file: the new bytes go to a temporary file beside it, made
// exclusively under a unique name (a link or file planted there is never followed or reused),
// flushed to the disk, renamed over the old file, and the folder flushed after the rename. A
// failed or killed write leaves the old file whole; two writers at once each replace it whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace sky::files {

// False, with *why naming the file and the reason, when the file could not be replaced.
bool replaceWhole(const std::filesystem::path& file, std::span<const uint8_t> bytes, std::string* why);

}  // namespace sky::files

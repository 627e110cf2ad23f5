// Addresses that name files instead of network resources: "file://PATH" and the packaged
// form "jar:file://<package>!/assets/NAME", which maps to NAME inside the assets folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::net {

bool isLocalAddress(std::string_view url);

// Whether p is root or lies below it (both absolute and normalised).
bool isWithin(const std::filesystem::path& root, const std::filesystem::path& p);

// Percent-decoding; a broken escape or an encoded NUL gives nothing.
std::optional<std::string> percentDecode(std::string_view text);

struct LocalRead {
  bool ok = false;
  bool refused = false;  // the address itself was not acceptable (as opposed to a missing file)
  std::vector<uint8_t> bytes;
  std::string error;
};

// Resolves and reads a local address. Packaged names that climb out of the assets folder
// (".." components, absolute names, links pointing outside) are refused, as are files
// larger than maxBytes and anything that is not a regular file.
LocalRead readLocalAddress(std::string_view url, const std::filesystem::path& assetsDir, std::size_t maxBytes);

}  // namespace sky::net

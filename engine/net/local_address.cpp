/*
 * Turns a local address into file bytes: the prefix picks the packaged or the plain route, the
 * path is percent-decoded, and the file is read under the byte limit. The refused flag separates
 * an address that was turned down from a read that failed. Packaged names are checked first as
 * text and then again once links are resolved.
 */
#include "engine/net/local_address.h"

#include <optional>
#include <system_error>

#include "engine/files/read_file.h"
#include "engine/log/log.h"

namespace sky::net {
namespace {

constexpr std::string_view kJar = "jar:file://";
constexpr std::string_view kFile = "file://";
constexpr std::string_view kAssets = "!/assets/";

// Gives -1 for a character that is not a hex digit, which percentDecode tests for.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

LocalRead fail(std::string error) {
  LocalRead r;
  r.error = std::move(error);
  return r;
}

LocalRead refuse(std::string error) {
  LocalRead r = fail(std::move(error));
  r.refused = true;
  return r;
}

LocalRead readFile(const std::filesystem::path& path, std::size_t maxBytes) {
  files::FileRead read = files::readRegular(path, maxBytes);
  if (!read.ok) return fail(std::move(read.error));
  LocalRead r;
  r.bytes.assign(read.bytes.begin(), read.bytes.end());
  r.ok = true;
  return r;
}

LocalRead readPackaged(std::string_view url, const std::filesystem::path& assetsDir, std::size_t maxBytes) {
  std::size_t at = url.find(kAssets, kJar.size());
  if (at == std::string_view::npos) return refuse(str("packaged address without \"!/assets/\": ", url));
  auto name = percentDecode(url.substr(at + kAssets.size()));
  if (!name || name->empty()) return refuse(str("bad packaged file name in ", url));
  std::filesystem::path rel(*name);
  // On Windows "/x" has no drive and so is not absolute, and a backslash separates folders, hence
  // the two extra tests.
  if (rel.is_absolute() || name->front() == '/' || name->find('\\') != std::string::npos) {
    return refuse(str("packaged file name must be relative: ", *name));
  }
  for (const auto& part : rel) {
    if (part == "..") return refuse(str("packaged file name may not leave the assets folder: ", *name));
  }
  // Links inside the assets folder may not point out of it either.
  std::error_code ec;
  // weakly_canonical accepts a path whose tail does not exist, so a missing file gets as far as
  // readFile and is reported as failed, not refused.
  auto root = std::filesystem::weakly_canonical(assetsDir, ec);
  if (ec) return fail(str("assets folder unavailable: ", assetsDir.string()));
  auto target = std::filesystem::weakly_canonical(root / rel, ec);
  if (ec || !isWithin(root, target)) return refuse(str("packaged file name may not leave the assets folder: ", *name));
  return readFile(target, maxBytes);
}

}  // namespace

// Compares whole components, because a text prefix test would place /data/assets2 inside
// /data/assets.
bool isWithin(const std::filesystem::path& root, const std::filesystem::path& p) {
  auto rootIt = root.begin();
  auto pIt = p.begin();
  for (; rootIt != root.end(); ++rootIt, ++pIt) {
    if (rootIt->empty()) continue;  // a trailing separator
    if (pIt == p.end() || *rootIt != *pIt) return false;
  }
  return true;
}

std::optional<std::string> percentDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both digits must be present: "%4" stops here (0 + 2 >= 2), while "%41" goes on to 4 * 16 +
      // 1 = 65, 'A'.
      if (i + 2 >= in.size()) return std::nullopt;
      int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Tested after decoding, so a raw NUL is rejected as well as "%00"; file calls that take C
    // strings would end the name there.
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

bool isLocalAddress(std::string_view url) { return url.starts_with(kJar) || url.starts_with(kFile); }

LocalRead readLocalAddress(std::string_view url, const std::filesystem::path& assetsDir, std::size_t maxBytes) {
  if (url.starts_with(kJar)) return readPackaged(url, assetsDir, maxBytes);
  if (url.starts_with(kFile)) {
    auto path = percentDecode(url.substr(kFile.size()));
    if (!path || path->empty()) return refuse(str("bad file address: ", url));
    return readFile(*path, maxBytes);
  }
  return refuse(str("not a local address: ", url));
}

}  // namespace sky::net

/*
 * Finds the data folder by building an ordered list, from a chosen folder or the executable's
 * place, and taking the first entry that holds the required files, or else an error text naming
 * what was tried.
 */
#include "app/asset_paths.h"

#include <system_error>

namespace sky {

namespace fs = std::filesystem;

std::vector<fs::path> assetCandidates(const fs::path& chosen, const fs::path& exeDir) {
  if (!chosen.empty()) return {chosen};  // a chosen folder is never silently replaced by another
  if (exeDir.empty()) return {};
  return {exeDir / "assets", (exeDir / ".." / "share" / "skydisc" / "assets").lexically_normal()};
}

bool holdsAssets(const fs::path& dir) {
  for (const char* name : kRequiredAssets) {
    std::error_code ec;
    // With an error code passed in, a missing or unreadable path counts as false instead of
    // throwing, so the search moves on.
    if (!fs::is_regular_file(dir / name, ec)) return false;
  }
  return true;
}

AssetLookup findAssets(const std::vector<fs::path>& candidates) {
  for (const fs::path& dir : candidates)
    if (holdsAssets(dir)) return {dir, {}};
  std::string needs, tried;
  for (const char* name : kRequiredAssets) needs += std::string(needs.empty() ? "" : " and ") + name;
  for (const fs::path& dir : candidates) tried += (tried.empty() ? "" : ", ") + dir.string();
  if (tried.empty()) tried = "nowhere (the executable's folder is unknown)";
  return {{}, "cannot find the game's assets (a folder holding " + needs + "); looked in " + tried +
                  " (choose one with --assets-dir DIR)"};
}

fs::path executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the empty result makes assetCandidates return no folders unless
  // one was chosen.
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace sky

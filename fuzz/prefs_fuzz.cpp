// The preference store opened on a file of arbitrary bytes: it opens (moving a damaged file aside),
// keeps working, and a value set can be read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::log::setEcho(false);
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("skydisc-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.db";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = sky::openSqlitePrefs(file);
  store->setInt("GAMECASH", 42);
  if (store->getInt("GAMECASH") != 42) std::abort();
  (void)store->keys();
  return 0;
}

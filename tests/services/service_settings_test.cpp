#include "services/service_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;

// A FIFO or a folder where the settings file belongs hung the start before the first frame; a
// deep document is refused before it parses.
TEST(ServiceSettings, WhatIsNotASmallRegularDocumentKeepsTheDefaultsWithoutWaiting) {
  const fs::path dir = fs::temp_directory_path() / ("skydisc_settings_fifo_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / services::kSettingsFileName;
  auto expectDefaults = [&](const char* what, const char* logged) {
    sky::log::Capture cap;
    EXPECT_EQ(services::loadServiceSettings(dir).probeUrl, services::kDefaultProbeUrl) << what;
    EXPECT_EQ(cap.errorCount(), 1) << what;
    EXPECT_TRUE(cap.contains(logged)) << what;
    fs::remove_all(file);
  };
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  expectDefaults("a FIFO", "not a regular file");
  fs::create_directory(file);
  expectDefaults("a folder", "not a regular file");
  std::ofstream(file) << std::string(30000, '[') << std::string(30000, ']');
  expectDefaults("nested 30,000 deep", "not a JSON object");
  std::ofstream(file) << "{\"probeUrl\": \"" << std::string(70000, 'x') << "\"}";
  expectDefaults("over 64 KB", "larger than");
  fs::remove_all(dir);
}

}  // namespace

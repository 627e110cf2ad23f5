#include "services/service_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;

// A FIFO or a folder where the settings file belongs hung the start before the first frame; a
// deep document is refused before it parses, and named as too deep rather than as no object.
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
  expectDefaults("nested 30,000 deep", "nests deeper than 64 levels");
  std::ofstream(file) << "{\"probeUrl\": \"" << std::string(70000, 'x') << "\"}";
  expectDefaults("over 64 KB", "larger than");
  fs::remove_all(dir);
}

// An address is only taken when a request could reach it: a host that is there and well formed,
// a port from 1 to 65535, nothing but printable ASCII. The others failed only once the game asked.
TEST(ServiceSettings, AddressesAreCheckedUpToTheirPort) {
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {
      {"http://127.0.0.1:8080/time.php", true}, {"https://example.org", true},
      {"http://[::1]:8080/", true},             {"http://[::1]/x", true},
      {"http://user@example.org/", true},       {"http://a.b-c_d/?q=1#f", true},
      {"http://h:65535/", true},                {"http://[::1", false},
      {"http://[::1]x/", false},                {"http://[]/", false},
      {"http://[g::1]/", false},                {"http://h:0/", false},
      {"http://h:99999/", false},               {"http://h:/", false},
      {"http://h:8x/", false},                  {"http://:80/", false},
      {"http://\xff/", false},                  {"http://h/\xff", false},
      {"http://h/a\nb", false},                 {"http://a b/", false},
      {"http://h?x", true},                     {"http:///x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(services::isServiceAddress(c.url), c.accepted) << sky::log::outside(c.url);
}

// The flag's value reaches the log escaped and cut: a newline in it cannot start a line of its own.
TEST(ServiceSettings, ARefusedFlagValueIsLoggedEscapedAndCut) {
  sky::log::Capture cap;
  services::ServicesOptions o;
  EXPECT_FALSE(services::applyServicesFlag(o, "--time-url", "http://a\nerror: forged"));
  EXPECT_FALSE(services::applyServicesFlag(o, "--probe-url", "http://" + std::string(100000, 'x') + ":0/"));
  EXPECT_FALSE(services::applyServicesFlag(o, "--serve-local", "8\n0"));
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.text.find('\n'), std::string::npos) << l.text;
    EXPECT_LT(l.text.size(), 400u);
  }
  EXPECT_TRUE(cap.contains("http://a\\nerror: forged"));
}

}  // namespace

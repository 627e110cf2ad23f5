/*
 * Checks how advert settings are read from a JSON text, a file and command-line flags. The rule
 * tested throughout is that refused input leaves the earlier value standing and logs one error.
 * Each test therefore starts from known settings, feeds input through parseSettings, loadSettings
 * or applyFlag, and compares both the resulting fields and the error count of a log capture.
 */
#include "adnet/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"

namespace {

TEST(AdnetSettings, DocumentKeysOverrideTheBase) {
  sky::log::Capture cap;
  auto s = adnet::parseSettings(R"({"fill":0.25,"latencyMs":40,"reward":"close","showMs":900,"seed":9})", {});
  EXPECT_DOUBLE_EQ(s.fill, 0.25);
  EXPECT_EQ(s.latencyMs, 40);
  EXPECT_EQ(s.reward, adnet::RewardPolicy::Close);
  EXPECT_EQ(s.showMs, 900);
  EXPECT_EQ(s.seed, 9u);
  EXPECT_EQ(cap.errorCount(), 0);
}

// The base holds 0.75 and 12, so a document such as {"fill":1.5} must come back with fill still
// 0.75. An unknown key counts as an error too, whereas an empty object is valid and logs nothing.
TEST(AdnetSettings, BadValuesKeepTheBaseAndAreLogged) {
  adnet::Settings base;
  base.fill = 0.75;
  base.latencyMs = 12;
  struct Case {
    const char* doc;
    int errors;
  } cases[] = {
      {R"({"fill":1.5})", 1},       {R"({"fill":"half"})", 1},     {R"({"latencyMs":-1})", 1},
      {R"({"latencyMs":2.5})", 1},  {R"({"latencyMs":600001})", 1}, {R"({"reward":"maybe"})", 1},
      {R"({"seed":-3})", 1},        {R"({"colour":"red"})", 1},     {"not json", 1},
      {"[1,2]", 1},                 {"", 1},                        {R"({})", 0},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps the errors of earlier documents out of its count.
    sky::log::Capture cap;
    auto s = adnet::parseSettings(c.doc, base);
    EXPECT_DOUBLE_EQ(s.fill, 0.75) << c.doc;
    EXPECT_EQ(s.latencyMs, 12) << c.doc;
    EXPECT_EQ(s.reward, adnet::RewardPolicy::Watch) << c.doc;
    EXPECT_EQ(cap.errorCount(), c.errors) << c.doc;
  }
}

// The whole value must parse: "0.4x", " 0.4" and "+0.4" are refused, yet "4e-1" passes as a fill.
// Latency takes plain integers, so "1e3" fails there, and reward names are case-sensitive.
TEST(AdnetSettings, Flags) {
  struct Case {
    const char* flag;
    const char* value;
    bool accepted;
  } cases[] = {
      {"--ad-fill", "0", true},          {"--ad-fill", "1", true},          {"--ad-fill", "0.4", true},
      {"--ad-fill", "1.01", false},      {"--ad-fill", "-0.1", false},      {"--ad-fill", "0.4x", false},
      {"--ad-fill", "nan", false},       {"--ad-fill", "", false},          {"--ad-fill", " 0.4", false},
      {"--ad-fill", "+0.4", false},      {"--ad-fill", "4e-1", true},       {"--ad-latency-ms", "250", true},
      {"--ad-latency-ms", "-5", false},  {"--ad-latency-ms", "1e3", false}, {"--ad-reward", "watch", true},
      {"--ad-reward", "close", true},    {"--ad-reward", "Close", false},   {"--ad-volume", "3", false},
  };
  for (const auto& c : cases) {
    adnet::Settings s;
    sky::log::Capture cap;
    EXPECT_EQ(adnet::applyFlag(s, c.flag, c.value), c.accepted) << c.flag << " " << c.value;
    EXPECT_EQ(cap.errorCount(), c.accepted ? 0 : 1) << c.flag << " " << c.value;
  }
  // Flags build up on one Settings object; the refused 7 must leave the earlier 0.4 in place.
  adnet::Settings s;
  adnet::applyFlag(s, "--ad-fill", "0.4");
  adnet::applyFlag(s, "--ad-latency-ms", "250");
  adnet::applyFlag(s, "--ad-reward", "close");
  adnet::applyFlag(s, "--ad-fill", "7");  // ignored
  EXPECT_DOUBLE_EQ(s.fill, 0.4);
  EXPECT_EQ(s.latencyMs, 250);
  EXPECT_EQ(s.reward, adnet::RewardPolicy::Close);
}

TEST(AdnetSettings, AFifoOrADeepDocumentKeepsTheBase) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  const auto dir = std::filesystem::temp_directory_path() / ("skydisc_adnet_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // a loader that opened it that way would hang the test.
  ASSERT_EQ(mkfifo((dir / "adnet.json").c_str(), 0600), 0);
  adnet::Settings base;
  base.fill = 0.25;
  sky::log::Capture cap;
  EXPECT_EQ(adnet::loadSettings(dir / "adnet.json", base).fill, 0.25);  // returns at once
  EXPECT_TRUE(cap.contains("not a regular file"));
  // With 100000 nested arrays, a parser that recursed without a limit could exhaust the stack.
  EXPECT_EQ(adnet::parseSettings(std::string(100000, '[') + std::string(100000, ']'), base).fill, 0.25);
  EXPECT_TRUE(cap.contains("nests deeper than 64 levels"));  // not "not a JSON object"
  EXPECT_EQ(cap.errorCount(), 2);
  std::filesystem::remove_all(dir);
}

TEST(AdnetSettings, PackagedFileIsValid) {
  sky::log::Capture cap;
  adnet::Settings base;
  // A recognisable seed shows below that a missing file hands back the base.
  base.seed = 12345;
  auto s = adnet::loadSettings(std::string(SKY_SOURCE_DIR) + "/assets/adnet.json", base);
  EXPECT_EQ(cap.errorCount(), 0);
  EXPECT_GE(s.fill, 0.0);

  auto missing = adnet::loadSettings("/nonexistent/adnet.json", base);
  EXPECT_EQ(missing.seed, 12345u);
  // The capture spans both loads: the packaged file added no error, so this one comes from the
  // missing path.
  EXPECT_EQ(cap.errorCount(), 1);
}

}  // namespace

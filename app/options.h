// The command line of skydisc.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct Options {
  bool help = false;
  bool version = false;

  // Run modes.
  bool headless = false;      // no window: step frames or play matches with the bot
  int frames = -1;            // headless: frames to step; window: frames before a screenshot or exit
  bool autoplay = false;      // the bot plays (headless simulator, or a demo in the window)
  int matches = 1;            // matches the bot plays
  bool matchesSet = false;    // --matches was given (the window's demo then ends after them)
  std::optional<uint64_t> seed;
  std::string skill = "careful";  // random | careful
  double aimError = 12;           // careful bot: pixels (of the 1080-wide canvas) its drag may miss by
  int penaltyEvery = 4;           // the bot plays a penalty game every K matches (0: never)
  std::string screenshot;         // write a PNG of the last frame and exit
  std::string tour;               // walk every screen from a fresh install, one PNG each in this folder
  int benchFrames = 0;            // measure frame times over N frames and exit
  int width = 540, height = 960;
  bool fullscreen = false;
  int msaa = 4;  // samples of the multisample anti-aliasing (0: off)

  // Storage.
  std::string dataDir;  // default: $XDG_DATA_HOME/skydisc
  std::filesystem::path assetsDir;  // empty: look beside the executable, then in its prefix's share/skydisc

  // Services.
  std::string services = "default";  // default | local | offline
  int serveLocalPort = -1;           // --serve-local PORT: only serve the local time service
  std::string webRoot;               // with --serve-local: also serve the browser build from here
  std::string probeUrl, timeUrl;     // override the settings file
  std::optional<double> adFill;      // 0..1
  std::optional<int> adLatencyMs;
  std::string adReward;              // watch | close
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// The arguments after the program's name. A value option always takes a value of its own:
// "--screenshot --headless" is a missing value, never a file named "--headless"; "--opt=value"
// works as well as "--opt value", and the last of a repeated option counts.

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();

}  // namespace sky

// Crash safety: the headless simulator plays on one data folder and is killed with SIGKILL at
// random moments (a seeded generator picks the delays, seeds and bot skills). After every kill the
// folder must hold a store that opens undamaged, only values the game writes, whole multi-key
// steps (never half a match decision) and a local data file that is whole or replaced by the next
// start; no completed match may be lost. SKY_CRASH_SEED and SKY_CRASH_KILLS change the run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "tests/soak/store_check.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace reliability;

// Enough that nearly every run is still playing when its kill comes (kills land within 300 ms).
constexpr int kMatchesPerRun = 16;

uint64_t envNumber(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

struct ChildRun {
  bool killed = false;  // still running when the kill came
  int exitCode = -1;    // when it ended by itself
  int wonLines = 0;     // won matches the trace reported in full
  std::string err;      // what it logged
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts the game with stdout and stderr in files; kills it after `delay` unless it is done by
// then (no delay: waits for its end).
ChildRun runAndKill(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
               std::optional<std::chrono::milliseconds> delay) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
    return run;
  }
  int status = 0;
  if (delay) std::this_thread::sleep_for(*delay);
  if (!delay) {
    waitpid(pid, &status, 0);
  } else if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    run.killed = true;
  }
  if (!run.killed) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Whole lines only: a line cut by the kill is not reported.
  std::istringstream trace(slurp(out));
  std::string line;
  while (std::getline(trace, line) && !trace.eof()) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.contains("match") && !j.contains("penalty") && j.value("won", false)) ++run.wonLines;
  }
  run.err = slurp(err);
  return run;
}

// Error lines about the store or the local data file in a run's log.
std::vector<std::string> storageErrors(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("error: ", 0) == 0 && (line.find("prefs") != std::string::npos || line.find("local data") != std::string::npos))
      out.push_back(line);
  return out;
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "skydisc-crash-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(CrashSafety, KilledAtRandomMomentsTheDataFolderStaysWhole) {
  const uint64_t testSeed = envNumber("SKY_CRASH_SEED", 20240608);
  const int kills = static_cast<int>(envNumber("SKY_CRASH_KILLS", 60));
  std::mt19937_64 rng(testSeed);
  TempDir temp;
  const fs::path data = temp.path / "data";
  const fs::path out = temp.path / "run.out", err = temp.path / "run.err";

  auto args = [&](uint64_t seed, const char* skill, int matches) {
    return std::vector<std::string>{SKYDISC_BIN, "--headless", "--autoplay", "--matches", std::to_string(matches),
                                    "--seed", std::to_string(seed), "--skill", skill, "--data-dir", data.string()};
  };

  // The kills must meet real play: they reach up to about three matches into a run, however fast
  // this build plays one (a sanitized build on a busy machine plays several times slower).
  int reachMs = 300;
  {
    TempDir scratch;
    const auto t0 = std::chrono::steady_clock::now();
    const ChildRun one = runAndKill({SKYDISC_BIN, "--headless", "--autoplay", "--matches", "1", "--seed", "1",
                                     "--data-dir", (scratch.path / "data").string()},
                                    scratch.path / "run.out", scratch.path / "run.err", std::nullopt);
    ASSERT_EQ(one.exitCode, 0) << one.err.substr(0, 2000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    reachMs = std::max(reachMs, static_cast<int>(3 * ms));
  }

  long long wins = 0;
  bool dataFileWritten = false, refusedBefore = false;
  int refusedFiles = 0, liveKills = 0, killsWithProgress = 0, pendingAdvances = 0;
  for (int attempt = 1; liveKills < kills && attempt <= 2 * kills; ++attempt) {
    const uint64_t seed = rng() % 1000000;
    const char* skill = rng() % 2 ? "careful" : "random";
    const auto delay = std::chrono::milliseconds(5 + rng() % (reachMs - 4));
    const ChildRun run = runAndKill(args(seed, skill, kMatchesPerRun), out, err, delay);
    SCOPED_TRACE(::testing::Message() << "run " << attempt << " of SKY_CRASH_SEED=" << testSeed << ": --seed " << seed
                                      << " --skill " << skill << ", killed after " << delay.count() << " ms");
    if (run.killed) {
      ++liveKills;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    }

    Values values;
    const std::vector<std::string> problems = checkFolder(data, &values);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // Every completed match the trace reported is in the store, and at most the one being
    // decided at the kill beyond them.
    const long long now = matchesWon(values).value_or(0);
    EXPECT_GE(now, wins + run.wonLines);
    EXPECT_LE(now, wins + run.wonLines + (run.killed ? 1 : 0));
    if (now > wins) ++killsWithProgress;
    wins = now;
    if (intOr(values, "TOURNAMENT_GAMES", 0) == 4) ++pendingAdvances;

    // The local data file: once written it never goes missing; a refused one must be replaced by
    // the next start, which says so in its log.
    const std::vector<std::string> storage = storageErrors(run.err);
    EXPECT_TRUE(storage.empty() || refusedBefore) << ::testing::PrintToString(storage);
    std::string why;
    const DataFile state = dataFileState(data, &why);
    if (state == DataFile::Missing) {
      EXPECT_FALSE(dataFileWritten) << "GameData.dat vanished";
    }
    if (state == DataFile::Refused) {
      ++refusedFiles;
      std::printf("GameData.dat refused after run %d: %s\n", attempt, why.c_str());
    }
    dataFileWritten = dataFileWritten || state != DataFile::Missing;
    refusedBefore = state == DataFile::Refused;
  }
  EXPECT_GE(liveKills, kills) << "most runs ended before their kill";

  // One more start, played to its end, leaves a whole folder.
  const ChildRun last = runAndKill(args(7, "careful", 1), out, err, std::nullopt);
  ASSERT_EQ(last.exitCode, 0) << last.err.substr(0, 2000);
  Values values;
  const std::vector<std::string> finalProblems = checkFolder(data, &values);
  EXPECT_TRUE(finalProblems.empty()) << ::testing::PrintToString(finalProblems);
  EXPECT_EQ(dataFileState(data), DataFile::Whole);
  // A refused data file is reported once, by the start that replaced it.
  const std::vector<std::string> storage = storageErrors(last.err);
  EXPECT_TRUE(storage.empty() || refusedBefore) << ::testing::PrintToString(storage);
  EXPECT_EQ(matchesWon(values).value_or(0), wins + last.wonLines);

  // The game's own store reads the same values and finds nothing wrong.
  {
    sky::log::Capture cap;
    auto prefs = sky::openSqlitePrefs(data / "prefs.db");
    EXPECT_EQ(cap.errorCount(), 0);
    std::vector<std::string> keys;
    for (const auto& [k, v] : values) keys.push_back(k);
    EXPECT_EQ(prefs->keys(), keys);
    for (const auto& [k, v] : values) {
      if (v.isInt) EXPECT_EQ(prefs->getInt(k, -12345), v.number) << k;
      else EXPECT_EQ(prefs->getString(k, "\x01"), v.text) << k;
    }
  }
  // The kills met real play, not only start-ups.
  EXPECT_GT(wins, 0);
  EXPECT_GT(killsWithProgress, 0);
  std::printf("%d kills, %lld matches won in all, %d runs that won before the kill, %d with a league advance pending, "
              "%d refused data files\n",
              liveKills, wins, killsWithProgress, pendingAdvances, refusedFiles);
}

}  // namespace

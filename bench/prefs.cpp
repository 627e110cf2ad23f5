// One committed preference write on our SQLite store (WAL, synchronous=NORMAL) against the way
// many engines keep preferences: the whole key=value file rewritten and fsynced on every change
// (write a temp file, fsync, rename). Both hold the same ~40 keys of the game.
//
// The files go to $SKY_BENCH_DIR, else the system temp folder; put them on a real disk (a tmpfs
// makes fsync free and the comparison meaningless). Compare the two medians:
//   bench_prefs --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
  const char* env = getenv("SKY_BENCH_DIR");
  fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
  std::string pattern = (base / "skyprefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The game's keys with their first-run values: 40 entries.
std::vector<std::pair<std::string, std::string>> gameKeys() {
  std::vector<std::pair<std::string, std::string>> keys = {
      {"levelscompleted", "1"}, {"PENALITYSHOTSDONE", "1"}, {"CURRENT_TOURNAMENT", "1"}, {"TOURNAMENT_GAMES", "0"},
      {"AI_DRESS", "0"},        {"SELECTEDCHARACTER", "1"}, {"GAMECASH", "0"},           {"CHARACTERS_PERCENTAGE", "0"},
      {"CURRENT_TOUR_CHAR", "1"}, {"SHOT_POWER", "1"},      {"SOUNDSTATUS", "1"},        {"VIBRATESTATUS", "1"},
      {"FirstRun", "0"},        {"Bought0Items", "1"},      {"SelectedDisc", "0"},       {"Currency", "2130706432"},
      {"Level", "1"},           {"RewaredVideoFinished", "0"},
  };
  for (const char* kind : {"Shirt", "Trouser", "Cap", "Gloves", "Shoes"}) {
    keys.push_back({std::string("Selected") + kind, "0"});
    keys.push_back({std::string("Got") + kind, "0"});
    keys.push_back({std::string("Bought1") + kind, "0"});
    keys.push_back({std::string("Bought2") + kind, "0"});
  }
  keys.push_back({"Bought1Items", "0"});
  keys.push_back({"CHARACTERSUNLOCKED", "AQE" + std::string(159, 'A') + "=="});
  return keys;  // 18 + 20 + 2 = 40
}

void BM_PrefsCommittedSet(benchmark::State& state) {
  fs::path dir = benchDir();
  auto store = sky::openSqlitePrefs(dir / "prefs.db");
  auto keys = gameKeys();
  for (const auto& [k, v] : keys) {
    if (k == "CHARACTERSUNLOCKED") store->setString(k, v);
    else store->setInt(k, std::stoi(v));
  }
  int counter = 0;
  for (auto _ : state) {
    store->setInt(keys[static_cast<std::size_t>(counter) % 38].first, counter);
    ++counter;
  }
  store.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsCommittedSet)->Unit(benchmark::kMicrosecond);

void BM_PrefsFileRewriteFsync(benchmark::State& state) {
  fs::path dir = benchDir();
  fs::path file = dir / "prefs.txt";
  fs::path temp = dir / "prefs.txt.tmp";
  auto list = gameKeys();
  std::map<std::string, std::string> values(list.begin(), list.end());
  int counter = 0;
  bool ok = true;
  for (auto _ : state) {
    values[list[static_cast<std::size_t>(counter) % 38].first] = std::to_string(counter);
    ++counter;
    std::string text;
    for (const auto& [k, v] : values) text += k + "=" + v + "\n";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok = ok && fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(temp.c_str(), file.c_str()) == 0;
  }
  if (!ok) state.SkipWithError("file rewrite failed");
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsFileRewriteFsync)->Unit(benchmark::kMicrosecond);

}  // namespace

// balance_report: plays every layout entry with each player over many seeds and writes
// docs/balance.csv, docs/balance_leagues.csv and docs/balance.svg (the plot shown in the README),
// then a summary per league and player. The default 1000 seeds hold each league's share of points
// to about one point either side (95 %).
//
//   balance_report [--seeds N] [--first-seed S] [--jobs J] [--entries A-B] [--bot P,P,...|all]
//                  [--assets DIR] [--out DIR]
//     players: careful (+-12 px), aim60, aim100 (the default three), random.
//   balance_report --play ENTRY:PLAYER:SEED [--assets DIR]
//     plays that one play in this process, with the game's log and the simulator's lines shown.
//   balance_report --keepers yes [--seeds N] [--bot ...] [--jobs J] [--assets DIR]
//     each goalkeeper zone's penalty game from the menu, won or lost, and what a minute of it pays.
//   balance_report --career PLAYER:SEED:MATCHES [--assets DIR]
//     a whole career from a fresh install, with a penalty game after every four matches.
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "content/levels.h"
#include "autoplay/simulator.h"
#include "engine/log/log.h"
#include "tools/balance/balance.h"
#include "tools/balance/career.h"

namespace {

bool number(const std::string& text, long long lo, long long hi, long long& out) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used != text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

bool write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f << text;
  return static_cast<bool>(f.flush());
}

int usage(const std::string& problem) {
  std::cerr << "balance_report: " << problem << "\n"
            << "usage: balance_report [--seeds N] [--first-seed S] [--jobs J] [--entries A-B] "
               "[--bot careful,aim60,aim100,random|all] [--assets DIR] [--out DIR]\n"
            << "       balance_report --play ENTRY:PLAYER:SEED [--assets DIR]\n"
            << "       balance_report --keepers yes [--seeds N] [--bot P,...] [--jobs J] [--assets DIR]\n"
            << "       balance_report --career PLAYER:SEED:MATCHES [--assets DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long long seeds = 1000, firstSeed = 1, jobs = 4, first = 0, last = kLeagues * balance::kEntriesPerLeague - 1;
  std::filesystem::path assets = SKY_ASSETS_DIR, out = std::filesystem::path(SKY_SOURCE_DIR) / "docs";
  std::string play, career;  // ENTRY:PLAYER:SEED, PLAYER:SEED:MATCHES
  bool keepers = false;
  std::vector<size_t> players = balance::kCurvePlayers;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage(a + " needs a value");
    const std::string v = argv[++i];
    if (a == "--seeds") {
      if (!number(v, 1, 100000, seeds)) return usage("--seeds takes 1 to 100000");
    } else if (a == "--first-seed") {
      if (!number(v, 0, 1LL << 62, firstSeed)) return usage("--first-seed takes a number");
    } else if (a == "--jobs") {
      if (!number(v, 1, 64, jobs)) return usage("--jobs takes 1 to 64");
    } else if (a == "--entries") {
      const size_t dash = v.find('-');
      if (dash == std::string::npos || !number(v.substr(0, dash), 0, 4095, first) ||
          !number(v.substr(dash + 1), first, 4095, last))
        return usage("--entries takes A-B, 0 <= A <= B");
    } else if (a == "--assets") {
      assets = v;
    } else if (a == "--out") {
      out = v;
    } else if (a == "--bot") {
      players.clear();
      for (size_t i = 0; i < balance::kPlayers.size(); ++i)
        if (v == "all") players.push_back(i);
      for (size_t from = 0; v != "all" && from <= v.size();) {
        const size_t comma = std::min(v.find(',', from), v.size());
        size_t one = 0;
        if (!balance::parsePlayer(v.substr(from, comma - from), one))
          return usage("--bot takes players from careful, aim60, aim100 and random, with commas, or all");
        players.push_back(one);
        from = comma + 1;
      }
    } else if (a == "--play") {
      play = v;
    } else if (a == "--career") {
      career = v;
    } else if (a == "--keepers") {
      keepers = v == "yes";
      if (!keepers && v != "no") return usage("--keepers takes yes or no");
    } else {
      return usage("unknown option " + a);
    }
  }
  if (!play.empty()) {
    const size_t c1 = play.find(':'), c2 = play.rfind(':');
    long long entry = 0, seed = 0;
    balance::PlayJob job;
    if (c1 == std::string::npos || c1 == c2 || !number(play.substr(0, c1), 0, 4095, entry) ||
        !balance::parsePlayer(play.substr(c1 + 1, c2 - c1 - 1), job.player) ||
        !number(play.substr(c2 + 1), 0, 1LL << 62, seed))
      return usage("--play takes ENTRY:PLAYER:SEED");
    job.entry = static_cast<int>(entry);
    job.seed = static_cast<uint64_t>(seed);
    const balance::PlayOutcome o = balance::playEntry(assets, job, &std::cout);
    std::cout << (o.played ? (o.won ? "won" : "lost, " + o.cause) : std::string("no outcome")) << "\n";
    return o.played ? 0 : 1;
  }
  if (!career.empty()) {
    const size_t c1 = career.find(':'), c2 = career.rfind(':');
    size_t player = 0;
    long long seed = 0, matches = 0;
    if (c1 == std::string::npos || c1 == c2 || !balance::parsePlayer(career.substr(0, c1), player) ||
        !number(career.substr(c1 + 1, c2 - c1 - 1), 0, 1LL << 62, seed) || !number(career.substr(c2 + 1), 1, 100000, matches))
      return usage("--career takes PLAYER:SEED:MATCHES");
    sky::log::setEcho(false);
    const LevelData levels = loadLevels(assets / "levels.json");
    const SimulationResult r = balance::playCareer(assets, player, static_cast<uint64_t>(seed), static_cast<int>(matches));
    std::cout << balance::careerSummary(r, player, static_cast<int>(levels.goalkeepers.size()),
                                        static_cast<int>(levels.layout.size()));
    return r.stalled ? 1 : 0;
  }
  // The table the children will play, read here once so that a broken document shows (the
  // children keep quiet) and the entries asked for exist.
  int tableSize = 0;
  {
    sky::log::Capture cap;
    tableSize = static_cast<int>(loadLevels(assets / "levels.json").layout.size());
    if (cap.errorCount() > 0) {
      std::cerr << "balance_report: " << (assets / "levels.json").string() << " has " << cap.errorCount()
                << " errors (the defaults stand in where they are)\n";
      return 1;
    }
  }
  if (keepers) {
    sky::log::setEcho(false);
    const LevelData levels = loadLevels(assets / "levels.json");
    std::vector<std::string> names;
    for (const ZoneSetup& z : levels.goalkeepers) names.push_back(z.name);
    const balance::KeeperReport k =
        balance::measureKeepers(assets, static_cast<int>(names.size()), static_cast<int>(seeds),
                                static_cast<uint64_t>(firstSeed), static_cast<int>(jobs), players);
    std::cout << balance::keeperSummary(k, names);
    return k.failed ? 1 : 0;
  }
  if (last >= tableSize) {
    if (first >= tableSize) return usage(sky::str("the layout table has entries 0-", tableSize - 1));
    last = tableSize - 1;
  }
  std::vector<int> entries;
  for (long long e = first; e <= last; ++e) entries.push_back(static_cast<int>(e));

  const auto t0 = std::chrono::steady_clock::now();
  const balance::Report report =
      balance::measure(assets, entries, static_cast<int>(seeds), static_cast<uint64_t>(firstSeed),
                       static_cast<int>(jobs), players);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!write(out / "balance.csv", balance::reportCsv(report)) || !write(out / "balance.svg", balance::reportSvg(report)) ||
      !write(out / "balance_leagues.csv", balance::leaguesCsv(report))) {
    std::cerr << "balance_report: cannot write to " << out << "\n";
    return 1;
  }
  std::cout << balance::leagueSummary(report) << entries.size() * players.size() * static_cast<size_t>(seeds) << " plays in "
            << static_cast<int>(wall) << " s; wrote " << (out / "balance.csv").string() << " and "
            << (out / "balance.svg").string() << "\n";
  return report.failed ? 1 : 0;
}

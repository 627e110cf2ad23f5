// soak_check: checks one simulator run (scripts/soak makes the runs).
//   soak_check --trace FILE --log FILE --data-dir DIR [--start DIR] [--matches N] [--allow TEXT]...
//              [--online]
// --start is a copy of the data folder taken before the run (none: the run began on a fresh
// folder); --allow names an error line the run provoked on purpose (a fragment of its text).
// --online: the run played with the plug-in layer online (--services local): the probe must have
// answered and the server time been read, and interstitials and rewards that paid cash must be in
// the trace.
// Prints the figures and every broken invariant; exits 1 when one is broken, 2 on a bad call.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

#include "content/levels.h"
#include "engine/log/log.h"
#include "tests/soak/store_check.h"
#include "tests/soak/trace_check.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "soak_check: " << why
            << "\nusage: soak_check --trace FILE --log FILE --data-dir DIR [--start DIR] [--matches N] [--allow TEXT]...\n";
  return 2;
}

void list(const char* title, const std::vector<std::string>& lines) {
  constexpr size_t kShown = 20;
  if (lines.empty()) return;
  std::cout << title << '\n';
  for (size_t i = 0; i < lines.size() && i < kShown; ++i) std::cout << "  " << lines[i] << '\n';
  if (lines.size() > kShown) std::cout << "  ... and " << lines.size() - kShown << " more\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string tracePath, logPath, dataDir, startDir;
  int matches = -1;
  std::vector<std::string> allowed;
  bool online = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--online") {
      online = true;
      continue;
    }
    if (i + 1 >= argc) return usage("missing value for " + a);
    const std::string v = argv[++i];
    if (a == "--trace") tracePath = v;
    else if (a == "--log") logPath = v;
    else if (a == "--data-dir") dataDir = v;
    else if (a == "--start") startDir = v;
    else if (a == "--allow") allowed.push_back(v);
    else if (a == "--matches") {
      try {
        matches = std::stoi(v);
      } catch (const std::exception&) {
        return usage("--matches takes a number, not \"" + v + "\"");
      }
    } else return usage("unknown option " + a);
  }
  if (tracePath.empty() || logPath.empty() || dataDir.empty()) return usage("--trace, --log and --data-dir are needed");
  std::ifstream trace(tracePath), log(logPath);
  if (!trace || !log) return usage("cannot read " + (trace ? logPath : tracePath));
  sky::log::setEcho(false);  // the level file's own complaints are not this run's

  reliability::Values start;
  if (!startDir.empty()) {
    reliability::StoreRead before = reliability::readStore(std::filesystem::path(startDir) / "prefs.db");
    if (!before.opened) return usage("the start folder's store does not open: " + before.problem);
    start = std::move(before.values);
  }
  const int tableSize = static_cast<int>(loadLevels(std::filesystem::path(SKY_ASSETS_DIR) / "levels.json").layout.size());

  reliability::TraceReport report = reliability::checkTrace(trace, start, tableSize);
  if (matches >= 0 && report.matches != matches)
    report.problems.push_back(sky::str("the trace holds ", report.matches, " matches, not ", matches));
  reliability::Values end;
  for (std::string& p : reliability::checkFolder(dataDir, &end)) report.problems.push_back("data folder: " + p);
  std::string why;
  if (reliability::dataFileState(dataDir, &why) != reliability::DataFile::Whole)
    report.problems.push_back("GameData.dat is not a whole record after a clean exit " + why);
  reliability::checkEndStore(report, start, end);
  if (online) {
    std::ifstream again(logPath);
    const std::string text((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    if (text.find("connectivity: ") == std::string::npos || text.find(" answered") == std::string::npos)
      report.problems.push_back("online: the log does not say the probe answered");
    if (text.find("server time: ") == std::string::npos) report.problems.push_back("online: the server time was not read");
    if (!report.adsSeen) report.problems.push_back("online: no line reports \"ads\"");
    if (report.interstitials == 0) report.problems.push_back("online: no interstitial was shown");
    if (report.rewards == 0 || report.rewardsPaid == 0)
      report.problems.push_back(sky::str("online: ", report.rewards, " rewards paid ", report.rewardsPaid,
                                         " cash; the wallet check met no reward payment"));
  }
  const std::vector<std::string> errors = reliability::unexpectedErrors(log, allowed);
  for (const std::string& e : errors) report.problems.push_back("log: " + e);

  std::printf("matches %d (won %d), plays %d (points won %d), penalty games %d, game time %.0f s\n", report.matches,
              report.matchesWon, report.plays, report.pointsWon, report.penalties, report.gameSeconds);
  std::printf("adverts: %lld interstitials, %lld rewards paying %lld cash; %.1f s wall waiting on the outside; %d stale "
              "result screens\n",
              report.interstitials, report.rewards, report.rewardsPaid, report.wallSecondsWaiting, report.staleScreens);
  list("not checked:", report.skipped);
  list("BROKEN:", report.problems);
  if (report.problems.empty()) std::puts("all invariants hold");
  return report.problems.empty() ? 0 : 1;
}

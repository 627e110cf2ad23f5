/*
 * Measures how hard each layout entry is by letting two kinds of bot play it many times, then
 * reports the share of points won. measure turns entries, bots and seeds into jobs, playAll runs
 * each job in a child process of its own, and playEntry plays one point there in a new engine. A
 * child sends its outcome back as a short text line on a pipe. The outcomes are summed per entry
 * and bot in a Report, which the CSV, SVG and text writers read. Index 0 of a bot pair is the
 * careful bot and index 1 the random one throughout.
 */
#include "tools/balance/balance.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "content/game_content.h"
#include "content/levels.h"
#include "autoplay/simulator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "match/game_manager.h"

namespace balance {

namespace {

const char* skillName(BotSkill s) { return s == BotSkill::Careful ? "careful" : "random"; }

// Both the accepted answers and the CSV's loss columns come from this list, and the headings are
// written out by hand, so a new cause has to be added in both places and in leagueSummary.
const char* const kLossCauses[] = {"caught", "snatched", "wall"};

// A child's answer on its pipe: "won cause".
std::string encode(const PlayOutcome& o) { return o.played ? sky::str(o.won ? 1 : 0, " ", o.cause, "\n") : "-\n"; }

// Anything but a whole answer of a known shape reads as no outcome.
PlayOutcome decode(const std::string& line) {
  PlayOutcome o;
  std::istringstream in(line);
  int won = -1;
  std::string rest;
  // won starts at -1 so that a missing number is not taken for a loss. A third word also rejects
  // the line, as does any number other than 0 or 1.
  if (!(in >> won >> o.cause) || (in >> rest) || (won != 0 && won != 1)) return {};
  // The cause has to agree with the result: "1 delivered" and "0 wall" pass, while "1 wall" and "0
  // delivered" are refused, and so is a cause cut short.
  const bool known = won == 1 ? o.cause == "delivered"
                              : std::find(std::begin(kLossCauses), std::end(kLossCauses), o.cause) != std::end(kLossCauses);
  if (!known) return {};
  o.played = true;
  o.won = won == 1;
  return o;
}

}  // namespace

PlayOutcome playEntry(const std::filesystem::path& assetsDir, const PlayJob& job, std::ostream* lines) {
  sky::Engine engine;
  engine.random().setSeed(job.seed);
  // The same seed goes to the engine here and to the simulator's options below, so that a job can
  // be repeated.
  startGameAlone(engine, assetsDir, job.entry + 1);  // a fresh install whose next play is the entry

  SimulatorOptions options;
  options.plays = 1;
  options.seed = job.seed;
  options.skill = job.skill;
  options.penaltyEvery = 0;
  std::ostringstream kept;  // the simulator's JSON lines; the result holds the same
  const SimulationResult r = runSimulation(engine, options, lines ? *lines : kept);
  PlayOutcome o;
  if (r.plays.empty()) return o;
  // Playing another entry is logged and leaves played false, so its result cannot be counted for
  // the entry that was asked for.
  if (r.plays[0].entry != job.entry)
    sky::log::error(sky::str("balance: entry ", job.entry, " was asked for but entry ", r.plays[0].entry, " was played"));
  o.played = r.plays[0].entry == job.entry;
  o.won = r.plays[0].won;
  o.cause = r.plays[0].cause;
  return o;
}

std::vector<PlayOutcome> playAll(const std::filesystem::path& assetsDir, const std::vector<PlayJob>& jobs,
                                 int parallel) {
  // With fewer than one slot no child would ever start, and the poll below would wait forever on
  // an empty list.
  parallel = std::max(1, parallel);
  // Results are stored by job index, so they match the order of jobs although the children finish
  // in any order. A job that never gets an answer keeps a default outcome, which counts as not
  // played.
  std::vector<PlayOutcome> out(jobs.size());
  // One live child: its process, the read end of its pipe, the job it plays and the text received
  // so far.
  struct Running {
    pid_t pid;
    int fd;
    size_t job;
    std::string text;
  };
  std::vector<Running> running;
  size_t next = 0;
  std::fflush(nullptr);  // nothing buffered may be written twice by the children
  // Collects a child whose pipe has closed. It waits for the process, so no zombie is left, and
  // closes the descriptor. The answer is decoded only after a normal exit with status 0; a crash
  // or an incomplete write gives no outcome. The entry is erased last because c refers into the
  // vector.
  auto finish = [&](size_t i) {
    Running& c = running[i];
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(c.fd);
    out[c.job] = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? decode(c.text) : PlayOutcome{};
    if (!out[c.job].played)
      sky::log::error(sky::str("balance: the play of entry ", jobs[c.job].entry, " (", skillName(jobs[c.job].skill),
                               ", seed ", jobs[c.job].seed, ") gave no outcome: it never ended, or another entry was played"));
    running.erase(running.begin() + static_cast<long>(i));
  };
  while (next < jobs.size() || !running.empty()) {
    // Fills the free slots before waiting, so up to parallel children are running as long as jobs
    // remain.
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      int fds[2];
      if (pipe(fds) != 0) {
        sky::log::error("balance: no pipe for a child process");
        return out;
      }
      const pid_t pid = fork();
      if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        sky::log::error("balance: cannot start a child process");
        return out;
      }
      if (pid == 0) {
        close(fds[0]);
        sky::log::setEcho(false);  // the parent reports what matters
        const std::string answer = encode(playEntry(assetsDir, jobs[next]));
        const ssize_t n = write(fds[1], answer.data(), answer.size());
        // _exit skips the exit handlers and stream buffers inherited from the parent. Status 0
        // means that the whole answer was written.
        _exit(n == static_cast<ssize_t>(answer.size()) ? 0 : 1);
      }
      // The parent must drop its copy of the write end, or the pipe would never report its end
      // once the child exits.
      close(fds[1]);
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    // Read whatever the children have written; a child is done when its pipe closes.
    std::vector<pollfd> polls;
    for (const Running& c : running) polls.push_back({c.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      sky::log::error("balance: poll failed");
      return out;
    }
    // Going backwards keeps running and polls aligned: finish erases element i, which shifts only
    // elements already visited.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[256];
      // The descriptor was reported ready, so this read does not wait. Data is added to the text,
      // since an answer may come in pieces; a return of 0 means that the child has closed its end,
      // and an interrupted read is tried again on the next round.
      const ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0)
        running[i].text.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        finish(i);
    }
  }
  return out;
}

// Plays without an outcome are left out altogether, so they do not lower a share. Losses are
// counted by cause and wins only in won.
void Tally::add(const PlayOutcome& o) {
  if (!o.played) return;
  ++plays;
  if (o.won) ++won;
  else ++causes[o.cause];
}

void Tally::add(const Tally& t) {
  plays += t.plays;
  won += t.won;
  for (const auto& [c, n] : t.causes) causes[c] += n;
}

// Sums the plays of a league's entries, so an entry with more plays weighs more than one with few.
// A league without rows gives two empty tallies.
std::array<Tally, 2> Report::league(int league) const {
  std::array<Tally, 2> t;
  for (const EntryRow& row : rows)
    if (leagueOf(row.entry) == league)
      for (size_t b = 0; b < t.size(); ++b) t[b].add(row.bots[b]);
  return t;
}

Report measure(const std::filesystem::path& assetsDir, const std::vector<int>& entries, int seeds, uint64_t firstSeed,
               int parallel, const std::vector<BotSkill>& skills) {
  // Every entry and bot gets the same seeds, from firstSeed upward. Two entries, two bots and
  // three seeds make 12 jobs.
  std::vector<PlayJob> jobs;
  for (int e : entries)
    for (BotSkill skill : skills)
      for (int s = 0; s < seeds; ++s) jobs.push_back({e, skill, firstSeed + static_cast<uint64_t>(s)});
  const std::vector<PlayOutcome> outcomes = playAll(assetsDir, jobs, parallel);
  Report r;
  r.seeds = seeds;
  r.firstSeed = firstSeed;
  // Rows come out sorted and without repeats, whatever order was asked for. The chart needs this,
  // as it takes the last row as the highest entry and joins the points in row order.
  std::vector<int> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (int e : sorted) r.rows.push_back({e, {}});
  for (size_t i = 0; i < jobs.size(); ++i) {
    // The search always succeeds, because the rows were made from the same entries as the jobs.
    auto row = std::find_if(r.rows.begin(), r.rows.end(), [&](const EntryRow& x) { return x.entry == jobs[i].entry; });
    const size_t bot = jobs[i].skill == BotSkill::Careful ? 0 : 1;
    row->bots[bot].add(outcomes[i]);
    // Failures are counted apart from the tallies, so that the summary can mention them.
    if (!outcomes[i].played) ++r.failed;
  }
  return r;
}

double targetShare(int entry) {
  // League means 85 %, 77.5 %, ... 40 %: 0.075 per league is 0.00625 per entry.
  return 0.884375 - 0.00625 * entry;
}

// Writes one line per entry. The order of columns in the heading must follow the loops below: the
// careful bot before the random one, and for each its plays, wins, share and then the causes in
// the order of kLossCauses.
std::string reportCsv(const Report& r) {
  std::string out =
      "entry,league,target,careful_plays,careful_won,careful_share,careful_caught,careful_snatched,careful_wall,"
      "random_plays,random_won,random_share,random_caught,random_snatched,random_wall\n";
  char share[32];
  for (const EntryRow& row : r.rows) {
    std::snprintf(share, sizeof share, "%.3f", targetShare(row.entry));
    out += sky::str(row.entry, ",", Report::leagueOf(row.entry), ",", share);
    for (const Tally& t : row.bots) {
      std::snprintf(share, sizeof share, "%.3f", t.share());
      out += sky::str(",", t.plays, ",", t.won, ",", share);
      for (const char* c : kLossCauses) {
        // A cause that never occurred has no key in the map and is written as 0.
        auto it = t.causes.find(c);
        out += sky::str(",", it == t.causes.end() ? 0 : it->second);
      }
    }
    out += "\n";
  }
  return out;
}

namespace {

std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

}  // namespace

std::string percent(double share) {
  char b[16];
  std::snprintf(b, sizeof b, "%.1f %%", 100.0 * share);
  return b;
}

// League numbers start at 1 and the names at index 0. A number outside the list gets a plain label
// instead of reading past the end.
std::string leagueName(int league) {
  return league >= 1 && league <= static_cast<int>(GameManager::TournamentNames.size())
             ? GameManager::TournamentNames[static_cast<size_t>(league - 1)]
             : sky::str("League ", league);
}

std::string reportSvg(const Report& r) {
  constexpr double W = 960, H = 520, left = 64, right = 24, top = 56, bottom = 64;
  constexpr double plotW = W - left - right, plotH = H - top - bottom;
  // The axis covers at least entries 0 to 83, so a report on a few entries keeps the scale of a
  // full one. This also keeps the divisor in X above zero.
  const int lastEntry = r.rows.empty() ? 83 : std::max(83, r.rows.back().entry);
  auto X = [&](double entry) { return left + plotW * entry / lastEntry; };
  // SVG's y grows downward, so the share is turned over: with a plot height of 400, a share of 1
  // is at 56, 0.5 at 256 and 0 at 456.
  auto Y = [&](double share) { return top + plotH * (1.0 - share); };
  const char* const colours[2] = {"#1f5fbf", "#e07b00"};
  const char* const names[2] = {"careful bot", "random bot"};

  std::string s = sky::str("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", W, "\" height=\"", H,
                           "\" viewBox=\"0 0 ", W, " ", H, "\" font-family=\"sans-serif\" font-size=\"12\">\n");
  s += sky::str("<rect width=\"", W, "\" height=\"", H, "\" fill=\"#ffffff\"/>\n");
  s += sky::str("<text x=\"", left, "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Share of points won per layout "
                "entry (", r.seeds, " seeds per entry and bot, from seed ", r.firstSeed, ")</text>\n");
  // League bands, with each league's mean share of the careful bot as a short line.
  for (int league = 1; league <= (lastEntry + 1) / kEntriesPerLeague; ++league) {
    // Bands reach half an entry beyond their first and last entry, so that neighbours meet between
    // two points. The clamp below keeps the outer ones inside the plot.
    const double x0 = X((league - 1) * kEntriesPerLeague - 0.5), x1 = X(league * kEntriesPerLeague - 0.5);
    const double a = std::max(x0, left), b = std::min(x1, left + plotW);
    if (league % 2 == 1)
      s += sky::str("<rect x=\"", fmt(a), "\" y=\"", top, "\" width=\"", fmt(b - a), "\" height=\"", plotH,
                    "\" fill=\"#f0f0f0\"/>\n");
    s += sky::str("<text x=\"", fmt((a + b) / 2), "\" y=\"", top + plotH + 36, "\" text-anchor=\"middle\">",
                  league, " ", leagueName(league), "</text>\n");
  }
  // The target band.
  std::string band = "<polygon fill=\"#2e9e4f\" fill-opacity=\"0.18\" stroke=\"none\" points=\"";
  // The outline follows the upper edge from left to right and the next loop returns along the
  // lower edge, which closes the polygon without crossing itself.
  for (int e = 0; e <= lastEntry; ++e) band += fmt(X(e)) + "," + fmt(Y(targetShare(e) + kTargetBand)) + " ";
  for (int e = lastEntry; e >= 0; --e) band += fmt(X(e)) + "," + fmt(Y(targetShare(e) - kTargetBand)) + " ";
  s += band + "\"/>\n";
  s += sky::str("<line x1=\"", fmt(X(0)), "\" y1=\"", fmt(Y(targetShare(0))), "\" x2=\"", fmt(X(lastEntry)),
                "\" y2=\"", fmt(Y(targetShare(lastEntry))), "\" stroke=\"#2e9e4f\" stroke-dasharray=\"6 4\"/>\n");
  // Axes and grid.
  for (int p = 0; p <= 100; p += 20) {
    const double y = Y(p / 100.0);
    s += sky::str("<line x1=\"", left, "\" y1=\"", fmt(y), "\" x2=\"", left + plotW, "\" y2=\"", fmt(y),
                  "\" stroke=\"#cccccc\" stroke-width=\"0.5\"/>\n");
    s += sky::str("<text x=\"", left - 8, "\" y=\"", fmt(y + 4), "\" text-anchor=\"end\">", p, " %</text>\n");
  }
  for (int e = 0; e <= lastEntry; e += kEntriesPerLeague)
    s += sky::str("<text x=\"", fmt(X(e)), "\" y=\"", top + plotH + 18, "\" text-anchor=\"middle\">", e, "</text>\n");
  s += sky::str("<rect x=\"", left, "\" y=\"", top, "\" width=\"", plotW, "\" height=\"", plotH,
                "\" fill=\"none\" stroke=\"#333333\"/>\n");
  s += sky::str("<text x=\"", left + plotW / 2, "\" y=\"", H - 8, "\" text-anchor=\"middle\">layout entry</text>\n");
  // One line per bot, and the league means as short bars.
  for (size_t b = 0; b < 2; ++b) {
    std::string line = sky::str("<polyline fill=\"none\" stroke=\"", colours[b], "\" stroke-width=\"2\" points=\"");
    // Entries that this bot did not play are skipped, and the line joins the points on either side
    // of the gap.
    for (const EntryRow& row : r.rows)
      if (row.bots[b].plays) line += fmt(X(row.entry)) + "," + fmt(Y(row.bots[b].share())) + " ";
    s += line + "\"/>\n";
    for (int league = 1; league <= (lastEntry + 1) / kEntriesPerLeague; ++league) {
      const Tally t = r.league(league)[b];
      if (!t.plays) continue;
      const double y = Y(t.share());
      // The bar is inset by one entry at each end, so bars of neighbouring leagues do not touch.
      s += sky::str("<line x1=\"", fmt(X((league - 1) * kEntriesPerLeague + 1)), "\" y1=\"", fmt(y), "\" x2=\"",
                    fmt(X(league * kEntriesPerLeague - 2)), "\" y2=\"", fmt(y), "\" stroke=\"", colours[b],
                    "\" stroke-width=\"5\" stroke-opacity=\"0.35\"><title>league ", league, ", ", names[b], ": ",
                    percent(t.share()), "</title></line>\n");
    }
  }
  // Legend.
  const double lx = left + plotW - 250, ly = top + 14;
  s += sky::str("<rect x=\"", lx - 10, "\" y=\"", ly - 12, "\" width=\"250\" height=\"64\" fill=\"#ffffff\" "
                "fill-opacity=\"0.85\" stroke=\"#999999\"/>\n");
  for (size_t b = 0; b < 2; ++b) {
    const double y = ly + 18.0 * static_cast<double>(b);
    s += sky::str("<line x1=\"", lx, "\" y1=\"", y, "\" x2=\"", lx + 24, "\" y2=\"", y, "\" stroke=\"", colours[b],
                  "\" stroke-width=\"2\"/><text x=\"", lx + 32, "\" y=\"", y + 4, "\">", names[b],
                  " (bars: league means)</text>\n");
  }
  s += sky::str("<rect x=\"", lx, "\" y=\"", ly + 30, "\" width=\"24\" height=\"10\" fill=\"#2e9e4f\" "
                "fill-opacity=\"0.3\"/><text x=\"", lx + 32, "\" y=\"", ly + 40,
                "\">target for the careful bot</text>\n");
  return s + "</svg>\n";
}

double Tally::margin() const {
  // Without plays there is no share to judge, and the division below would be by zero.
  if (!plays) return 0.0;
  const double p = share();
  // Half the width of a 95 % interval in the normal approximation: a share of 0.5 over 100 plays
  // gives 1.96 * 0.05, or about 0.098.
  return 1.96 * std::sqrt(p * (1.0 - p) / plays);
}

// Lists where the results break the intended curve. The careful bot's share must not rise from one
// league to the next, and on each entry the random bot must stay behind; a tie counts as a problem
// there but not between leagues.
std::vector<std::string> curveProblems(const Report& r) {
  std::vector<std::string> out;
  // No share can exceed 2, so the first league measured is never reported.
  double previous = 2.0;
  for (int league = 1; league <= kLeagues; ++league) {
    const Tally t = r.league(league)[0];
    // A league without careful plays leaves previous alone, so the next one is compared with the
    // last league that was measured.
    if (!t.plays) continue;
    if (t.share() > previous)
      out.push_back(sky::str("league ", league, " is easier than the one before (", percent(t.share()), ")"));
    previous = t.share();
  }
  for (const EntryRow& row : r.rows)
    if (row.bots[0].plays && row.bots[1].plays && row.bots[1].share() >= row.bots[0].share())
      out.push_back(sky::str("entry ", row.entry, ": the random bot wins ", percent(row.bots[1].share()),
                             ", the careful one ", percent(row.bots[0].share())));
  return out;
}

std::string leagueSummary(const Report& r) {
  std::string out =
      "league                careful   (95 %)  target  random   plays  careful lost: caught snatched wall"
      "  random lost: caught snatched wall\n";
  auto count = [](const Tally& t, const char* cause) {
    auto it = t.causes.find(cause);
    return it == t.causes.end() ? 0 : it->second;
  };
  for (int league = 1; league <= kLeagues; ++league) {
    const std::array<Tally, 2> t = r.league(league);
    if (!t[0].plays && !t[1].plays) continue;
    const int first = (league - 1) * kEntriesPerLeague;
    double target = 0;
    // The target is the mean over all the league's entries, even if only some of them were played.
    for (int e = first; e < first + kEntriesPerLeague; ++e) target += targetShare(e) / kEntriesPerLeague;
    char line[240];
    // The widths here have to match the heading above, and snprintf cuts a line that would not fit
    // the buffer.
    std::snprintf(line, sizeof line, "%d %-17s  %5.1f %%  +-%4.1f  %5.1f %%  %5.1f %%  %6d  %20d %8d %4d  %19d %8d %4d\n",
                  league, leagueName(league).c_str(), 100 * t[0].share(), 100 * t[0].margin(), 100 * target,
                  100 * t[1].share(), t[0].plays + t[1].plays, count(t[0], "caught"), count(t[0], "snatched"),
                  count(t[0], "wall"), count(t[1], "caught"), count(t[1], "snatched"), count(t[1], "wall"));
    out += line;
  }
  if (r.failed) out += sky::str(r.failed, " plays gave no outcome\n");
  const std::vector<std::string> problems = curveProblems(r);
  // The remark about the random bot is made only if at least one entry was played by both bots;
  // otherwise nothing was compared.
  bool bothBots = false;
  for (const EntryRow& row : r.rows) bothBots = bothBots || (row.bots[0].plays && row.bots[1].plays);
  if (problems.empty())
    out += bothBots ? "every league is harder than the one before; the random bot is behind on every entry\n"
                    : "every league is harder than the one before\n";
  for (const std::string& p : problems) out += "off the curve: " + p + "\n";
  return out;
}

}  // namespace balance

/*
 * Measures how hard the game is by having bots play it many times, then turns the wins into match
 * and league figures, tables, a plot and a list of missed goals. measure and measureKeepers build
 * a list of jobs, playAll runs each in a forked child that sends one line back over a pipe, and
 * the outcomes are summed into tallies by job index. Report::figures derives match figures from
 * those tallies on each call, and the summary, CSV, SVG and curveProblems code reads them from
 * there. The tallies are the only stored results, so nothing derived can go stale.
 */
#include "tools/balance/balance.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "content/game_content.h"
#include "content/levels.h"
#include "autoplay/simulator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "base/game_enums.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "match/game_manager.h"

namespace balance {

namespace {


// Used both to accept a child's answer and to fill the CSV's loss columns, so the order here has
// to match the column names written out in reportCsv's header. "saved" is left out because it only
// comes from penalty games, which that CSV doesn't hold.
const char* const kLossCauses[] = {"caught", "snatched", "wall"};

// A child's answer on its pipe: "won cause seconds".
std::string encode(const PlayOutcome& o) {
  // The lone dash can't be read as a number, so decode turns it into an outcome with played false.
  return o.played ? sky::str(o.won ? 1 : 0, " ", o.cause, " ", o.seconds, "\n") : "-\n";
}

// Anything but a whole answer of a known shape reads as no outcome.
PlayOutcome decode(const std::string& line) {
  PlayOutcome o;
  std::istringstream in(line);
  int won = -1;
  std::string rest;
  // A cut-off line fails one of the three reads, and an extra word after them is refused too.
  // Writing the last test as !(seconds >= 0) turns away NaN as well as negative times.
  if (!(in >> won >> o.cause >> o.seconds) || (in >> rest) || (won != 0 && won != 1) || !(o.seconds >= 0)) return {};
  // The cause has to agree with the result: a win must be "delivered", a loss "saved" or one of
  // kLossCauses. A play that ended with any other cause therefore counts as no outcome, not as a
  // loss.
  const bool known = won == 1 ? o.cause == "delivered"
                              : o.cause == "saved" ||
                                    std::find(std::begin(kLossCauses), std::end(kLossCauses), o.cause) != std::end(kLossCauses);
  if (!known) return {};
  o.played = true;
  o.won = won == 1;
  return o;
}

}  // namespace

// Sets up either one entry play or one penalty game, depending on whether job.keeper is 0 or more,
// runs the simulator once and reduces its result to a PlayOutcome. In the keeper case job.entry is
// not used.
PlayOutcome playEntry(const std::filesystem::path& assetsDir, const PlayJob& job, std::ostream* lines) {
  sky::Engine engine;
  engine.random().setSeed(job.seed);
  // A fresh install whose next play is the entry, or whose next penalty game meets the keeper.
  startGameAlone(engine, assetsDir, job.keeper >= 0 ? 1 : job.entry + 1);
  // Stored as keeper + 1, the same one-based way the entry's progress is given to startGameAlone:
  // keeper 0 writes 1.
  if (job.keeper >= 0) engine.prefs().setInt(GameEnums::PENALITYSHOTSDONE, job.keeper + 1);

  SimulatorOptions options;
  // Exactly one of plays and penalties is 1, so the result below holds at most the one game asked
  // for.
  options.plays = job.keeper >= 0 ? 0 : 1;
  options.penalties = job.keeper >= 0 ? 1 : 0;
  options.seed = job.seed;
  options.skill = kPlayers[job.player].skill;
  options.aimError = kPlayers[job.player].aimError;
  options.penaltyEvery = job.keeper >= 0 ? AutoplayBot::kPenaltiesOnly : 0;
  std::ostringstream kept;  // the simulator's JSON lines; the result holds the same
  const SimulationResult r = runSimulation(engine, options, lines ? *lines : kept);
  PlayOutcome o;
  // Game time, counted in simulated frames, so it doesn't depend on how fast the machine runs or
  // how many children share it.
  o.seconds = static_cast<double>(r.frames) / sky::Time::kFrameRate;
  if (job.keeper >= 0) {
    // No finished penalty game in the result leaves played false. The seconds already set are
    // dropped on the way to the parent, since encode writes only a dash.
    if (r.penalties.empty()) return o;
    o.played = true;
    o.won = r.penalties[0].won;
    o.cause = o.won ? "delivered" : "saved";
    return o;
  }
  if (r.plays.empty()) return o;
  if (r.plays[0].entry != job.entry)
    sky::log::error(sky::str("balance: entry ", job.entry, " was asked for but entry ", r.plays[0].entry, " was played"));
  // A play of another entry is marked as not played, so that its result can't be counted in the
  // row of the entry that was asked for.
  o.played = r.plays[0].entry == job.entry;
  o.won = r.plays[0].won;
  o.cause = r.plays[0].cause;
  return o;
}

std::vector<PlayOutcome> playAll(const std::filesystem::path& assetsDir, const std::vector<PlayJob>& jobs,
                                 int parallel) {
  // With 0 or less no child would ever start, and poll would wait forever on an empty list.
  parallel = std::max(1, parallel);
  std::vector<PlayOutcome> out(jobs.size());
  struct Running {
    pid_t pid;
    int fd;
    size_t job;
    std::string text;
  };
  std::vector<Running> running;
  size_t next = 0;
  std::fflush(nullptr);  // nothing buffered may be written twice by the children
  // Reaps child i, stores its outcome and drops it from running. Outcomes go to the child's job
  // index, which keeps them in job order whatever order the children end in. The erase comes last
  // because c refers into the vector, and it shifts the later children down by one.
  auto finish = [&](size_t i) {
    Running& c = running[i];
    int status = 0;
    // A signal can interrupt the wait, and giving up then would leave the status unset and the
    // child unreaped.
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(c.fd);
    // Both checks are needed: a child that crashed or wrote only part of its answer has no usable
    // result, even if some text arrived.
    out[c.job] = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? decode(c.text) : PlayOutcome{};
    if (!out[c.job].played)
      sky::log::error(sky::str("balance: the play of entry ", jobs[c.job].entry, " (", kPlayers[jobs[c.job].player].name,
                               ", seed ", jobs[c.job].seed, ") gave no outcome: it never ended, or another entry was played"));
    running.erase(running.begin() + static_cast<long>(i));
  };
  // Each round first fills the free places with new children, then blocks until at least one
  // running child has written or closed its pipe. It ends when no job is waiting and no child is
  // running.
  while (next < jobs.size() || !running.empty()) {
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
        // _exit skips the exit handlers and stdio buffers the child inherited from the parent,
        // which plain exit would run and flush a second time. The code is 0 only if the whole
        // answer was written.
        _exit(n == static_cast<ssize_t>(answer.size()) ? 0 : 1);
      }
      // The parent must drop its copy of the write end, or the pipe would never report its end.
      // Doing it before the next fork also keeps later children from inheriting it and holding
      // this pipe open.
      close(fds[1]);
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    // Read whatever the children have written; a child is done when its pipe closes.
    std::vector<pollfd> polls;
    // Rebuilt each round so that polls[i] belongs to running[i]; the loop below relies on the two
    // matching.
    for (const Running& c : running) polls.push_back({c.fd, POLLIN, 0});
    // An interrupted poll is no failure: revents were set to 0 above, so the loop below skips
    // every child and the round starts again.
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
      sky::log::error("balance: poll failed");
      return out;
    }
    // Goes from the last child to the first because finish erases from running: only indices
    // already visited move, so polls[i] still matches running[i] for the rest.
    for (size_t i = running.size(); i-- > 0;) {
      // POLLHUP can come without POLLIN once a child has exited and its pipe is empty. The read
      // then returns 0, which is what leads to finish.
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[256];
      // One read a round is enough: text beyond the buffer makes the next poll return at once, and
      // the pieces are joined in the child's own text.
      const ssize_t n = read(running[i].fd, buf, sizeof buf);
      if (n > 0)
        running[i].text.append(buf, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        finish(i);
    }
  }
  return out;
}

// Outcomes that weren't played are ignored, and each loss is counted under one cause, so plays
// equals won plus the sum of causes. Adding two tallies keeps this true.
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

// Leaves player untouched when the name is unknown, so the caller has to look at the result before
// using it.
bool parsePlayer(const std::string& name, size_t& player) {
  for (size_t i = 0; i < kPlayers.size(); ++i)
    if (name == kPlayers[i].name) {
      player = i;
      return true;
    }
  return false;
}

std::array<Tally, kPlayers.size()> Report::league(int league) const {
  std::array<Tally, kPlayers.size()> t;
  for (const EntryRow& row : rows)
    if (leagueOf(row.entry) == league)
      for (size_t b = 0; b < t.size(); ++b) t[b].add(row.bots[b]);
  return t;
}

bool Report::measured(size_t player) const {
  for (const EntryRow& row : rows)
    if (row.bots[player].plays) return true;
  return false;
}

// Walks the possible scores, passing each one's chance on to the two scores that can follow it. A
// lost point keeps s, so it is replayed with the same p[s]. With p = {1, 1, 0.5} the match stands
// at 2:0 for certain, then wins add 0.5, 0.25 and 0.125, which gives 0.875.
double matchShare(const std::array<double, 3>& p) {
  // at[s][a]: the chance of standing at s points to a; the match is won on the third point won.
  double at[4][4] = {};
  at[0][0] = 1;
  double won = 0;
  for (int s = 0; s < 3; ++s)
    for (int a = 0; a < 3; ++a) {
      // In this loop order at[s][a] is complete when it is read, as it is fed only from at[s-1][a]
      // and at[s][a-1]. The fourth column collects lost matches and is never read.
      const double here = at[s][a], q = std::clamp(p[static_cast<size_t>(s)], 0.0, 1.0);
      if (s + 1 == 3) won += here * q;
      else at[s + 1][a] += here * q;
      at[s][a + 1] += here * (1 - q);
    }
  return won;
}

namespace {

// The four matches' chances of a league from its twelve entry shares.
std::array<double, kMatchesPerLeague> matchChances(const std::array<double, kEntriesPerLeague>& p) {
  std::array<double, kMatchesPerLeague> q{};
  // Match g is played on entries 3g to 3g + 2 of the league, so the last one, g = 3, uses 9, 10
  // and 11.
  for (size_t g = 0; g < q.size(); ++g) q[g] = matchShare({p[3 * g], p[3 * g + 1], p[3 * g + 2]});
  return q;
}

// A match with chance x that is replayed until won takes 1 / x tries on average. Four chances of
// 0.5 give 8 matches; a chance of 0 makes the sum infinite.
double expectedMatches(const std::array<double, kMatchesPerLeague>& q) {
  double n = 0;
  for (double x : q) n += x > 0 ? 1 / x : std::numeric_limits<double>::infinity();
  return n;
}

// The league's share of matches won on the way through: four won of the matches it takes.
double leagueMatchShare(const std::array<double, kEntriesPerLeague>& p) {
  const double n = expectedMatches(matchChances(p));
  // This is not the plain mean of the four chances, because hard matches are played more often.
  // Chances of 1, 1, 1 and 0.25 take 7 matches, so the share is 4 / 7, about 0.57, where the mean
  // would be 0.81. An infinite count gives 0.
  return std::isfinite(n) ? kMatchesPerLeague / n : 0.0;
}

// Nine in ten players clear the league within this many matches: each match is played until won,
// so the count is a sum of four geometric draws.
int clear90(const std::array<double, kMatchesPerLeague>& q) {
  // Bounds the table of match counts. A league that needs more than this gives 0, the same answer
  // as one with a match that can't be won.
  constexpr int kMost = 9999;
  for (double x : q)
    if (x <= 0) return 0;
  std::vector<double> dist(kMost + 1, 0.0);  // chance that the matches so far took exactly n
  dist[0] = 1;
  for (double x : q) {
    std::vector<double> next(kMost + 1, 0.0);
    // To have won this match after exactly n matches, either the try before would have been in
    // time and one more loss came first, or the earlier matches took n - 1 and this one is won at
    // once. next[0] stays 0, as a match takes at least one try.
    for (int n = 1; n <= kMost; ++n) next[n] = (1 - x) * next[n - 1] + x * dist[n - 1];
    dist = std::move(next);
  }
  double sum = 0;
  // The first count at which the summed chance reaches 0.9. Four chances of 0.5 give 12, since 11
  // matches reach only about 0.887 and 12 reach 0.927.
  for (int n = 0; n <= kMost; ++n)
    if ((sum += dist[n]) >= 0.9) return n;
  return 0;
}

}  // namespace

// Fills the points from whatever was played in the league, but the match figures only when all
// twelve entries have plays by this player. Callers must look at complete first, because otherwise
// those figures are just zeros.
LeagueFigures Report::figures(int league, size_t player) const {
  LeagueFigures f;
  f.points = this->league(league)[player];
  std::array<double, kEntriesPerLeague> p{}, var{};
  const int first = (league - 1) * kEntriesPerLeague;
  int found = 0;
  for (const EntryRow& row : rows) {
    const int i = row.entry - first;
    if (i < 0 || i >= kEntriesPerLeague || !row.bots[player].plays) continue;
    const Tally& t = row.bots[player];
    p[static_cast<size_t>(i)] = t.share();
    // The variance of a measured share. 30 wins in 50 plays give a share of 0.6 and a variance of
    // 0.6 x 0.4 / 50 = 0.0048.
    var[static_cast<size_t>(i)] = t.share() * (1 - t.share()) / t.plays;
    ++found;
  }
  // Counting rows works because measure makes one row per distinct entry; two rows for one entry
  // would count twice here.
  f.complete = found == kEntriesPerLeague;
  if (!f.complete) return f;
  const std::array<double, kMatchesPerLeague> q = matchChances(p);
  f.matchesToClear = expectedMatches(q);
  f.matchesToClear90 = clear90(q);
  f.matchShare = leagueMatchShare(p);
  // The margin carried from each entry's own: the share's slope at each entry times its spread.
  double v = 0;
  for (size_t e = 0; e < p.size(); ++e) {
    constexpr double h = 1e-4;
    std::array<double, kEntriesPerLeague> up = p, down = p;
    // Near 0 or 1 the step is cut off at the limit, so the slope is divided by the distance really
    // covered, not by 2h. At p = 1 only the lower side moves, by 0.0001.
    up[e] = std::min(1.0, p[e] + h);
    down[e] = std::max(0.0, p[e] - h);
    if (up[e] == down[e]) continue;
    const double slope = (leagueMatchShare(up) - leagueMatchShare(down)) / (up[e] - down[e]);
    // Variances add up because the entries are treated as independent. An entry won always or
    // never has variance 0 and adds nothing to the margin.
    v += slope * slope * var[e];
  }
  f.matchMargin = 1.96 * std::sqrt(v);
  return f;
}

Report measure(const std::filesystem::path& assetsDir, const std::vector<int>& entries, int seeds, uint64_t firstSeed,
               int parallel, const std::vector<size_t>& players) {
  std::vector<PlayJob> jobs;
  // The same run of seeds is used for each entry and player, so differences between players don't
  // come from different seeds.
  for (int e : entries)
    for (size_t player : players)
      for (int s = 0; s < seeds; ++s) jobs.push_back({e, player, firstSeed + static_cast<uint64_t>(s)});
  const std::vector<PlayOutcome> outcomes = playAll(assetsDir, jobs, parallel);
  Report r;
  r.seeds = seeds;
  r.firstSeed = firstSeed;
  // Rows have to be sorted and unique: reportSvg takes the last row as the highest entry and draws
  // its lines in row order, and figures counts rows to tell whether a league is whole.
  std::vector<int> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (int e : sorted) r.rows.push_back({e, {}});
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Always finds a row, since the rows were made from the same entries as the jobs.
    auto row = std::find_if(r.rows.begin(), r.rows.end(), [&](const EntryRow& x) { return x.entry == jobs[i].entry; });
    row->bots[jobs[i].player].add(outcomes[i]);
    if (!outcomes[i].played) ++r.failed;
  }
  return r;
}

KeeperReport measureKeepers(const std::filesystem::path& assetsDir, int keeperCount, int seeds, uint64_t firstSeed,
                            int parallel, const std::vector<size_t>& players) {
  std::vector<PlayJob> jobs;
  for (int k = 0; k < keeperCount; ++k)
    for (size_t player : players)
      for (int s = 0; s < seeds; ++s) jobs.push_back({0, player, firstSeed + static_cast<uint64_t>(s), k});
  const std::vector<PlayOutcome> outcomes = playAll(assetsDir, jobs, parallel);
  KeeperReport r;
  r.seeds = seeds;
  // A negative count would turn into a huge size; with 0 keepers there are no jobs either and the
  // report stays empty.
  r.keepers.resize(static_cast<size_t>(std::max(keeperCount, 0)));
  r.seconds.resize(r.keepers.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    const size_t k = static_cast<size_t>(jobs[i].keeper);
    r.keepers[k][jobs[i].player].add(outcomes[i]);
    // Only played games add time, so that the seconds cover the same games as the tally's plays
    // and can be divided by them in keeperSummary.
    if (outcomes[i].played) r.seconds[k][jobs[i].player] += outcomes[i].seconds;
    else ++r.failed;
  }
  return r;
}

std::string keeperSummary(const KeeperReport& r, const std::vector<std::string>& names) {
  std::string out = "goalkeeper         player              won    (95 %)   cash a minute  seconds a game\n";
  for (size_t k = 0; k < r.keepers.size(); ++k)
    for (size_t b = 0; b < kPlayers.size(); ++b) {
      const Tally& t = r.keepers[k][b];
      if (!t.plays) continue;
      const double seconds = r.seconds[k][b];
      char line[200];
      // Cash a minute is 50 a win over the minutes played: 10 wins in 600 seconds make 500 / 10 =
      // 50. Keepers are numbered from 1 here, and one without a name gets an empty column.
      std::snprintf(line, sizeof line, "%zu %-16s %-18s %5.1f %%  +-%4.1f  %8.0f  %12.1f\n", k + 1,
                    k < names.size() ? names[k].c_str() : "", kPlayers[b].label, 100 * t.share(), 100 * t.margin(),
                    seconds > 0 ? 50.0 * t.won / (seconds / 60) : 0.0, seconds / t.plays);
      out += line;
    }
  if (r.failed) out += sky::str(r.failed, " penalty games gave no outcome\n");
  return out;
}

std::string reportCsv(const Report& r) {
  std::string out = "entry,league";
  for (const Player& p : kPlayers)
    for (const char* col : {"plays", "won", "share", "caught", "snatched", "wall"}) out += sky::str(",", p.name, "_", col);
  out += "\n";
  char share[32];
  for (const EntryRow& row : r.rows) {
    out += sky::str(row.entry, ",", Report::leagueOf(row.entry));
    // Players who weren't measured still get their six columns, filled with zeros, so that each
    // row matches the header.
    for (const Tally& t : row.bots) {
      std::snprintf(share, sizeof share, "%.3f", t.share());
      out += sky::str(",", t.plays, ",", t.won, ",", share);
      for (const char* c : kLossCauses) {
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

// Indexed like kPlayers. The array takes its size from there, so a new player without a colour
// here would leave a null pointer in it.
const char* const kColours[kPlayers.size()] = {"#1f5fbf", "#2e9e4f", "#d0421b", "#888888"};

}  // namespace

std::string percent(double share) {
  char b[16];
  std::snprintf(b, sizeof b, "%.1f %%", 100.0 * share);
  return b;
}

std::string leagueName(int league) {
  return league >= 1 && league <= static_cast<int>(GameManager::TournamentNames.size())
             ? GameManager::TournamentNames[static_cast<size_t>(league - 1)]
             : sky::str("League ", league);
}

std::string reportSvg(const Report& r) {
  constexpr double W = 960, H = 560, left = 64, right = 24, top = 56, bottom = 64;
  constexpr double plotW = W - left - right, plotH = H - top - bottom;
  // The axis covers at least entries 0 to 83, seven leagues of twelve, so a partial run is drawn
  // on the same scale. A higher measured entry stretches it, but only whole leagues get a band.
  const int lastEntry = r.rows.empty() ? 83 : std::max(83, r.rows.back().entry);
  const int leagues = (lastEntry + 1) / kEntriesPerLeague;
  auto X = [&](double entry) { return left + plotW * entry / lastEntry; };
  // SVG's y grows downwards, so the share is turned over: 1 lies at the top of the plot and 0 at
  // its bottom.
  auto Y = [&](double share) { return top + plotH * (1.0 - share); };

  std::string s = sky::str("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", W, "\" height=\"", H,
                           "\" viewBox=\"0 0 ", W, " ", H, "\" font-family=\"sans-serif\" font-size=\"12\">\n");
  s += sky::str("<rect width=\"", W, "\" height=\"", H, "\" fill=\"#ffffff\"/>\n");
  s += sky::str("<text x=\"", left, "\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Matches won per league (thick, "
                "with 95 % margins) and points won per layout entry (thin)</text>\n");
  s += sky::str("<text x=\"", left, "\" y=\"42\">", r.seeds, " seeds per entry and player, from seed ", r.firstSeed,
                "; a match is three points before three lost, each point's entry played again until won</text>\n");
  for (int league = 1; league <= leagues; ++league) {
    // A league's band runs from half an entry before its first to half an entry after its last, so
    // neighbours meet without a gap. The outer ends would pass the plot's edges and are cut off
    // there.
    const double x0 = X((league - 1) * kEntriesPerLeague - 0.5), x1 = X(league * kEntriesPerLeague - 0.5);
    const double a = std::max(x0, left), b = std::min(x1, left + plotW);
    if (league % 2 == 1)
      s += sky::str("<rect x=\"", fmt(a), "\" y=\"", top, "\" width=\"", fmt(b - a), "\" height=\"", plotH,
                    "\" fill=\"#f0f0f0\"/>\n");
    s += sky::str("<text x=\"", fmt((a + b) / 2), "\" y=\"", top + plotH + 36, "\" text-anchor=\"middle\">",
                  league, " ", leagueName(league), "</text>\n");
  }
  // The goals: +-60 px at least 25 % of the matches through league 6, careful at most 40 % in league 7.
  const double floorEnd = X(kOrdinaryPlayerFloorUpTo * kEntriesPerLeague - 0.5);
  s += sky::str("<line x1=\"", fmt(X(0)), "\" y1=\"", fmt(Y(kOrdinaryPlayerFloor)), "\" x2=\"", fmt(floorEnd),
                "\" y2=\"", fmt(Y(kOrdinaryPlayerFloor)), "\" stroke=\"", kColours[kAim60],
                "\" stroke-dasharray=\"6 4\"><title>goal: +-60 px wins at least 25 % through league 6</title></line>\n");
  if (leagues >= kLeagues)
    s += sky::str("<line x1=\"", fmt(X((kLeagues - 1) * kEntriesPerLeague - 0.5)), "\" y1=\"",
                  fmt(Y(kTopLeagueCeiling)), "\" x2=\"", fmt(X(kLeagues * kEntriesPerLeague - 0.5)), "\" y2=\"",
                  fmt(Y(kTopLeagueCeiling)), "\" stroke=\"", kColours[kCareful],
                  "\" stroke-dasharray=\"6 4\"><title>goal: careful wins at most 40 % in league 7</title></line>\n");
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
  std::vector<size_t> shown;
  for (size_t b = 0; b < kPlayers.size(); ++b)
    if (r.measured(b)) shown.push_back(b);
  for (size_t b : shown) {
    std::string line = sky::str("<polyline fill=\"none\" stroke=\"", kColours[b], "\" stroke-width=\"1\" "
                                "stroke-opacity=\"0.6\" points=\"");
    for (const EntryRow& row : r.rows)
      if (row.bots[b].plays) line += fmt(X(row.entry)) + "," + fmt(Y(row.bots[b].share())) + " ";
    s += line + "\"/>\n";
    // The league's match wins, joined league to league: the curve a player climbs.
    std::string curve;
    for (int league = 1; league <= leagues; ++league) {
      const LeagueFigures f = r.figures(league, b);
      if (!f.complete) continue;
      // Each league is a flat stretch set half an entry in from its first and last entries: league
      // 1 runs from 0.5 to 10.5. The next starts at 12.5, so the joined line slopes between them.
      const double x0 = X((league - 1) * kEntriesPerLeague + 0.5), x1 = X(league * kEntriesPerLeague - 1.5);
      const double y = Y(f.matchShare);
      curve += fmt(x0) + "," + fmt(y) + " " + fmt(x1) + "," + fmt(y) + " ";
      const double xm = (x0 + x1) / 2;
      s += sky::str("<line x1=\"", fmt(xm), "\" y1=\"", fmt(Y(std::min(1.0, f.matchShare + f.matchMargin))), "\" x2=\"",
                    fmt(xm), "\" y2=\"", fmt(Y(std::max(0.0, f.matchShare - f.matchMargin))), "\" stroke=\"", kColours[b],
                    "\" stroke-width=\"1.5\"><title>league ", league, ", ", kPlayers[b].label, ": ",
                    percent(f.matchShare), " of matches, ", percent(f.points.share()), " of points</title></line>\n");
    }
    if (!curve.empty())
      s += sky::str("<polyline fill=\"none\" stroke=\"", kColours[b], "\" stroke-width=\"3\" points=\"", curve,
                    "\"/>\n");
  }
  const double lx = left + plotW - 230, ly = top + 16;
  s += sky::str("<rect x=\"", lx - 10, "\" y=\"", ly - 12, "\" width=\"230\" height=\"", 18 * shown.size() + 8,
                "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#999999\"/>\n");
  for (size_t i = 0; i < shown.size(); ++i) {
    const double y = ly + 18.0 * static_cast<double>(i);
    s += sky::str("<line x1=\"", lx, "\" y1=\"", y, "\" x2=\"", lx + 24, "\" y2=\"", y, "\" stroke=\"",
                  kColours[shown[i]], "\" stroke-width=\"3\"/><text x=\"", lx + 32, "\" y=\"", y + 4, "\">",
                  kPlayers[shown[i]].label, "</text>\n");
  }
  return s + "</svg>\n";
}

// A share of 0.5 over 100 plays gives 1.96 x 0.05, about 0.098. Four times the plays halve it.
double Tally::margin() const {
  if (!plays) return 0.0;
  const double p = share();
  return 1.96 * std::sqrt(p * (1.0 - p) / plays);
}

std::vector<std::string> curveProblems(const Report& r) {
  std::vector<std::string> out;
  for (size_t b = 0; b < kPlayers.size(); ++b) {
    if (!r.measured(b)) continue;
    const char* who = kPlayers[b].label;
    // Points to the last league that had any plays, so a gap in the measured leagues is bridged.
    // The match checks use prev instead, which is always the league just before, and need both to
    // be complete.
    const Tally* before = nullptr;
    Tally last;
    LeagueFigures prev;
    for (int league = 1; league <= kLeagues; ++league) {
      const LeagueFigures f = r.figures(league, b);
      if (f.points.plays) {
        // Only a rise beyond this league's own margin counts. After 40 %, a league at 46 % with a
        // margin of 5 is reported, and one at 44 % is not.
        if (before && f.points.share() > before->share() + f.points.margin())
          out.push_back(sky::str(who, ": league ", league, " is easier than the one before (",
                                 percent(f.points.share()), " of points against ", percent(before->share()), ")"));
        // Copied out because f ends with this round of the loop while before is still needed in
        // the next.
        last = f.points;
        before = &last;
      }
      if (f.complete && prev.complete) {
        if (f.matchShare > prev.matchShare + f.matchMargin)
          out.push_back(sky::str(who, ": league ", league, " wins more matches than the one before (",
                                 percent(f.matchShare), " against ", percent(prev.matchShare), ")"));
        // Unlike the rises, a fall is compared without any margin: 70 % to 45 % is reported, 70 %
        // to 55 % is not.
        if (prev.matchShare - f.matchShare > kMaxLeagueDrop)
          out.push_back(sky::str(who, ": match wins fall from ", percent(prev.matchShare), " to ",
                                 percent(f.matchShare), " into league ", league));
      }
      if (f.complete) {
        // An infinite count, from a match that can't be won, fails this test too.
        if (b == kAim100 && league == 1 && !(f.matchesToClear <= kNewPlayerClearsFirstIn))
          out.push_back(sky::str(who, ": league 1 takes ", fmt(f.matchesToClear), " matches"));
        if (b == kAim60 && league <= kOrdinaryPlayerFloorUpTo && f.matchShare < kOrdinaryPlayerFloor)
          out.push_back(sky::str(who, ": league ", league, " wins only ", percent(f.matchShare), " of matches"));
        if (b == kCareful && league == kLeagues && f.matchShare > kTopLeagueCeiling)
          out.push_back(sky::str(who, ": league ", league, " still wins ", percent(f.matchShare), " of matches"));
      }
      prev = f;
    }
  }
  // Needs plays by both bots in the entry. The random bot isn't among kCurvePlayers, so a run with
  // the default players never gets a line from here. Equal shares are reported too.
  for (const EntryRow& row : r.rows)
    if (row.bots[kCareful].plays && row.bots[kRandom].plays && row.bots[kRandom].share() >= row.bots[kCareful].share())
      out.push_back(sky::str("entry ", row.entry, ": the random bot wins ", percent(row.bots[kRandom].share()),
                             ", the careful one ", percent(row.bots[kCareful].share())));
  return out;
}

std::string leagueSummary(const Report& r) {
  std::string out =
      "league                player              points  (95 %)  matches (95 %)  to clear  9 in 10   lost: caught "
      "snatched  wall\n";
  auto count = [](const Tally& t, const char* cause) {
    auto it = t.causes.find(cause);
    return it == t.causes.end() ? 0 : it->second;
  };
  for (int league = 1; league <= kLeagues; ++league)
    for (size_t b = 0; b < kPlayers.size(); ++b) {
      const LeagueFigures f = r.figures(league, b);
      if (!f.points.plays) continue;
      char line[320];
      const std::string matches = f.complete ? sky::str(fmt(100 * f.matchShare), " %  +-", fmt(100 * f.matchMargin)) : "-";
      // "-" means the league wasn't played whole, "never" that one of its matches had no chance of
      // being won. The next column shows "-" for a count of 0 as well.
      const std::string clear = !f.complete ? "-" : std::isfinite(f.matchesToClear) ? fmt(f.matchesToClear) : "never";
      const std::string nine = !f.complete || !f.matchesToClear90 ? "-" : sky::str(f.matchesToClear90);
      std::snprintf(line, sizeof line, "%d %-17s  %-18s %5.1f %%  +-%4.1f  %-15s %8s  %7s  %12d %8d %5d\n", league,
                    leagueName(league).c_str(), kPlayers[b].label, 100 * f.points.share(), 100 * f.points.margin(),
                    matches.c_str(), clear.c_str(), nine.c_str(), count(f.points, "caught"),
                    count(f.points, "snatched"), count(f.points, "wall"));
      out += line;
    }
  if (r.failed) out += sky::str(r.failed, " plays gave no outcome\n");
  const std::vector<std::string> problems = curveProblems(r);
  if (problems.empty()) out += "on the curve: every goal is met\n";
  for (const std::string& p : problems) out += "off the curve: " + p + "\n";
  return out;
}

// The league figures as a table: one row per league and player measured.
std::string leaguesCsv(const Report& r) {
  std::string out = "league,player,aim_error,plays,points_share,points_margin,matches_share,matches_margin,"
                    "matches_to_clear,matches_to_clear_9_in_10\n";
  char line[256];
  for (int league = 1; league <= kLeagues; ++league)
    for (size_t b = 0; b < kPlayers.size(); ++b) {
      const LeagueFigures f = r.figures(league, b);
      if (!f.points.plays) continue;
      // Numbers stand in for missing values so that each column stays numeric: aim_error is -1 for
      // a bot that isn't the careful one, and matches_to_clear is -1 both for an incomplete league
      // and for one that can't be won.
      std::snprintf(line, sizeof line, "%d,%s,%.0f,%d,%.3f,%.3f,%.3f,%.3f,%.2f,%d\n", league, kPlayers[b].name,
                    kPlayers[b].skill == BotSkill::Careful ? kPlayers[b].aimError : -1.0, f.points.plays,
                    f.points.share(), f.points.margin(), f.complete ? f.matchShare : 0.0,
                    f.complete ? f.matchMargin : 0.0, f.complete && std::isfinite(f.matchesToClear) ? f.matchesToClear : -1.0,
                    f.complete ? f.matchesToClear90 : 0);
      out += line;
    }
  return out;
}

}  // namespace balance

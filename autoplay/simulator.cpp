#include "autoplay/simulator.h"

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <utility>

#include <nlohmann/json.hpp>

#include "autoplay/stale_screens.h"
#include "autoplay/wall_pacer.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/sub_class.h"
#include "base/game_enums.h"
#include "progress/main_menu.h"
#include "services/plugin_host.h"
#include "services/plugin_manager.h"

namespace {

using Json = nlohmann::json;

// Every stored value, by key (sorted), as a number or a text.
std::map<std::string, Json> snapshot(const sky::PrefStore& prefs) {
  static const std::string kNotText = "\x01";
  std::map<std::string, Json> out;
  for (const std::string& k : prefs.keys()) {
    const std::string s = prefs.getString(k, kNotText);
    out[k] = s == kNotText ? Json(prefs.getInt(k)) : Json(s);
  }
  return out;
}

bool shown(const sky::Ref<sky::GameObject>& go) { return go && go->activeInHierarchy(); }
bool shown(const sky::GameObject* go) { return go && go->activeInHierarchy(); }

// The plug-in manager's advert counters, read around every frame: the cash paid in on a frame
// that granted a reward is what the reward paid (a video's cash arrives on the frame it is granted).
class AdsTracker {
 public:
  void beforeStep() {
    cashBefore_ = GameManager::CashPaidIn;
    rewardsBefore_ = PluginManager::Instance ? PluginManager::Instance->rewardsGranted : 0;
  }
  void afterStep() {
    const PluginManager* pm = PluginManager::Instance;
    if (!pm) return;
    total.interstitials = pm->interstitialsShown;
    total.rewards = pm->rewardsGranted;
    if (pm->rewardsGranted > rewardsBefore_) total.rewardsPaid += GameManager::CashPaidIn - cashBefore_;
  }
  AdsCount sinceLastLine() {
    const AdsCount d{total.interstitials - reported_.interstitials, total.rewards - reported_.rewards,
                     total.rewardsPaid - reported_.rewardsPaid};
    reported_ = total;
    return d;
  }
  AdsCount total;

 private:
  AdsCount reported_;
  long long cashBefore_ = 0;
  int rewardsBefore_ = 0;
};

nlohmann::ordered_json adsJson(const AdsCount& a) {
  return {{"interstitials", a.interstitials}, {"rewards", a.rewards}, {"rewards_paid", a.rewardsPaid}};
}

// The standing now, with the payments made since the standing taken before (reported counts).
Standing standingOf(const sky::PrefStore& prefs, long long& reportedIn, long long& reportedOut) {
  Standing s;
  s.cash = prefs.getInt(GameEnums::GAMECASH);
  s.paidIn = GameManager::CashPaidIn - std::exchange(reportedIn, GameManager::CashPaidIn);
  s.spent = GameManager::CashSpent - std::exchange(reportedOut, GameManager::CashSpent);
  s.league = prefs.getInt(GameEnums::CURRENT_TOURNAMENT);
  s.leagueGames = prefs.getInt(GameEnums::TOURNAMENT_GAMES);
  return s;
}

void putStanding(nlohmann::ordered_json& j, const Standing& s) {
  j["cash"] = s.cash;
  j["cash_paid"] = {{"in", s.paidIn}, {"out", s.spent}};
  j["league"] = {{"CURRENT_TOURNAMENT", s.league}, {"TOURNAMENT_GAMES", s.leagueGames}};
  j["ads"] = adsJson(s.ads);
}

// The screens that follow a match result, up to the next match or the menu.
const char* const kAfterMatchScreens[] = {"ChestBoxesParent", "BestPrizeUI", "CharUnlockUI"};

// Watches the session frame by frame and turns what it sees into plays and matches.
class Observer {
 public:
  Observer(sky::Engine& e, AdsTracker& ads) : engine_(e), ads_(ads) {}

  // After each step. Returns true when a match has just been decided (then `finished` holds it).
  bool observe() {
    GameManager* gm = GameManager::instance;
    const GameScript* gs = GameScript::instance;
    if (!gm || !gs) return false;
    const DiscScript* disc = gs->Disc.get();
    bool decided = false;

    // A play is counted on the frame the session marks it over (penalty shots aside): a level
    // that was built and replaced before anything was decided on it (the menu's Play rebuilds the
    // level, a penalty game takes its place) was never played. Its layout entry is the one the
    // point was played on, from the score and progress seen the frame before. A match decision
    // due from an earlier lost point can run in the very frame of the deciding point and clear
    // both scores at once; the point's own score then comes from the frame before.
    const bool over = GameManager::GameOver;
    const int levels = engine_.prefs().getInt(GameEnums::LEVELSCOMPLETED);
    if (over && !wasOver_ && GameManager::Started && !GameManager::PenalityShot) {
      PlayRecord p;
      p.won = GameManager::Wonbool;
      const int tableSize = static_cast<int>(gm->ZonesDetails.size());
      p.entry = layoutEntryIndex(lastLevels_, lastPlayerScore_, tableSize);
      if (p.entry >= 0 && p.entry < tableSize)
        p.zones = static_cast<int>(gm->ZonesDetails[static_cast<size_t>(p.entry)].ZoneNumbers.size());
      if (p.won) {
        p.cause = "delivered";
      } else {
        const auto* body = disc ? disc->gameObject().getComponent<sky::RigidBody>() : nullptr;
        p.cause = body && !body->isKinematic() ? "wall" : flyingBefore_ ? "caught" : "snatched";
      }
      current_.plays.push_back(p);
      const bool clearedNow = GameManager::PlayerScore == 0 && GameManager::AIScore == 0;
      current_.playerScore = clearedNow ? lastPlayerScore_ + (p.won ? 1 : 0) : GameManager::PlayerScore;
      current_.aiScore = clearedNow ? lastAIScore_ + (p.won ? 0 : 1) : GameManager::AIScore;
      ended.push_back(p);
      lastEvent_ = engine_.time().frameCount;
    }
    wasOver_ = over;
    lastPlayerScore_ = GameManager::PlayerScore;
    lastAIScore_ = GameManager::AIScore;
    lastLevels_ = levels;
    // The match is decided when a match screen opens, and reported once the player has left its
    // last screen (the chest boxes, prize cards and unlock panel after a win).
    const bool won = shown(gm->GameWonUI), lost = shown(gm->GameOverUI);
    if ((won || lost) && !matchScreen_ && !current_.plays.empty()) {
      current_.won = won;
      decidedMatch_ = current_;
      pendingMatch_ = true;
      current_ = MatchRecord{};
      lastEvent_ = engine_.time().frameCount;
    }
    matchScreen_ = won || lost;
    if (pendingMatch_ && !matchScreen_ && !afterMatchShown()) {
      pendingMatch_ = false;
      finished = decidedMatch_;
      finished.standing = standingOf(engine_.prefs(), reportedIn_, reportedOut_);
      finished.standing.ads = ads_.sinceLastLine();
      decided = true;
      lastEvent_ = engine_.time().frameCount;
    }
    // A penalty game: its result screen, reported when the player leaves it.
    const bool penaltyWon = shown(gm->PenalityWonUI), penaltyLost = shown(gm->PenalityLostUI);
    if ((penaltyWon || penaltyLost) && !penaltyScreen_) {
      pendingPenalty_ = PenaltyRecord{penaltyWon, {}};
      lastEvent_ = engine_.time().frameCount;
    }
    if (penaltyScreen_ && !(penaltyWon || penaltyLost)) {
      pendingPenalty_.standing = standingOf(engine_.prefs(), reportedIn_, reportedOut_);
      pendingPenalty_.standing.ads = ads_.sinceLastLine();
      penaltyDone = true;
      penalty = pendingPenalty_;
      lastEvent_ = engine_.time().frameCount;
    }
    penaltyScreen_ = penaltyWon || penaltyLost;
    flyingBefore_ = disc && disc->Flying;
    return decided;
  }

  MatchRecord finished;
  std::vector<PlayRecord> ended;  // every play that has ended
  PenaltyRecord penalty;
  bool penaltyDone = false;  // set when a penalty game has been left; the caller clears it
  uint64_t lastEvent_ = 0;

 private:
  sky::Engine& engine_;
  AdsTracker& ads_;
  MatchRecord current_;
  bool afterMatchShown() const {
    for (const char* name : kAfterMatchScreens)
      if (shown(engine_.find(name))) return true;
    return false;
  }

  bool wasOver_ = true;  // a play is counted when the session goes from running to over
  int lastPlayerScore_ = 0, lastAIScore_ = 0, lastLevels_ = 1;  // as seen the frame before
  bool matchScreen_ = false;
  bool pendingMatch_ = false;
  MatchRecord decidedMatch_;
  bool penaltyScreen_ = false;
  PenaltyRecord pendingPenalty_;
  bool flyingBefore_ = false;
  long long reportedIn_ = GameManager::CashPaidIn, reportedOut_ = GameManager::CashSpent;
};

uint64_t framesOf(float seconds) { return static_cast<uint64_t>(std::lround(seconds * sky::Time::kFrameRate)); }

}  // namespace

bool parseBotSkill(const std::string& text, BotSkill& skill) {
  if (text == "random") skill = BotSkill::Random;
  else if (text == "careful") skill = BotSkill::Careful;
  else return false;
  return true;
}

std::string matchLine(const MatchRecord& m) {
  nlohmann::ordered_json j;
  j["match"] = m.match;
  j["won"] = m.won;
  j["player_score"] = m.playerScore;
  j["ai_score"] = m.aiScore;
  nlohmann::ordered_json plays = nlohmann::ordered_json::array();
  for (const PlayRecord& p : m.plays)
    plays.push_back({{"entry", p.entry}, {"zones", p.zones}, {"result", p.won ? "won" : "lost"}, {"cause", p.cause}});
  j["plays"] = std::move(plays);
  putStanding(j, m.standing);
  return j.dump();
}

std::string penaltyLine(const PenaltyRecord& p) {
  nlohmann::ordered_json j;
  j["penalty"] = p.won ? "won" : "lost";
  putStanding(j, p.standing);
  return j.dump();
}

SimulationResult runSimulation(sky::Engine& engine, const SimulatorOptions& options, std::ostream& out) {
  SimulationResult result;
  const uint64_t firstFrame = engine.time().frameCount;
  const std::map<std::string, Json> before = snapshot(engine.prefs());
  const std::unique_ptr<AutoplayBot> finger =
      options.router ? std::make_unique<AutoplayBot>(engine, *options.router, options.skill, options.seed)
                     : std::make_unique<AutoplayBot>(engine, options.skill, options.seed);
  AutoplayBot& bot = *finger;
  bot.setPenaltyEvery(options.penaltyEvery);
  bot.setAimError(options.aimError);
  AdsTracker ads;
  Observer observer(engine, ads);
  StaleScreenWatch stale;
  const auto wallStart = std::chrono::steady_clock::now();
  int pointsWon = 0;
  // Error lines are counted for the summary (kept only until counted, so a long run stays small).
  sky::log::Capture log;
  int logErrors = options.errorsBefore;

  WallPacer pacer(sky::Time::kFixedStep);
  const std::function<bool()> pending =
      options.outsidePending ? options.outsidePending : [&engine] { return services::outsideWorkPending(engine); };
  auto step = [&] {
    pacer.beforeFrame(pending());
    ads.beforeStep();
    engine.step();
    ads.afterStep();
    stale.observe();
  };

  // The start-up scene hands over to the game scene once its probe has answered.
  const uint64_t startupLimit = firstFrame + framesOf(options.startupSeconds);
  while (!(MainMenu::instance && GameManager::instance) && engine.time().frameCount < startupLimit) step();
  if (!MainMenu::instance || !GameManager::instance) {
    sky::log::error("autoplay: the game scene did not appear; nothing was played");
    result.stalled = true;
  }
  observer.lastEvent_ = engine.time().frameCount;

  auto playsDone = [&] {
    return (options.plays > 0 && static_cast<int>(observer.ended.size()) >= options.plays) ||
           (options.penalties > 0 && static_cast<int>(result.penalties.size()) >= options.penalties);
  };
  while (!result.stalled && static_cast<int>(result.matches.size()) < options.matches && !playsDone()) {
    bot.act();
    step();
    const bool decided = observer.observe();
    if (observer.penaltyDone) {
      observer.penaltyDone = false;
      observer.penalty.atSeconds = static_cast<double>(engine.time().frameCount - firstFrame) / sky::Time::kFrameRate;
      out << penaltyLine(observer.penalty) << '\n' << std::flush;
      result.penalties.push_back(observer.penalty);
    }
    if (decided) {
      MatchRecord m = observer.finished;
      m.match = static_cast<int>(result.matches.size()) + 1;
      m.atSeconds = static_cast<double>(engine.time().frameCount - firstFrame) / sky::Time::kFrameRate;
      for (const PlayRecord& p : m.plays) pointsWon += p.won ? 1 : 0;
      out << matchLine(m) << '\n' << std::flush;
      logErrors += log.errorCount();
      log.clear();
      result.matches.push_back(std::move(m));
      if (options.progress) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const int done = static_cast<int>(result.matches.size());
        const double left = wall / done * (options.matches - done);
        *options.progress << "\rskydisc autoplay: " << done << "/" << options.matches << " matches, " << pointsWon
                          << " points won, about " << static_cast<int>(std::ceil(left)) << " s left   " << std::flush;
      }
    }
    if (engine.time().frameCount - observer.lastEvent_ > framesOf(options.stallSeconds)) {
      sky::log::error(sky::str("autoplay: nothing happened for ", options.stallSeconds,
                               " s of game time; stopping after ", result.matches.size(), " matches"));
      result.stalled = true;
    }
  }
  if (options.progress) *options.progress << '\n' << std::flush;

  result.plays = observer.ended;
  result.frames = engine.time().frameCount - firstFrame;
  nlohmann::ordered_json summary;
  summary["summary"] = true;
  summary["matches"] = result.matches.size();
  int won = 0;
  for (const MatchRecord& m : result.matches) won += m.won ? 1 : 0;
  summary["matches_won"] = won;
  summary["points_won"] = pointsWon;
  summary["game_seconds"] = static_cast<double>(result.frames) / sky::Time::kFrameRate;
  summary["log_errors"] = logErrors + log.errorCount();
  result.ads = ads.total;
  result.staleScreens = stale.count();
  result.waitedSeconds = pacer.waitedSeconds();
  summary["ads"] = adsJson(result.ads);
  summary["stale_screens"] = result.staleScreens;
  // Rounded to the millisecond: a run that never waits writes exactly 0.
  summary["wall_seconds_waiting"] = std::round(result.waitedSeconds * 1000.0) / 1000.0;
  if (result.stalled) summary["stalled"] = true;
  Json changed = Json::object();
  for (const auto& [key, value] : snapshot(engine.prefs())) {
    auto it = before.find(key);
    if (it == before.end() || it->second != value) changed[key] = value;
  }
  summary["prefs_changed"] = std::move(changed);
  result.summaryLine = summary.dump();
  out << result.summaryLine << '\n' << std::flush;
  return result;
}

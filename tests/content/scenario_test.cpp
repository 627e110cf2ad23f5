// Whole matches played headless by the bot through the input layer, with a fixed seed.
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "autoplay/simulator.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/player_script.h"
#include "base/game_enums.h"
#include "engine/ui/pointer_router.h"
#include "progress/initialize_prefabs.h"
#include "tests/content/content_fixture.h"

using content_test::Game;

namespace {

struct SimRun {
  std::string output;
  SimulationResult result;
};

SimRun simulate(int matches, uint64_t seed, BotSkill skill, const std::function<void(Game&)>& before = {}) {
  Game g(seed);
  if (before) before(g);
  SimulatorOptions o;
  o.matches = matches;
  o.seed = seed;
  o.skill = skill;
  std::ostringstream out;
  SimRun r;
  r.result = runSimulation(*g.engine, o, out);
  r.output = out.str();
  return r;
}

}  // namespace

TEST(Scenario, OneMatchThroughTheInputLayerEndsInTheRightProgress) {
  const SimRun r = simulate(1, 7, BotSkill::Careful);
  ASSERT_FALSE(r.result.stalled);
  ASSERT_EQ(r.result.matches.size(), 1u);
  const MatchRecord& m = r.result.matches[0];
  // Plays: won points use the next entry, lost ones repeat it.
  int player = 0, ai = 0;
  for (const PlayRecord& p : m.plays) {
    EXPECT_EQ(p.entry, player) << "fresh install: entry = score of the player's team";
    EXPECT_TRUE(p.cause == (p.won ? "delivered" : p.cause)) << p.cause;
    EXPECT_TRUE(p.cause == "delivered" || p.cause == "caught" || p.cause == "snatched" || p.cause == "wall");
    (p.won ? player : ai) += 1;
  }
  EXPECT_EQ(m.playerScore, player);
  EXPECT_EQ(m.aiScore, ai);
  EXPECT_EQ(std::max(player, ai), 3);
  EXPECT_EQ(m.won, player == 3);

  const nlohmann::json summary = nlohmann::json::parse(r.result.summaryLine);
  const nlohmann::json& changed = summary["prefs_changed"];
  if (m.won) {
    EXPECT_EQ(changed["levelscompleted"], 4);
    EXPECT_EQ(changed["TOURNAMENT_GAMES"], 1);
    EXPECT_EQ(changed["AI_DRESS"], 1);
  } else {
    EXPECT_EQ(changed["levelscompleted"], 1);  // the first-run value, written by this run
    EXPECT_EQ(changed["TOURNAMENT_GAMES"], 0);
  }
  EXPECT_GT(summary["game_seconds"].get<double>(), 10.0);
}

TEST(Scenario, ProgressContinuesFromTheStoreAndPastTheTable) {
  // An install far past the last league keeps playing the fields of the last three leagues: 40 won
  // matches put the next play 36 entries past the end, at the first of those fields again.
  const SimRun r = simulate(1, 3, BotSkill::Careful, [](Game& g) {
    InitializePrefabs::Initialize(g.engine->prefs());
    g.engine->prefs().setInt(GameEnums::LEVELSCOMPLETED, 1 + 3 * 40);
    g.engine->prefs().setInt(GameEnums::AI_DRESS, 29);
  });
  ASSERT_EQ(r.result.matches.size(), 1u);
  ASSERT_FALSE(r.result.matches[0].plays.empty());
  EXPECT_EQ(r.result.matches[0].plays[0].entry, 48);
  for (const PlayRecord& p : r.result.matches[0].plays) {
    EXPECT_GE(p.entry, 48);
    EXPECT_LT(p.entry, 84);
  }
  const nlohmann::json summary = nlohmann::json::parse(r.result.summaryLine);
  if (r.result.matches[0].won) {
    EXPECT_EQ(summary["prefs_changed"]["AI_DRESS"], 0);  // 30 teams in a cycle
  }
}

TEST(Scenario, SameSeedSameTrace) {
  for (BotSkill skill : {BotSkill::Careful, BotSkill::Random}) {
    const SimRun a = simulate(3, 11, skill);
    const SimRun b = simulate(3, 11, skill);
    EXPECT_FALSE(a.output.empty());
    EXPECT_EQ(a.output, b.output);
    EXPECT_EQ(a.result.frames, b.result.frames);
  }
}

TEST(Scenario, TheRandomBotMeetsEveryWayOfLosing) {
  // The first league stands in the way of a random aim: about one point in thirteen gets through.
  const SimRun r = simulate(20, 5, BotSkill::Random);
  ASSERT_FALSE(r.result.stalled);
  std::set<std::string> causes;
  for (const MatchRecord& m : r.result.matches)
    for (const PlayRecord& p : m.plays) causes.insert(p.cause);
  EXPECT_TRUE(causes.count("delivered"));
  EXPECT_TRUE(causes.count("caught"));
}

// The bot's taps and drags take the player's way in, so a fault there shows in a simulated match.
namespace {
// The finger never comes up: no control acts, so no match starts.
struct DropsReleases : sky::PointerRouter {
  using PointerRouter::PointerRouter;
  void up(glm::vec2) override {}
};
// A release on the field is taken for a cancelled gesture: controls act, but no aim throws.
struct CancelsAims : sky::PointerRouter {
  using PointerRouter::PointerRouter;
  void up(glm::vec2 p) override {
    if (owner() == Owner::Game) return cancel();
    PointerRouter::up(p);
  }
};
}  // namespace

TEST(Scenario, AFaultInThePointerRouterShowsInTheBotsMatch) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<sky::PointerRouter>(sky::World&)> make;
    bool plays;
  };
  const Case cases[] = {
      {"sound", [](sky::World& w) { return std::make_unique<sky::PointerRouter>(w); }, true},
      {"drops releases", [](sky::World& w) { return std::make_unique<DropsReleases>(w); }, false},
      {"cancels aims", [](sky::World& w) { return std::make_unique<CancelsAims>(w); }, false},
  };
  for (const Case& c : cases) {
    Game g(7);
    const std::unique_ptr<sky::PointerRouter> router = c.make(*g.engine);
    SimulatorOptions o;
    o.seed = 7;
    o.router = router.get();
    o.stallSeconds = 60;
    std::ostringstream out;
    const SimulationResult r = runSimulation(*g.engine, o, out);
    int won = 0;
    for (const PlayRecord& p : r.plays) won += p.won ? 1 : 0;
    EXPECT_EQ(!r.stalled && r.matches.size() == 1 && won > 0, c.plays) << c.what << ": " << out.str();
  }
}

TEST(Scenario, NextPointDuringAFlightLeavesAPlayableField) {
  // A quick finger on a point screen that is still up can start the next point while a pass flies.
  Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  AutoplayBot bot(*g.engine, BotSkill::Careful, 1);
  DiscScript* disc = GameScript::instance->Disc.get();
  for (int f = 0; f < 600 && !disc->Flying; ++f) {
    bot.act();
    g.engine->step();
  }
  ASSERT_TRUE(disc->Flying);
  MainMenu::instance->OpenNewGame();
  g.engine->steps(2);
  EXPECT_FALSE(disc->Flying);
  const int throwsBefore = bot.throws();
  for (int f = 0; f < 600 && !disc->Flying; ++f) {
    bot.act();
    g.engine->step();
  }
  EXPECT_TRUE(disc->Flying);
  EXPECT_GT(bot.throws(), throwsBefore);
}

TEST(Bot, CarefulDragBendsAroundAnOpponentOnTheLine) {
  Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  g.engine->steps(2);
  // Whatever stands in zone 0, put one opponent straight on the line of the first pass.
  GameScript* gs = GameScript::instance;
  const glm::vec3 a = gs->StartPoints[0]->position(), b = gs->EndPoints[0]->position();
  std::vector<AIScript*> ais = g.engine->findObjectsOfType<AIScript>();
  ASSERT_FALSE(ais.empty());
  for (AIScript* ai : ais) ai->transform().setPosition({50, 1.2f, 0});  // out of the way
  ais[0]->enemyType = EnemyType::Stationary;
  ais[0]->transform().setPosition((a + b) / 2.0f);
  AutoplayBot bot(*g.engine, BotSkill::Careful, 1);
  const AutoplayBot::Choice c = bot.chooseCarefulDrag();
  EXPECT_GT(std::abs(c.drag), 100.0f);
  EXPECT_GT(c.clearance, 0.0f);
}

TEST(Bot, AimsWhenTheChargeFilledAfterTheCatch) {
  // A late dive can fill the charge once the receiver has caught: no hammer shot comes then, and a
  // bot that waited for one would hold the disc for ever.
  Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  g.engine->steps(2);
  GameManager::Charge = 5;
  AutoplayBot bot(*g.engine, BotSkill::Careful, 1);
  DiscScript* disc = GameScript::instance->Disc.get();
  for (int f = 0; f < 600 && !disc->Flying && !disc->Dead; ++f) {
    bot.act();
    g.engine->step();
  }
  EXPECT_TRUE(disc->Flying || disc->Dead);
  EXPECT_EQ(bot.throws(), 1);
}

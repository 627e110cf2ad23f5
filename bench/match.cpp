// Match play cost: one frame of the busiest play (8 zones, every opponent moving, the disc in the
// air, the aim curve drawn), whole matches played by the autoplay bot, and runs of consecutive
// matches in one process, whose cost per game second must not grow with the run's length.
#include <benchmark/benchmark.h>

#include <sstream>

#include "autoplay/autoplay_bot.h"
#include "autoplay/simulator.h"
#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/trajectory_script.h"
#include "progress/main_menu.h"

namespace {

std::unique_ptr<sky::Engine> game(uint64_t seed, int levelsCompleted) {
  resetGameStatics();
  auto e = std::make_unique<sky::Engine>();
  e->random().setSeed(seed);
  startGameAlone(*e, SKY_ASSETS_DIR, levelsCompleted);
  return e;
}

// The last league's first play (8 zones), started, with every opponent switched on and moving
// (shufflers and runners), a pass in the air and the aim curve drawn.
void BM_BusiestPlayFrame(benchmark::State& state) {
  auto e = game(1, 1 + 3 * 26);  // entry 78: the last league
  e->steps(2);
  MainMenu::instance->StartGame();
  e->steps(2);
  GameScript* gs = GameScript::instance;
  for (AIScript* ai : e->findObjectsOfType<AIScript>()) {
    if (ai->enemyType == EnemyType::Stationary) ai->enemyType = EnemyType::Sideways;
    ai->Enable(gs->Players[0].get());
  }
  // Keep the disc in the air and the curve shown without ending the play: the disc flies far above
  // the opponents' reach along a long path, and the curve is drawn between two team-mates.
  DiscScript* disc = gs->Disc.get();
  disc->transform().setParent(nullptr, true);
  disc->Flying = true;
  std::vector<glm::vec3> path;
  for (int i = 1; i <= 50; ++i) path.push_back({0.0f, 30.0f, 8.0f * static_cast<float>(i)});
  e->tweens().path(disc->transform(), path, 1e6f);
  gs->Trajectory->InitTrajectory(*gs->StartPoints[2], *gs->EndPoints[2]);
  const int opponents = static_cast<int>(e->findObjectsOfType<AIScript>().size());
  for (auto _ : state) e->step();
  state.counters["opponents"] = opponents;
  state.counters["objects"] = static_cast<double>(e->objects().size());
}
BENCHMARK(BM_BusiestPlayFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Plays `matches` matches per iteration from a store at `levelsCompleted`, each iteration in a
// fresh engine (seeded by `seed(i)`); reports game seconds per real second.
template <class Seed>
void playMatches(benchmark::State& state, int matches, int levelsCompleted, int penaltyEvery, Seed seed) {
  double gameSeconds = 0;
  uint64_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint64_t s = seed(i++);
    auto e = game(s, levelsCompleted);
    state.ResumeTiming();
    SimulatorOptions o;
    o.matches = matches;
    o.seed = s;
    o.penaltyEvery = penaltyEvery;
    std::ostringstream out;
    const SimulationResult r = runSimulation(*e, o, out);
    gameSeconds += static_cast<double>(r.frames) / sky::Time::kFrameRate;
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

// Whole matches by the careful bot from a fresh install.
void BM_MatchSimulation(benchmark::State& state) {
  playMatches(state, 1, 1, SimulatorOptions{}.penaltyEvery, [](uint64_t i) { return i + 1; });
}
BENCHMARK(BM_MatchSimulation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// N consecutive matches (penalty games between them) in one engine from a fresh install, as one
// headless run plays them: the later leagues, and anything left over from earlier matches, count.
// realtime_x should stay about the same as N grows.
void BM_ConsecutiveMatches(benchmark::State& state) {
  playMatches(state, static_cast<int>(state.range(0)), 1, SimulatorOptions{}.penaltyEvery, [](uint64_t) { return 2; });
}
BENCHMARK(BM_ConsecutiveMatches)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// A whole match in the last league (eight-zone plays), from a store that has reached it.
void BM_LastLeagueMatch(benchmark::State& state) {
  playMatches(state, 1, 1 + 3 * 26, 0, [](uint64_t i) { return i + 1; });
}
BENCHMARK(BM_LastLeagueMatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The string links of the shipped game: a delayed self-call, a message, a call or an animation
// event whose name one side renames fails every test of the shipped scene (the fixture checks
// World::linkProblems) and is an error line as the scene is built.
#include <gtest/gtest-spi.h>

#include <optional>

#include "content/animation_sets.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "match/game_manager.h"
#include "match/player_script.h"
#include "progress/main_menu.h"
#include "tests/content/content_fixture.h"

namespace {

// A link as the game declares one, renamed on the sending side (renaming the published name is
// the same mismatch seen from the other end).
std::optional<sky::OpLink<GameManager>> renamedSelfCall;
std::optional<sky::OpLink<MainMenu>> renamedCall;
std::optional<sky::MessageLink> renamedMessage;

sky::GameObject* hint() { return GameManager::instance ? GameManager::instance->HelpNew.get() : nullptr; }

// A level whose first team-mate's throw clip raises "ThrowDisk" where the behaviour publishes ThrowDisc.
sky::GameObject& levelWithRenamedEvent(sky::World& w) {
  sky::GameObject* level = w.instantiate("OpponentCount_1");
  auto set = std::make_shared<sky::AnimationSet>(*teamMateAnimationSet());
  for (sky::Clip& clip : set->clips)
    for (sky::ClipEvent& e : clip.events)
      if (e.op == "ThrowDisc") e.op = "ThrowDisk";
  PlayerScript* mate = level->getComponentInChildren<PlayerScript>(true);
  mate->gameObject().getComponent<sky::Animator>()->setAnimationSet(set);
  return *level;
}

void buildGame() { content_test::Game g; }

void buildLevelWithRenamedEvent() {
  content_test::Game g;
  g.engine->registerTemplate("RenamedEventLevel", &levelWithRenamedEvent);
  g.engine->instantiate("RenamedEventLevel");
}

}  // namespace

TEST(StringLinks, EveryLinkOfTheShippedGameResolves) {
  sky::log::Capture log;
  content_test::Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();  // the first level, its zones and their animators
  g.engine->steps(2);
  EXPECT_TRUE(g.engine->linkProblems().empty());
  EXPECT_FALSE(log.contains("string link"));
  EXPECT_FALSE(log.contains("animation event"));
  EXPECT_GE(sky::OpLinkBase::all().size(), 15u) << "the game declares its links";
}

TEST(StringLinks, ARenamedLinkOfEachKindFailsTheShippedScene) {
  // The hint message, a point result's delayed call, the balance count-up's call.
  renamedMessage.emplace("ShowHelp3", &hint, __FILE__, __LINE__);
  EXPECT_NONFATAL_FAILURE(buildGame(), "\"ShowHelp3\"");
  renamedMessage.reset();

  renamedSelfCall.emplace("WonUi", __FILE__, __LINE__);
  EXPECT_NONFATAL_FAILURE(buildGame(), "GameManager publishes no operation of that name");
  renamedSelfCall.reset();

  renamedCall.emplace("CharPercentFil", __FILE__, __LINE__);
  {
    sky::log::Capture log;
    EXPECT_NONFATAL_FAILURE(buildGame(), "\"CharPercentFil\"");
    EXPECT_TRUE(log.contains("string_links_test.cpp")) << "the error line says where the link is written";
  }
  renamedCall.reset();

  // An animation event, checked when the level holding it is built.
  EXPECT_NONFATAL_FAILURE(buildLevelWithRenamedEvent(), "animation event \"ThrowDisk\"");

  // Back to the game's own links: nothing is reported.
  buildGame();
}

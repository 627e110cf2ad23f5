// The marks that make a play readable, on the shipped zones and levels.
#include <set>

#include "content/play_marks.h"
#include "engine/render/render.h"
#include "match/ai_script.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "tests/content/content_fixture.h"

namespace {

// Starts a fresh game for each test and reads the visible aids out of the object hierarchy: the
// ring and arrows under each opponent, and the marker over the next receiver. The tests set state
// directly, through an opponent's type, the segment index or the game-over flag, then step a frame
// and look at which objects are active, where they stand and what colour they have. The lookup
// helper gives null for a name it does not find.
sky::GameObject* child(sky::GameObject& go, const char* name) {
  sky::Transform* t = go.transform().find(name);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

TEST(PlayMarks, EveryOpponentShowsHisCatchReachOnTheGroundInTheColourOfHowHeMoves) {
  content_test::Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();  // the marks show in play
  std::set<EnemyType> seen;
  for (const std::string& name : GameManager::instance->Zones) {
    sky::GameObject* zone = g.engine->instantiate(name, {0, 0, 20}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(zone, nullptr) << name;
    g.engine->step();
    for (AIScript* ai : zone->getComponentsInChildren<AIScript>()) {
      SCOPED_TRACE(name);
      sky::GameObject* marks = child(ai->gameObject(), "ReachMarks");
      ASSERT_NE(marks, nullptr);
      sky::GameObject* ring = child(*marks, "ReachRing");
      ASSERT_NE(ring, nullptr);
      // The ring's outer edge is the distance at which he takes a passing disc, on the grass.
      EXPECT_NEAR(ring->transform().lossyScale().x * 0.5f, AIScript::kCatchDistance, 1e-4f);
      EXPECT_NEAR(ring->transform().position().y, 0.04f, 0.02f);
      const glm::vec4 c = ring->getComponent<sky::MeshRenderer>()->material.color;
      EXPECT_EQ(glm::vec3(c), glm::vec3(enemyAccent(ai->enemyType)));
      EXPECT_LT(c.a, 0.5f) << "laid over the grass, not painted on it";
      // A stationary opponent matches neither this line nor the next, so he must show the ring
      // without arrows.
      EXPECT_EQ(child(*marks, "SideArrows")->activeSelf(), ai->enemyType == EnemyType::Sideways);
      EXPECT_EQ(child(*marks, "Ahead")->activeSelf(), ai->enemyType == EnemyType::GoUpToPlayer);
      seen.insert(ai->enemyType);
    }
    g.engine->destroy(zone);
    // The step lets the destruction take effect before the next zone is built in the same place.
    g.engine->step();
  }
  // Without this count the arrow checks could pass on zones that never contain one of the types.
  EXPECT_EQ(seen.size(), 3u) << "the zones hold every way of moving";
  const glm::vec4 a = enemyAccent(EnemyType::Stationary), b = enemyAccent(EnemyType::Sideways),
                  c = enemyAccent(EnemyType::GoUpToPlayer);
  EXPECT_TRUE(a != b && b != c && a != c);
}

TEST(PlayMarks, AKeeperWhoStartsRunningShowsItsArrow) {
  content_test::Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  sky::GameObject* zone = g.engine->instantiate(GameManager::instance->PenalityZones.front(), {0, 0, 20}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(zone, nullptr);
  g.engine->step();
  AIScript* keeper = zone->getComponentInChildren<AIScript>();
  ASSERT_NE(keeper, nullptr);
  sky::GameObject* marks = child(keeper->gameObject(), "ReachMarks");
  // The type changes after the marks were already set up, so they pass only if they follow the
  // field during play.
  keeper->enemyType = EnemyType::GoUpToPlayer;
  g.engine->step();
  EXPECT_TRUE(child(*marks, "Ahead")->activeSelf());
  EXPECT_EQ(glm::vec3(child(*marks, "ReachRing")->getComponent<sky::MeshRenderer>()->material.color),
            glm::vec3(enemyAccent(EnemyType::GoUpToPlayer)));
}

TEST(PlayMarks, TheReceiverMarkerStandsOverTheNextTeamMateWhilePlayRuns) {
  content_test::Game g;
  g.engine->steps(2);
  auto* marker = g.engine->findObjectOfType<ReceiverMarker>();
  ASSERT_NE(marker, nullptr) << "the level holds the marker";
  EXPECT_FALSE(marker->Marker->activeSelf()) << "hidden in the menu";
  GameManager::StartGame();
  g.engine->steps(2);
  GameScript* gs = GameScript::instance;
  ASSERT_NE(gs, nullptr);
  ASSERT_EQ(gs->Players.size(), 2u) << "the first level: one pass";
  // The receiver of segment i is player i + 1, so segment 0 passes to Players[1].
  const glm::vec3 receiver = gs->Players[1]->transform().position();
  ASSERT_TRUE(marker->Marker->activeSelf());
  const glm::vec3 over = marker->Marker->transform().position();
  EXPECT_NEAR(over.x, receiver.x, 1e-3f);
  EXPECT_NEAR(over.z, receiver.z, 1e-3f);
  EXPECT_GT(over.y, receiver.y + 2.0f) << "over his head";
  EXPECT_NEAR(marker->Ring->transform().position().z, receiver.z, 1e-3f);
  // Segment 1 would need Players[2], which a level with two players does not have.
  gs->SegmentIndex = 1;  // past the last receiver
  g.engine->step();
  EXPECT_FALSE(marker->Marker->activeSelf());
  // Going back to segment 0 shows that hiding is decided anew from the index and is not final.
  gs->SegmentIndex = 0;
  g.engine->step();
  EXPECT_TRUE(marker->Marker->activeSelf());
  // The segment still has a receiver here, so only the decided play can hide the marker.
  GameManager::GameOver = true;
  g.engine->step();
  EXPECT_FALSE(marker->Marker->activeSelf()) << "gone once the play is decided";
}

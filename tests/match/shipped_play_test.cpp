// Match play on the shipped scene and content: the real animation sets, disc, colliders, heights
// and zone templates, which the small fixtures of the other tests do not have.
#include <algorithm>

#include "content/animation_sets.h"
#include "content/navigation.h"
#include "content/play_marks.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "match/trajectory_script.h"
#include "base/game_enums.h"
#include "tests/content/content_fixture.h"

using content_test::Game;

namespace {

struct ShippedPlay : ::testing::Test {
  Game g;
  sky::Engine& engine = *g.engine;
  GameScript* gs = nullptr;
  DiscScript* disc = nullptr;

  void SetUp() override {
    engine.steps(2);
    MainMenu::instance->StartGame();
    engine.steps(2);
    gs = GameScript::instance;
    ASSERT_NE(gs, nullptr);
    disc = gs->Disc.get();
    ASSERT_NE(disc, nullptr);
    ASSERT_GE(gs->segmentCount(), 1);
  }
  PlayerScript* mate(int i) const { return gs->Players.at(static_cast<size_t>(i)).get(); }
  void seconds(float s) { engine.steps(static_cast<int>(s * sky::Time::kFrameRate + 0.5f)); }
  void tap() {
    engine.input().pointerDown({540, 1500});
    engine.step();
    engine.input().pointerUp({540, 1500});
    engine.step();
  }
};

TEST_F(ShippedPlay, ASecondReleaseDuringTheWindUpStillLetsTheDiscGo) {
  tap();
  seconds(0.05f);
  tap();  // a second quick release, before the throw animation reaches its release
  seconds(0.6f);
  EXPECT_FALSE(disc->transform().isChildOf(*mate(0)->Hand)) << "the disc left the thrower's hand";
  EXPECT_TRUE(disc->Flying || gs->SegmentIndex == 1);
}

TEST_F(ShippedPlay, SomeGoalkeepersComeOutAtThePenaltyTakerAndStayOnTheirHeight) {
  struct Case {
    int penalty;  // "PENALITYSHOTSDONE": which goalkeeper zone
    bool comesOut;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}, Case{5, false}}) {
    SCOPED_TRACE(testing::Message() << "goalkeeper zone " << c.penalty);
    engine.prefs().setInt(GameEnums::PENALITYSHOTSDONE, c.penalty);
    MainMenu::instance->PenalityGame();
    engine.steps(2);
    AIScript* keeper = nullptr;
    for (AIScript* ai : engine.findObjectsOfType<AIScript>())
      if (ai->isGoalKeeper) keeper = ai;
    ASSERT_NE(keeper, nullptr);
    const float height = keeper->transform().position().y;
    EXPECT_GT(height, 0.5f) << "shipped opponents stand at hand height";
    // Every keeper starts out shuffling along its line; one that comes out does so only once its
    // shuffle has brought it within 10 of the taker, so the player sees it change.
    auto away = [&] {
      const glm::vec3 taker = mate(0)->transform().position(), k = keeper->transform().position();
      return glm::length(k - taker);
    };
    const float startX = keeper->transform().position().x;
    EXPECT_EQ(keeper->enemyType, EnemyType::Sideways);
    EXPECT_GT(away(), AIScript::kKeeperWakeDistance);
    seconds(0.25f);
    EXPECT_EQ(keeper->enemyType, EnemyType::Sideways) << "still on its line a quarter second in";
    if (c.comesOut) EXPECT_LT(std::abs(keeper->transform().position().x), std::abs(startX)) << "shuffling inwards";
    seconds(3.0f);
    EXPECT_EQ(keeper->enemyType == EnemyType::GoUpToPlayer, c.comesOut);
    EXPECT_FLOAT_EQ(keeper->transform().position().y, height);
    if (c.comesOut) {
      const glm::vec3 taker = mate(0)->transform().position();
      const glm::vec3 k = keeper->transform().position();
      EXPECT_LT(glm::length(glm::vec2(k.x - taker.x, k.z - taker.z)), 8.0f) << "it runs at him";
    }
  }
}

// The won play's celebration: the last thrower dances and, once, sends the disc the last receiver
// holds spinning up out of his hand (a flying disc's 175 g, the receiver's solid body collider).
TEST_F(ShippedPlay, TheCelebrationSendsTheDiscUpOnce) {
  const int last = static_cast<int>(gs->Players.size()) - 1;
  mate(last)->Tie();
  ASSERT_TRUE(disc->transform().isChildOf(*mate(last)->Hand));
  auto* body = disc->gameObject().getComponent<sky::RigidBody>();
  ASSERT_NEAR(body->mass, 0.175f, 0.01f);
  const float y0 = disc->transform().position().y;
  mate(last - 1)->anim->setFloat("Dance", 1);  // the first dance clip raises VictoryThrow
  float top = y0, later = -1e9f, spin = 0;
  for (int f = 0; f < 6 * 60; ++f) {
    engine.step();
    const float y = disc->transform().position().y;
    // By 3 s the toss has come down; the dance has looped three times more by then.
    (f < 3 * 60 ? top : later) = std::max(f < 3 * 60 ? top : later, y);
    spin = std::max(spin, glm::length(body->angularVelocity()));
  }
  EXPECT_GT(top, y0 + 1.5f) << "it rises well clear of his hands";
  EXPECT_GT(spin, 1.0f) << "spinning";
  EXPECT_LT(later, y0 + 0.5f) << "the dance loops; the throw does not";
  EXPECT_FALSE(disc->transform().parent()) << "it stays where it fell";
}

TEST_F(ShippedPlay, TheWonMatchHeadlinePopsOnEveryWonMatch) {
  GameManager* gm = GameManager::instance;
  sky::Transform* pop = gm->GameWonUI->transform().find("PopText");
  ASSERT_NE(pop, nullptr);
  auto* text = pop->gameObject().getComponentInChildren<sky::Text>(true);
  for (int match = 0; match < 2; ++match) {
    SCOPED_TRACE(match);
    GameManager::PlayerScore = 3;
    gm->RestartGame();
    engine.step();
    EXPECT_TRUE(pop->gameObject().activeInHierarchy());
    EXPECT_TRUE(text->enabled());
    EXPECT_FALSE(text->text.empty());
    seconds(2.0f);
    EXPECT_FALSE(text->enabled()) << "it has floated and gone";
    MainMenu::instance->OpenNewGame();  // on to the next match
    engine.steps(2);
  }
}

TEST_F(ShippedPlay, TryagainReloadsTheGameSceneAndTheMatchStateStays) {
  const sky::Ref<sky::GameObject> oldSession(&GameManager::instance->gameObject());
  GameManager::PlayerScore = 2;
  GameManager::AIScore = 1;
  GameManager::instance->Tryagain();
  engine.steps(3);
  EXPECT_FALSE(oldSession) << "the scene was built afresh";
  ASSERT_NE(GameManager::instance, nullptr);
  ASSERT_NE(GameScript::instance, nullptr);
  EXPECT_GE(GameScript::instance->segmentCount(), 1) << "with a level to play";
  EXPECT_EQ(GameManager::PlayerScore, 2) << "the match statics keep their values";
  EXPECT_EQ(GameManager::AIScore, 1);
  EXPECT_FALSE(GameManager::Started);
}

}  // namespace

// A point lost while the player is still bending the aim curve (an opponent takes the disc from
// the thrower mid-aim) leaves nothing of the play over the field under its result screen: no aim
// curve, no receiver marker, no reach marks. Letting go afterwards throws nothing.
TEST_F(ShippedPlay, APlayLostMidAimLeavesNothingOfThePlayUnderItsResultScreen) {
  auto reachShown = [&] {
    for (OpponentMarks* m : engine.findObjectsOfType<OpponentMarks>())
      if (m->Ring->activeInHierarchy()) return true;
    return false;
  };
  struct Case {
    const char* screen;
    int aiScore;
    bool penalty;
  };
  for (const Case c : {Case{"LostUI", 0, false}, Case{"GameLostUI", 2, false}, Case{"PenalityLostUI", 0, true}}) {
    SCOPED_TRACE(c.screen);
    if (c.penalty) {
      MainMenu::instance->PenalityGame();
      engine.steps(2);
      gs = GameScript::instance;
      disc = gs->Disc.get();
    }
    GameManager::AIScore = c.aiScore;
    engine.input().pointerDown({540, 1500});
    engine.step();
    engine.input().pointerMove({700, 1500});
    seconds(0.3f);
    ASSERT_TRUE(gs->Aiming);
    ASSERT_FALSE(gs->Trajectory->lineRenderer->points.empty()) << "the curve is drawn";
    auto* marker = engine.findObjectOfType<ReceiverMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Marker->activeInHierarchy(), !c.penalty);
    EXPECT_TRUE(reachShown());
    // An opponent reaches the thrower and takes the disc from his hand.
    AIScript* taker = engine.findObjectOfType<AIScript>();
    ASSERT_NE(taker, nullptr);
    taker->transform().setPosition(disc->transform().position());
    seconds(3.5f);
    ASSERT_TRUE(disc->Dead);
    ASSERT_TRUE(findControl(engine, c.screen)->activeInHierarchy());
    EXPECT_TRUE(gs->Trajectory->lineRenderer->points.empty()) << "the aim curve is gone";
    EXPECT_FALSE(marker->Marker->activeInHierarchy());
    EXPECT_FALSE(marker->Ring->activeInHierarchy());
    EXPECT_FALSE(reachShown());
    engine.input().pointerUp({700, 1500});
    seconds(0.5f);
    EXPECT_TRUE(gs->Trajectory->lineRenderer->points.empty()) << "letting go throws nothing";
    MainMenu::instance->LoosePointBtn();  // to the menu, over the decided play's level
    engine.steps(2);
    EXPECT_FALSE(reachShown()) << "in the menu";
    MainMenu::instance->OpenNewGame();
    engine.steps(2);
    MainMenu::instance->StartGame();
    engine.steps(2);
    gs = GameScript::instance;
    disc = gs->Disc.get();
  }
}

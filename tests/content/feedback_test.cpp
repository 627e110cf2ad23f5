// What the play screen says the moment a pass is lost.
#include <gtest/gtest.h>

#include "autoplay/autoplay_bot.h"
#include "content/loss_callout.h"
#include "content/navigation.h"
#include "engine/physics/collider.h"
#include "engine/input/input.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "tests/content/content_fixture.h"

namespace {

const sky::Text* callout(sky::World& w) {
  const sky::GameObject* go = findControl(w, "GameUI/LossCallout/Text");
  return go && go->activeInHierarchy() ? go->getComponent<sky::Text>() : nullptr;
}

// A pass taken by an opponent, then one that meets the boards: each is named on the frame after it,
// and the callout is gone once the next play starts.
TEST(LossCallout, NamesEachLostPassAtOnce) {
  content_test::Game g(5);
  AutoplayBot bot(*g.engine, BotSkill::Random, 5);
  sky::Collider* wall = g.engine->find("Wall_Left")->getComponent<sky::Collider>();
  ASSERT_NE(wall, nullptr);
  int caught = 0, walls = 0;
  bool wasLost = false;
  for (int frame = 0; frame < 60 * 60 * 20 && (caught == 0 || walls == 0); ++frame) {
    bot.act();
    g.engine->step();
    DiscScript* disc = GameScript::instance ? GameScript::instance->Disc.get() : nullptr;
    // Once a catch has been seen, the next flight is sent into the boards.
    if (caught > 0 && disc && disc->Flying && !GameManager::GameOver) disc->onCollisionEnter(*wall);
    const bool lost = GameManager::GameOver && !GameManager::Wonbool && disc && disc->Dead;
    if (lost && !wasLost) {
      g.engine->step();  // the frame after the loss
      const sky::Text* t = callout(*g.engine);
      ASSERT_NE(t, nullptr) << "nothing said at frame " << frame;
      EXPECT_EQ(t->text, disc->HitWall ? LossCallout::kWall : LossCallout::kCaught);
      (disc->HitWall ? walls : caught) += 1;
    }
    if (!GameManager::GameOver && GameManager::Started) EXPECT_EQ(callout(*g.engine), nullptr) << "frame " << frame;
    wasLost = lost;
  }
  EXPECT_GT(caught, 0);
  EXPECT_GT(walls, 0);
}

}  // namespace

namespace {

// A lost point's screen closes itself with a delayed match decision. When the next point is played
// and lost before that delay runs out, the decision must not leave the point-lost screen open
// under the match-lost screen.
TEST(ResultScreens, AQuickSecondLossShowsTheMatchScreenAlone) {
  content_test::Game g(2);
  AutoplayBot bot(*g.engine, BotSkill::Careful, 2);
  auto stepFor = [&](float seconds) { g.engine->steps(static_cast<int>(seconds * 60)); };
  ASSERT_TRUE(bot.pressControl("MainMenuUI/PlayBtn"));
  stepFor(1.0f);
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  GameManager::AIScore = 1;
  GameManager::GameOver = true;
  gm->Lost();  // 1 : 2 ... the point-lost screen comes after the result delay
  stepFor(3.2f);
  ASSERT_TRUE(gm->LostUIGO->activeSelf());
  ASSERT_TRUE(bot.pressControl("LostUI/nextbtn"));
  stepFor(2.0f);
  GameManager::GameOver = true;
  gm->Lost();  // the deciding point, lost before the first point's delay has run out
  stepFor(6.0f);
  EXPECT_TRUE(gm->GameOverUI->activeSelf());
  EXPECT_FALSE(gm->LostUIGO->activeSelf()) << "the point-lost screen is open under the match screen";
}

}  // namespace

namespace {

// The praise floats up from the middle of the screen each time it shows; its words must sit clear
// of the thrower, who stands in the middle band of the screen, and of the aim he is drawing.
TEST(Praise, ShowsClearOfTheThrower) {
  content_test::Game g(4);
  AutoplayBot bot(*g.engine, BotSkill::Careful, 4);
  ASSERT_TRUE(bot.pressControl("MainMenuUI/PlayBtn"));
  g.engine->steps(60);
  GameManager* gm = GameManager::instance;
  ASSERT_TRUE(gm && gm->AwesomeTextAnim);
  for (int shown = 0; shown < 2; ++shown) {  // the second showing starts where the first did
    gm->AwesomeTextAnim->setActive(true);
    g.engine->steps(30);
    const sky::GameObject* text = findControl(*g.engine, "GameUI/AwesomeTextAnim/Text");
    ASSERT_TRUE(text && text->activeInHierarchy());
    const sky::Rect r = g.engine->ui().rectOf(*text);
    const float h = sky::Input::kScreenHeight;
    EXPECT_TRUE(r.max.y < 0.4f * h || r.min.y > 0.6f * h) << "praise from " << r.min.y << " to " << r.max.y;
    gm->AwesomeTextAnim->setActive(false);
    g.engine->step();
  }
}

}  // namespace

namespace {

// The first-play hint: the sweeping hand shows with the first words and goes with them the moment
// the player presses, leaving "LET GO TO THROW" alone.
TEST(AimingHint, TheHandGoesOnceThePlayerPresses) {
  content_test::Game g(3);
  AutoplayBot bot(*g.engine, BotSkill::Careful, 3);
  const auto shown = [&](const char* path) {
    const sky::GameObject* go = findControl(*g.engine, path);
    return go && go->activeInHierarchy();
  };
  bool sawHand = false, sawSecond = false;
  for (int frame = 0; frame < 60 * 60 && !sawSecond; ++frame) {
    bot.act();
    g.engine->step();
    if (shown("GameUI/HelpNew/Text")) sawHand = sawHand || shown("GameUI/HelpNew/Text/HandTrack/HandSymbol");
    if (shown("GameUI/HelpNew/Text2")) {
      sawSecond = true;
      EXPECT_FALSE(shown("GameUI/HelpNew/Text/HandTrack/HandSymbol")) << "frame " << frame;
    }
  }
  EXPECT_TRUE(sawHand);
  EXPECT_TRUE(sawSecond);
}

}  // namespace

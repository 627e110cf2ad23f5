/*
 * Drives the two screens that follow a penalty shootout and checks the win counter, the chest
 * payout and the return to the menu. Showing the won screen counts the win and creates a chest;
 * TapToOpen starts the timed payout, and NextBtnClicked leaves penalty mode. The lost screen
 * shares only that last step. Time passes only as the tests step the engine, so the delays are
 * checked without real waiting.
 */
#include "progress/penality_won_script.h"

#include "engine/anim/animation_set.h"
#include "progress/chest_box_sctipt.h"
#include "progress/penality_loose_script.h"
#include "screen_fixture.h"

namespace {

using screen_test::Scene;

// Builds a won screen with its buttons and a small chest template. Each test makes its own,
// starting hidden, in penalty mode and with 10 cash.
struct PenaltyScreens : Scene {
  sky::GameObject* won = nullptr;
  PenalityWonScript* script = nullptr;
  sky::GameObject *tap = nullptr, *next = nullptr;

  PenaltyScreens() {
    // The name must match ChestBoxPrefab below, through which the script is given its chest.
    engine.registerTemplate("Chest", [](sky::World& w) -> sky::GameObject& {
      auto& chest = w.createObject("Chest");
      auto* parts = chest.addComponent<ChestBoxSctipt>();
      parts->ChestAnim = chest.addComponent<sky::Animator>(
          sky::AnimationSetBuilder().state("Open", 0.5f, sky::Loop::No).build());
      parts->CoinsImage = &w.createObject("Coins", &chest.transform());
      return chest;
    });
    won = &object("PenalityWonUI");
    // Hidden before the script is added, so that show() in a test is a real change from hidden to
    // shown.
    won->setActive(false);
    script = won->addComponent<PenalityWonScript>();
    script->ChestBoxPrefab = "Chest";
    gm->PenalityWonUI = won;
    tap = &object("TapBtn", won);
    next = &object("NextBtn", won);
    script->TapBtn = tap;
    script->NextBtn = next;
    GameManager::PenalityShot = true;
    prefs.setInt(GameEnums::GAMECASH, 10);
  }
  int cash() { return engine.prefs().getInt(GameEnums::GAMECASH); }
};

TEST(PenaltyScreens, EveryShowingCountsAWinAndTheChestPaysOnlyAfterTheTap) {
  PenaltyScreens p;
  const int done = p.prefs.getInt(GameEnums::PENALITYSHOTSDONE);
  p.show(*p.won);
  EXPECT_EQ(p.prefs.getInt(GameEnums::PENALITYSHOTSDONE), done + 1);
  // ASSERT rather than EXPECT, because the next line dereferences the clone.
  ASSERT_TRUE(p.script->ChestBoxClone);
  EXPECT_EQ(p.script->ChestBoxClone->transform().parent(), &p.won->transform());
  EXPECT_FALSE(p.script->ChestAnim->enabled());
  EXPECT_TRUE(p.tap->activeSelf());
  EXPECT_FALSE(p.next->activeSelf());
  EXPECT_FALSE(p.script->CoinsImage->activeSelf());
  p.seconds(10);
  EXPECT_EQ(p.cash(), 10);  // no tap, no cash

  p.script->TapToOpen();
  EXPECT_TRUE(p.script->ChestAnim->enabled());
  EXPECT_FALSE(p.tap->activeSelf());
  // The two waits bracket the payout: nothing at 1.95 s after the tap, 10 + 50 = 60 at 2.05 s. The
  // next button is still hidden then and has appeared by 4.05 s.
  p.seconds(1.95f);
  EXPECT_EQ(p.cash(), 10);
  p.seconds(0.1f);
  EXPECT_EQ(p.cash(), 60);
  EXPECT_TRUE(p.script->CoinsImage->activeSelf());
  EXPECT_FALSE(p.next->activeSelf());
  p.seconds(2.0f);
  EXPECT_TRUE(p.next->activeSelf());
  p.seconds(5);
  EXPECT_EQ(p.cash(), 60);  // paid once
}

TEST(PenaltyScreens, LeavingEndsPenaltyModeAndRemovesTheChest) {
  PenaltyScreens p;
  p.show(*p.won);
  // Keeps its own reference to the chest, which tests false once the object is gone; the single
  // step below lets the removal take effect.
  sky::Ref<sky::GameObject> chest = p.script->ChestBoxClone;
  p.script->NextBtnClicked();
  p.engine.steps(1);
  EXPECT_FALSE(GameManager::PenalityShot);
  EXPECT_FALSE(chest);
  EXPECT_TRUE(p.menuScreen->activeSelf());
  EXPECT_FALSE(p.won->activeSelf());
}

TEST(PenaltyScreens, AShowingNotLeftThroughItsButtonLeavesNoSecondChest) {
  PenaltyScreens p;
  p.show(*p.won);
  p.won->setActive(false);
  p.show(*p.won);
  p.engine.steps(1);
  int chests = 0;
  // A chest already marked for destruction may still be found, so it counts as 0.
  for (auto* c : p.engine.findObjectsOfType<ChestBoxSctipt>(true)) chests += c->gameObject().destroyPending() ? 0 : 1;
  EXPECT_EQ(chests, 1);
}

TEST(PenaltyScreens, LostScreenChangesNothingButTheMode) {
  PenaltyScreens p;
  auto* lost = p.object("PenalityLostUI").addComponent<PenalityLooseScript>();
  p.engine.flushNew();
  const int done = p.prefs.getInt(GameEnums::PENALITYSHOTSDONE);
  lost->NextBtnClicked();
  // Longer than the roughly two seconds the won screen takes to pay, so a delayed payout would
  // show up here.
  p.seconds(5);
  EXPECT_FALSE(GameManager::PenalityShot);
  EXPECT_EQ(p.cash(), 10);
  EXPECT_EQ(p.prefs.getInt(GameEnums::PENALITYSHOTSDONE), done);
  EXPECT_TRUE(p.menuScreen->activeSelf());
}

}  // namespace

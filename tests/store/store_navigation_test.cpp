// The store's screens in the real game scene: every row binds, and the menu's controls open and
// close them as a player would press them.
#include "../content/content_fixture.h"
#include "content/navigation.h"
#include "content/store_navigation.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "progress/game_enums.h"

namespace {

struct Menu {
  sky::log::Capture log;  // before the scene is built, so the binding lines are kept
  content_test::Game game;
  sky::Engine& e = *game.engine;
  Menu() { e.steps(3); }

  bool shown(const char* path) {
    sky::GameObject* go = findControl(e, path);
    return go && go->activeInHierarchy();
  }
  void press(const char* path) {
    sky::GameObject* go = findControl(e, path);
    ASSERT_TRUE(go && go->activeInHierarchy()) << path;
    ASSERT_TRUE(e.ui().press(e.ui().rectOf(*go).center())) << path;
    e.steps(2);
  }
};

TEST(StoreNavigation, EveryRowBindsToAControlThatExists) {
  Menu m;
  EXPECT_FALSE(m.log.contains("navigation:")) << "a row did not bind";
  EXPECT_FALSE(m.log.contains("store screens:")) << "a part of the game scene is missing";
  for (const NavigationRow& row : storeNavigationTable()) EXPECT_TRUE(findControl(m.e, row.control)) << row.control;
}

TEST(StoreNavigation, TheMenuOpensEveryStoreScreenAndBack) {
  Menu m;
  struct Case {
    const char* open;
    const char* screen;
    const char* close;
  };
  const Case cases[] = {
      {"MainMenuUI/ClothesBtn", "ClothesShop", "ClothesShop/CloseBtn"},
      {"MainMenuUI/DiscShopBtn", "DiscShop", "DiscShop/CloseBtn"},
      {"MainMenuUI/LeagueBtn", "TournamentDetailsUI", "TournamentDetailsUI/CloseBtn"},
      {"MainMenuUI/CharactersBtn", "CharacterSelection", "CharacterSelection/CloseBtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    m.press(c.open);
    EXPECT_TRUE(m.shown(c.screen));
    m.press(c.close);
    EXPECT_FALSE(m.shown(c.screen));
    EXPECT_TRUE(m.shown("MainMenuUI"));
  }
}

TEST(StoreNavigation, TheRosterBuysAndSelectsThroughItsControls) {
  Menu m;
  m.e.prefs().setInt(GameEnums::GAMECASH, 300);
  m.press("MainMenuUI/CharactersBtn");
  EXPECT_FALSE(m.shown("MainMenuUI"));  // the field and the preview show behind the roster
  m.press("CharacterSelection/AllCharactersList/Character_2");
  EXPECT_TRUE(m.shown("CharacterSelection/BuyBtn"));
  m.press("CharacterSelection/BuyBtn");
  EXPECT_EQ(m.e.prefs().getInt(GameEnums::GAMECASH), 50);
  m.press("CharacterSelection/SelectBtn");
  EXPECT_EQ(m.e.prefs().getInt(GameEnums::SELECTEDCHARACTER), 2);
  EXPECT_FALSE(m.shown("CharacterSelection/BuyBtn"));  // a hidden control cannot be pressed again
}

TEST(StoreNavigation, ThePenaltyControlStartsAPenaltyShot) {
  Menu m;
  m.press("MainMenuUI/PenaltyBtn");
  EXPECT_TRUE(GameManager::PenalityShot);
  EXPECT_FALSE(m.shown("MainMenuUI"));
  EXPECT_TRUE(m.shown("BonusLevelImg"));
  EXPECT_FALSE(m.shown("GameUI"));
}

}  // namespace

// The store's screens in the real game scene: every row binds, and the menu's controls open and
// close them as a player would press them.
#include <vector>

#include "../content/content_fixture.h"
#include "content/navigation.h"
#include "content/store_navigation.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "base/game_enums.h"
#include "match/player_script.h"
#include "store/chest_boxes_script.h"

namespace {

// Runs the real game scene for one test. Members are initialised in the order they are declared,
// so the log capture comes first, and e can be bound only after game exists. Tests that loop over
// cases build a new Menu in each round so that no screen state carries over.
struct Menu {
  sky::log::Capture log;  // before the scene is built, so the binding lines are kept
  content_test::Game game;
  sky::Engine& e = *game.engine;
  Menu() { e.steps(3); }

  bool shown(const char* path) {
    // A path that finds nothing reads as not shown, so an EXPECT_FALSE on a mistyped path would
    // pass; the tests pair most such checks with a positive one.
    sky::GameObject* go = findControl(e, path);
    return go && go->activeInHierarchy();
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting a fraction
  // off.
  void seconds(float s) { e.steps(static_cast<int>(s * sky::Time::kFrameRate + 0.5f)); }
  int cash() { return e.prefs().getInt(GameEnums::GAMECASH); }
  // Presses through the UI at the centre of the control's rectangle rather than calling a handler,
  // so the control has to be active and reachable. A failed ASSERT leaves only this helper; the
  // test that called it goes on. The two frames afterwards let the screens change before the next
  // check.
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
  // Each row is a round trip: the control that opens a screen, the screen's root, and the control
  // that closes it. The rows share one Menu, so each close must bring the main menu back before
  // the next row can press its button.
  const Case cases[] = {
      {"MainMenuUI/ClothesBtn", "ClothesShop", "ClothesShop/CloseBtn"},
      {"MainMenuUI/DiscShopBtn", "DiscShop", "DiscShop/CloseBtn"},
      {"MainMenuUI/LeagueBtn", "TournamentDetailsUI", "TournamentDetailsUI/LeaguePanel/CloseBtn"},
      {"MainMenuUI/CharactersBtn", "CharacterSelection", "CharacterSelection/CloseBtn"},
      {"MainMenuUI/SettingsBtn", "SettingsPopup", "SettingsPopup/Panel/CloseBtn"},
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
  const auto label = [&] { return findControl(m.e, "CharacterSelection/SelectBtn/Label")->getComponent<sky::Text>()->text; };
  EXPECT_EQ(label(), "Selected");
  // Opened again the control reads Select, and a leftover BUY is gone: the owned character costs nothing.
  m.press("CharacterSelection/AllCharactersList/Character_3");
  m.press("CharacterSelection/CloseBtn");
  m.press("MainMenuUI/CharactersBtn");
  EXPECT_EQ(label(), "Select");
  EXPECT_TRUE(m.shown("CharacterSelection/SelectBtn"));
  EXPECT_FALSE(m.shown("CharacterSelection/BuyBtn"));
  m.press("CharacterSelection/AllCharactersList/Character_2");
  EXPECT_EQ(label(), "Select");
  EXPECT_EQ(m.e.prefs().getInt(GameEnums::GAMECASH), 50);
}

TEST(StoreNavigation, EquippedClothesShowOnTheTeamOnTheField) {
  Menu m;
  // The sleeves ("Shirt" parts) of every team-mate of the level behind the menu.
  auto sleeves = [&] {
    // The search runs afresh on each call, and colours are compared by position, so the check
    // relies on both calls listing the renderers in the same order.
    std::vector<glm::vec4> out;
    for (PlayerScript* mate : m.e.findObjectsOfType<PlayerScript>())
      for (sky::MeshRenderer* r : mate->gameObject().getComponentsInChildren<sky::MeshRenderer>(true))
        if (r->gameObject().name() == "Shirt") out.push_back(r->material.color);
    return out;
  };
  const std::vector<glm::vec4> before = sleeves();
  // Without any sleeves the comparisons below would pass on empty lists.
  ASSERT_FALSE(before.empty());
  m.press("MainMenuUI/ClothesBtn");
  m.press("ClothesShop/Tab_Shirt/Item_1");  // bought
  // Buying alone must not change the team's colours; wearing the item takes the second press on
  // the same control.
  EXPECT_EQ(sleeves(), before);
  m.press("ClothesShop/Tab_Shirt/Item_1");  // worn
  const std::vector<glm::vec4> after = sleeves();
  ASSERT_EQ(after.size(), before.size());
  // Every sleeve has to change, not just one player's.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << i;
}

TEST(StoreNavigation, ThePenaltyControlStartsAPenaltyShot) {
  Menu m;
  m.press("MainMenuUI/PenaltyBtn");
  EXPECT_TRUE(GameManager::PenalityShot);
  EXPECT_FALSE(m.shown("MainMenuUI"));
  EXPECT_TRUE(m.shown("BonusLevelImg"));
  EXPECT_FALSE(m.shown("GameUI"));
}

TEST(StoreNavigation, AWonMatchLeadsThroughTheRewardsToTheNextMatch) {
  struct Case {
    int gamesBefore;
    const char* onward;  // the won screen's way on: the next match button, or the new league's
    float wait;
  };
  // With 0 games before, the win leads to the ordinary next match button. With 3 before, it
  // completes the league, so the way on is the new league's button, which needs the longer wait.
  const Case cases[] = {{0, "GameWonUI/NextMatch", 4.0f}, {3, "GameWonUI/NewTournamentUnlocked/ContinueBtn", 7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onward);
    Menu m;
    m.e.prefs().setInt(GameEnums::TOURNAMENT_GAMES, c.gamesBefore);
    m.press("MainMenuUI/PlayBtn");
    GameManager::PlayerScore = 3;  // the third point: the session decides the match
    GameManager::instance->RestartGame();
    m.e.steps(1);
    ASSERT_TRUE(m.shown("GameWonUI"));
    m.seconds(c.wait);
    m.press(c.onward);
    ASSERT_TRUE(m.shown("ChestBoxesParent"));

    // Three boxes pay what they were dealt, then the grid locks and offers the two ways on.
    const auto* boxes = findControl(m.e, "ChestBoxesParent/ChestBoxes")->getComponent<ChestBoxesScript>();
    // Cash is read before the first box is opened, so the sum below covers exactly the three
    // payouts, at the indexes matching the box names 0, 5 and 7.
    const int before = m.cash();
    for (const char* box : {"ChestBoxesParent/ChestBoxes/Box_0", "ChestBoxesParent/ChestBoxes/Box_5",
                            "ChestBoxesParent/ChestBoxes/Box_7"})
      m.press(box);
    EXPECT_EQ(m.cash(), before + boxes->StoreAddCash[0] + boxes->StoreAddCash[5] + boxes->StoreAddCash[7]);
    EXPECT_TRUE(m.shown("ChestBoxesParent/get3xBtn"));
    m.press("ChestBoxesParent/NoThanksBtn");
    EXPECT_FALSE(m.shown("ChestBoxesParent"));

    ASSERT_TRUE(m.shown("BestPrizeUI"));
    m.press("BestPrizeUI/open2");
    EXPECT_TRUE(m.shown("BestPrizeUI/video1"));
    EXPECT_FALSE(m.shown("BestPrizeUI/open1"));
    m.press("BestPrizeUI/ContinueBtn");
    EXPECT_FALSE(m.shown("BestPrizeUI"));

    ASSERT_TRUE(m.shown("CharUnlockUI"));
    m.seconds(2.2f);
    m.press("CharUnlockUI/NextBtn");
    EXPECT_FALSE(m.shown("CharUnlockUI"));
    EXPECT_FALSE(m.shown("GameWonUI"));
    EXPECT_TRUE(m.shown("GameUI"));  // the next match
    // The league number moves from 1 to 2 only in the case that started with three games.
    EXPECT_EQ(m.e.prefs().getInt(GameEnums::CURRENT_TOURNAMENT), c.gamesBefore == 3 ? 2 : 1);
  }
}

// MENU on the won screen keeps what the win earned: the player who takes it gets the same chest
// boxes, prize card and unlock step as one who takes CONTINUE, and lands on the menu.
TEST(StoreNavigation, AWinLeftByMenuPaysAsOneLeftByContinue) {
  struct Earned {
    int cash, percentage, league;
    bool operator==(const Earned&) const = default;
  };
  for (int gamesBefore : {0, 3}) {
    SCOPED_TRACE(gamesBefore);
    std::vector<Earned> earned;
    for (const char* way : {"GameWonUI/NextMatch", "GameWonUI/MenuBtn"}) {
      SCOPED_TRACE(way);
      Menu m;  // the same seed: the same deals
      m.e.prefs().setInt(GameEnums::TOURNAMENT_GAMES, gamesBefore);
      m.press("MainMenuUI/PlayBtn");
      GameManager::PlayerScore = 3;
      GameManager::instance->RestartGame();
      m.seconds(gamesBefore == 3 ? 7.0f : 4.0f);  // the bar, and the trophy of a league's last game
      ASSERT_TRUE(m.shown("GameWonUI/MenuBtn"));
      // The last game of a league shows its own way on beside MENU.
      m.press(gamesBefore == 3 && way == std::string("GameWonUI/NextMatch") ? "GameWonUI/NewTournamentUnlocked/ContinueBtn"
                                                                            : way);
      // The player takes every free reward shown, then the menu.
      for (const char* box : {"ChestBoxesParent/ChestBoxes/Box_1", "ChestBoxesParent/ChestBoxes/Box_4",
                              "ChestBoxesParent/ChestBoxes/Box_6", "ChestBoxesParent/NoThanksBtn", "BestPrizeUI/open3",
                              "BestPrizeUI/ContinueBtn"})
        if (m.shown(box)) m.press(box);
      m.seconds(2.2f);  // the unlock bar counts up
      if (m.shown("CharUnlockUI/MenuBtn")) m.press("CharUnlockUI/MenuBtn");
      EXPECT_TRUE(m.shown("MainMenuUI"));
      EXPECT_FALSE(m.shown("GameWonUI"));
      earned.push_back({m.cash(), m.e.prefs().getInt(GameEnums::CHARACTERS_PERCENTAGE),
                        m.e.prefs().getInt(GameEnums::CURRENT_TOURNAMENT)});
    }
    ASSERT_EQ(earned.size(), 2u);
    EXPECT_GT(earned[0].cash, 0);
    EXPECT_EQ(earned[0].percentage, 25);
    EXPECT_EQ(earned[0].league, gamesBefore == 3 ? 2 : 1);
    EXPECT_EQ(earned[1].cash, earned[0].cash) << "MENU pays the chest boxes and the prize card";
    EXPECT_EQ(earned[1].percentage, earned[0].percentage) << "MENU counts the unlock step";
    EXPECT_EQ(earned[1].league, earned[0].league);
  }
}

TEST(StoreNavigation, ALostMatchLeadsToARetryOrTheMenu) {
  for (const char* way : {"GameLostUI/RetryBtn", "GameLostUI/MenuBtn"}) {
    SCOPED_TRACE(way);
    Menu m;
    m.press("MainMenuUI/PlayBtn");
    GameManager::AIScore = 3;
    GameManager::instance->RestartGame();
    m.e.steps(1);
    ASSERT_TRUE(m.shown("GameLostUI"));
    m.press(way);
    EXPECT_FALSE(m.shown("GameLostUI"));
    // The two ways out are opposites: a retry shows the game screen and hides the main menu, and
    // the menu button does the reverse, so one flag decides both checks.
    const bool retry = std::string(way) == "GameLostUI/RetryBtn";
    EXPECT_EQ(m.shown("GameUI"), retry);
    EXPECT_EQ(m.shown("MainMenuUI"), !retry);
    EXPECT_EQ(m.e.prefs().getInt(GameEnums::TOURNAMENT_GAMES), 0);  // a loss takes nothing
  }
}

}  // namespace

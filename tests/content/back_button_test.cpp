#include <gtest/gtest.h>

#include "content/back_button.h"
#include "content/navigation.h"
#include "content/pause_menu.h"
#include "base/game_enums.h"
#include "content_fixture.h"
#include "engine/ui/ui.h"

namespace {

// The control Escape pressed, as its path under the screens' canvas, or empty.
std::string pressedPath(sky::World& w) {
  sky::GameObject* go = w.ui().selected();
  std::string path;
  for (sky::Transform* t = go ? &go->transform() : nullptr; t && !t->gameObject().getComponent<sky::Canvas>(); t = t->parent())
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  return path;
}

class BackButton : public ::testing::Test {
 protected:
  sky::GameObject& screen(const char* path) {
    sky::GameObject* go = findControl(*game.engine, path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  void show(const char* path, bool on) { screen(path).setActive(on); }
  // Presses back and returns what it did and which control it pressed.
  std::pair<BackAction, std::string> back() {
    game.engine->ui().setSelected(nullptr);
    const BackAction a = pressBack(*game.engine);
    return {a, pressedPath(*game.engine)};
  }

  content_test::Game game;
};

using Pressed = std::pair<BackAction, std::string>;

TEST_F(BackButton, MenuHasNoWayBackAndAPopupClosesFirst) {
  game.engine->steps(1);
  EXPECT_EQ(back(), Pressed(BackAction::None, ""));
  ASSERT_TRUE(findControl(*game.engine, "MainMenuUI/SettingsBtn")->getComponent<sky::Button>()->click());
  ASSERT_TRUE(screen("SettingsPopup").activeSelf());
  EXPECT_EQ(back(), Pressed(BackAction::Pressed, "SettingsPopup/Panel/CloseBtn"));
  EXPECT_FALSE(screen("SettingsPopup").activeSelf());
}

TEST_F(BackButton, InPlayAsksForThePauseAndLeavingPlayShowsTheMenu) {
  game.engine->steps(1);
  ASSERT_TRUE(findControl(*game.engine, "MainMenuUI/PlayBtn")->getComponent<sky::Button>()->click());
  game.engine->steps(5);
  EXPECT_EQ(back(), Pressed(BackAction::InPlay, ""));
  leavePlay(*game.engine);
  game.engine->steps(2);
  EXPECT_FALSE(GameManager::Started);
  EXPECT_TRUE(screen("MainMenuUI").activeInHierarchy());
  EXPECT_FALSE(screen("GameUI").activeInHierarchy());
  EXPECT_EQ(back().first, BackAction::None);
}

// The pause panel's MENU ends a penalty as its result screens do: PLAY then starts a match.
TEST_F(BackButton, LeavingAPenaltyThroughThePauseEndsIt) {
  game.engine->steps(1);
  ASSERT_TRUE(findControl(*game.engine, "MainMenuUI/PenaltyBtn")->getComponent<sky::Button>()->click());
  game.engine->steps(5);
  ASSERT_TRUE(GameManager::PenalityShot);
  EXPECT_EQ(back(), Pressed(BackAction::InPlay, ""));
  leavePlay(*game.engine);
  game.engine->steps(2);
  EXPECT_FALSE(GameManager::PenalityShot);
  EXPECT_TRUE(screen("MainMenuUI").activeInHierarchy());
  EXPECT_FALSE(screen("BonusLevelImg").activeInHierarchy());
  ASSERT_TRUE(findControl(*game.engine, "MainMenuUI/PlayBtn")->getComponent<sky::Button>()->click());
  game.engine->steps(2);
  EXPECT_FALSE(GameManager::PenalityShot);
  EXPECT_TRUE(screen("GameUI").activeInHierarchy());
  EXPECT_FALSE(screen("BonusLevelImg").activeInHierarchy());
  ASSERT_TRUE(GameManager::instance->LevelInstantiated);
  EXPECT_EQ(GameManager::instance->LevelInstantiated->name().find("PenalityLevel"), std::string::npos)
      << GameManager::instance->LevelInstantiated->name();
}

// The play's pause control opens the pause panel; its switches are the settings' own (one stored
// setting, both looks follow), back on it resumes, and its MENU leaves the play.
TEST_F(BackButton, ThePauseControlOpensAPanelWithTheSettingsSwitches) {
  sky::Engine& e = *game.engine;
  auto click = [&](const char* path) {
    sky::GameObject* go = findControl(e, path);
    return go && go->activeInHierarchy() && go->getComponent<sky::Button>()->click();
  };
  auto on = [&](const char* switchPath) { return screen(switchPath).transform().child(0)->gameObject().activeSelf(); };
  e.steps(1);
  EXPECT_FALSE(click("GameUI/PauseBtn")) << "no pause control outside play";
  ASSERT_TRUE(click("MainMenuUI/PlayBtn"));
  e.steps(5);
  ASSERT_TRUE(click("GameUI/PauseBtn"));
  EXPECT_TRUE(pauseShown(e));
  const int sound = e.prefs().getInt(GameEnums::SOUNDSTATUS);
  ASSERT_TRUE(click("PausePanel/Panel/SoundBtn"));
  EXPECT_NE(e.prefs().getInt(GameEnums::SOUNDSTATUS), sound);
  EXPECT_EQ(on("PausePanel/Panel/SoundBtn"), sound == 0);
  EXPECT_EQ(on("SettingsPopup/Panel/SoundBtn"), sound == 0) << "the settings popup shows the same setting";
  EXPECT_EQ(e.audio().listenerVolume, sound == 0 ? 1.0f : 0.0f);
  ASSERT_TRUE(click("PausePanel/Panel/VibrateBtn"));
  EXPECT_EQ(on("PausePanel/Panel/VibrateBtn"), on("SettingsPopup/Panel/VibrateBtn"));

  EXPECT_EQ(back(), Pressed(BackAction::Pressed, "PausePanel/Panel/ResumeBtn"));
  EXPECT_FALSE(pauseShown(e));
  EXPECT_TRUE(GameManager::Started);
  showPause(e, true);
  ASSERT_TRUE(click("PausePanel/Panel/MenuBtn"));
  e.steps(2);
  EXPECT_FALSE(pauseShown(e));
  EXPECT_FALSE(GameManager::Started);
  EXPECT_TRUE(screen("MainMenuUI").activeInHierarchy());
  showPause(e, true);
  EXPECT_FALSE(pauseShown(e)) << "the panel never stays up outside a play";
}

// On result and reward screens back goes on the way a player goes on, never to the menu past
// the rewards.
TEST_F(BackButton, ResultScreensGoOnAndNeverSkipTheRewards) {
  struct Case {
    const char* screen;
    int frames;  // shown this long first
    Pressed expected;
  };
  const Case cases[] = {
      {"WonUI", 1, {BackAction::Pressed, "WonUI/nextbtn"}},  // the next point, not the menu
      {"LostUI", 1, {BackAction::Pressed, "LostUI/nextbtn"}},
      {"GameWonUI", 1, {BackAction::Waiting, ""}},  // only MENU shows while the league panel counts
      {"GameWonUI", 600, {BackAction::Pressed, "GameWonUI/NextMatch"}},
      {"PenalityWonUI", 1, {BackAction::Pressed, "PenalityWonUI/TapBtn"}},
      {"PenalityLostUI", 1, {BackAction::Pressed, "PenalityLostUI/NextBtn"}},
      {"GameLostUI", 1, {BackAction::Pressed, "GameLostUI/MenuBtn"}},  // nothing to miss: back to the menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    content_test::Game fresh;
    fresh.engine->steps(1);
    GameManager::WonTheMatch = true;  // the won match's league game counted: the bar fills
    fresh.engine->prefs().setInt("TOURNAMENT_GAMES", 1);
    findControl(*fresh.engine, c.screen)->setActive(true);
    fresh.engine->steps(c.frames);
    fresh.engine->ui().setSelected(nullptr);
    const BackAction a = pressBack(*fresh.engine);
    EXPECT_EQ(Pressed(a, pressedPath(*fresh.engine)), c.expected);
  }
}

TEST_F(BackButton, ChestBoxesOpenOneByOneThenGoOn) {
  show("ChestBoxesParent", true);
  game.engine->steps(1);
  std::vector<std::string> pressed;
  for (int i = 0; i < 4; ++i) pressed.push_back(back().second);
  EXPECT_EQ(pressed, (std::vector<std::string>{"ChestBoxesParent/ChestBoxes/Box_0", "ChestBoxesParent/ChestBoxes/Box_1",
                                               "ChestBoxesParent/ChestBoxes/Box_2", "ChestBoxesParent/NoThanksBtn"}));
}

}  // namespace

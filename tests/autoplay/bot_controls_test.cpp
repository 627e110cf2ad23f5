// The bot names its controls by what they do; the shipped navigation table and scene must give
// each one exactly one button.
#include "autoplay/autoplay_bot.h"
#include "content/navigation.h"
#include "engine/ui/ui.h"
#include "tests/content/content_fixture.h"

TEST(BotControls, EveryControlIsOneButtonOfTheShippedScene) {
  content_test::Game g;
  for (const BotControl& c : botControls()) {
    std::string why;
    const std::string path = controlPath(c, &why);
    ASSERT_FALSE(path.empty()) << c.screen << " " << c.target << "." << c.op << ": " << why;
    sky::GameObject* control = findControl(*g.engine, path);
    ASSERT_NE(control, nullptr) << path;
    EXPECT_NE(control->getComponent<sky::Button>(), nullptr) << path;
  }
}

TEST(BotControls, NamesThatFitNoneOrSeveralControlsAreRefused) {
  struct Case {
    BotControl control;
    std::string path;  // empty: refused
  };
  const Case cases[] = {
      // Two menu controls start play; the Play button is the one whose own action it is.
      {{"MainMenuUI", kMenuObject, "StartGame"}, "MainMenuUI/PlayBtn"},
      {{"MainMenuUI", kMenuObject, "PenalityGame"}, "MainMenuUI/PenaltyBtn"},
      // A control of a panel below the screen is not one of the screen's own.
      {{"GameWonUI", "GameWonUI", "OpenChestBoxes"}, "GameWonUI/NextMatch"},
      {{"GameWonUI/NewTournamentUnlocked", "GameWonUI", "OpenChestBoxes"}, "GameWonUI/NewTournamentUnlocked/ContinueBtn"},
      {{"ChestBoxesParent/ChestBoxes", "ChestBoxes", "OpenBox", 4}, "ChestBoxesParent/ChestBoxes/Box_4"},
      {{"ChestBoxesParent/ChestBoxes", "ChestBoxes", "OpenBox", 99}, ""},
      {{"MainMenuUI", kMenuObject, "NoSuchOperation"}, ""},
      {{"NoSuchScreen", kSessionObject, "NewGame"}, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(controlPath(c.control, &why), c.path) << c.control.screen << " " << c.control.op;
    EXPECT_EQ(why.empty(), !c.path.empty()) << why;
  }
}

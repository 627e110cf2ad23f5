// A result screen counts as stale when it comes on screen for a point that is no longer current.
#include "autoplay/stale_screens.h"
#include "tests/content/content_fixture.h"

namespace {

enum class Screen { WonPoint, LostPoint, WonMatch, LostMatch };

// The menu, over and won flags are set before the screen comes on; stale is what the first observe
// after that must return, 0 or 1.
struct Case {
  const char* name;
  Screen screen;
  bool menu, over, won;
  int stale;
};

// Hands back the manager's own reference, so activating the result acts on the screen in the
// scene.
sky::Ref<sky::GameObject>& screenOf(GameManager& gm, Screen s) {
  switch (s) {
    case Screen::WonPoint: return gm.WonUIGO;
    case Screen::LostPoint: return gm.LostUIGO;
    case Screen::WonMatch: return gm.GameWonUI;
    case Screen::LostMatch: return gm.GameOverUI;
  }
  return gm.WonUIGO;
}

}  // namespace

// In the table a result is current only with the menu off, the point over and the won flag
// agreeing with the screen. A lost-point screen with over and won both true therefore counts 1.
TEST(StaleScreens, CountsResultsThatNoLongerBelongToThePoint) {
  const Case cases[] = {
      {"lost point, just over", Screen::LostPoint, false, true, false, 0},
      {"won point, just over", Screen::WonPoint, false, true, true, 0},
      {"match won", Screen::WonMatch, false, true, true, 0},
      {"match lost", Screen::LostMatch, false, true, false, 0},
      {"point lost over a new point in play", Screen::LostPoint, false, false, false, 1},
      {"point lost over the menu", Screen::LostPoint, true, true, false, 1},
      {"point lost after a won point", Screen::LostPoint, false, true, true, 1},
      {"point won after a lost point", Screen::WonPoint, false, true, false, 1},
      {"match lost over a new point", Screen::LostMatch, false, false, false, 1},
      {"match won over the menu", Screen::WonMatch, true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content_test::Game g;
    g.engine->steps(2);
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.flow.MainMenuUI);
    StaleScreenWatch watch;
    gm.flow.MainMenuUI->setActive(c.menu);
    // These three are static and not tied to the game built for one case, so every round sets them
    // all.
    GameManager::Started = true;
    GameManager::GameOver = c.over;
    GameManager::Wonbool = c.won;
    // This look with the result still hidden gives the watch a state to compare with, so the next
    // one sees the screen come on.
    EXPECT_EQ(watch.observe(), 0) << "nothing shown yet";
    screenOf(gm, c.screen)->setActive(true);
    EXPECT_EQ(watch.observe(), c.stale);
    EXPECT_EQ(watch.observe(), 0) << "a screen is counted once, when it comes on";
    // The total stays at the first result, since the repeated look added nothing.
    EXPECT_EQ(watch.count(), c.stale);
  }
}

// Where the toast stands and what it carries, in the game with its plug-in layer.
#include <gtest/gtest.h>

#include "content/navigation.h"
#include "content_fixture.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "services/plugin_manager.h"

namespace {

bool overlaps(const sky::Rect& a, const sky::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// In the menu the toast stands beside the balance; in play it stands under the score bar and the
// meters, clear of them. A message about cash carries the cash balance's coin, another none.
TEST(Toast, InPlayItStandsUnderTheScoreWithTheBalanceIcon) {
  content_test::OfflineGame game("skydisc_toast_test", 1, {1080, 1920});
  sky::Engine* engine = game.engine.get();
  for (int i = 0; i < 600 && engine->activeScene() != "GameScene"; ++i) engine->step();
  engine->steps(2);
  ASSERT_TRUE(PluginManager::Instance);
  sky::Transform* panelAt = engine->find("ToastPopUp")->transform().find("Panel");
  ASSERT_TRUE(panelAt && panelAt->find("Icon"));
  sky::GameObject* panel = &panelAt->gameObject();
  sky::GameObject* icon = &panelAt->find("Icon")->gameObject();
  const auto rect = [&](const sky::GameObject& go) { return engine->ui().rectOf(go); };

  PluginManager::Instance->ShowToast("50 Cash Added");
  engine->step();
  ASSERT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(icon->activeInHierarchy());
  EXPECT_EQ(icon->getComponent<sky::Image>()->sprite, "coin");
  const sky::Rect menuPlace = rect(*panel);

  sky::GameObject* hud = findControl(*engine, "GameUI");
  ASSERT_NE(hud, nullptr);
  hud->setActive(true);
  engine->step();
  EXPECT_NE(rect(*panel).center(), menuPlace.center());
  for (const char* part : {"GameUI/ScoreBar", "GameUI/LevelNumberText", "GameUI/ChargeMeter", "GameUI/PassesLabel",
                           "GameUI/ProgressSlider"})
    EXPECT_FALSE(overlaps(rect(*panel), rect(*findControl(*engine, part)))) << part;

  PluginManager::Instance->ShowToast("Network Not Available");
  engine->step();
  EXPECT_FALSE(icon->activeInHierarchy());
  hud->setActive(false);
  engine->step();
  EXPECT_EQ(rect(*panel).center(), menuPlace.center());
}

}  // namespace

// A grant's coins fly to the wallet on screen and the wallet counts up as they land.
#include <gtest/gtest.h>

#include "content/coin_flight.h"
#include "content/navigation.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "tests/content/content_fixture.h"

namespace {

// The stored cash jumps to its final amount at the click, while the wallet text lags behind and
// catches up frame by frame. The test compares the two throughout the flight.
TEST(CoinFlight, AChestsCoinsFlyToTheWalletThatCountsUp) {
  content_test::Game g;
  g.engine->steps(2);
  sky::GameObject* screen = findControl(*g.engine, "ChestBoxesParent");
  ASSERT_NE(screen, nullptr);
  screen->setActive(true);
  g.engine->steps(2);
  const auto* wallet = findControl(*g.engine, "ChestBoxesParent/Wallet/Cash")->getComponent<sky::Text>();
  const glm::vec2 icon = g.engine->ui().rectOf(*findControl(*g.engine, "ChestBoxesParent/Wallet/Icon")).center();
  const long long before = g.engine->prefs().getInt("GAMECASH");
  EXPECT_EQ(wallet->text, std::to_string(before));
  const sky::ScreenSprites* coins = g.engine->findObjectOfType<sky::ScreenSprites>();
  ASSERT_NE(coins, nullptr);
  EXPECT_TRUE(coins->sprites.empty());

  ASSERT_TRUE(findControl(*g.engine, "ChestBoxesParent/ChestBoxes/Box_4")->getComponent<sky::Button>()->click());
  // Read before any further step, so the grant must already be stored when the click returns.
  const long long after = g.engine->prefs().getInt("GAMECASH");
  ASSERT_GT(after, before);
  g.engine->step();
  ASSERT_FALSE(coins->sprites.empty());
  // The smallest distance seen is kept, since the sprites vanish on landing and no last position
  // could be read afterwards.
  float startGap = glm::length(coins->sprites.front().centre - icon), endGap = startGap;
  bool counted = false;
  for (int frame = 0; frame < 90; ++frame) {
    g.engine->step();
    // The list empties during the loop, and front() on an empty list is undefined.
    if (!coins->sprites.empty()) endGap = std::min(endGap, glm::length(coins->sprites.front().centre - icon));
    const long long shown = std::stoll(wallet->text);
    EXPECT_GE(shown, before);
    EXPECT_LE(shown, after);
    // Stays true once any figure strictly between the two amounts was shown; a wallet jumping
    // straight to the total would fail.
    counted = counted || (shown > before && shown < after);
  }
  EXPECT_LT(endGap, startGap * 0.2f);  // they reach the wallet
  EXPECT_TRUE(coins->sprites.empty());  // and are gone
  EXPECT_TRUE(counted);                 // through the figures between
  EXPECT_EQ(wallet->text, std::to_string(after));
}

}  // namespace

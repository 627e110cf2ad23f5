// The game's video-reward routes on the shipped game scene: every rewarded kind reaches the
// success operation of the real screen that offers it, through that screen's static instance.
#include <gtest/gtest.h>

#include "base/game_enums.h"
#include "content/reward_routes.h"
#include "match/game_manager.h"
#include "progress/main_menu.h"
#include "store/best_prize_script.h"
#include "store/character_selection_page.h"
#include "store/chest_box_parent.h"
#include "store/roster.h"
#include "tests/content/content_fixture.h"

namespace {

using Kind = RewardType_Pellmark;

// Shows a screen and every object above it, so its behaviours wake and set their instances.
void wake(content_test::Game& g, sky::Component* screen) {
  ASSERT_NE(screen, nullptr);
  for (sky::Transform* t = &screen->transform(); t; t = t->parent()) t->gameObject().setActive(true);
  g.engine->steps(2);
}

TEST(RewardRoutes, EveryRewardedKindReachesTheScreenThatOffersIt) {
  content_test::Game g;
  services::RewardRoutes routes;
  installRewardRoutes(routes);
  for (Kind unrouted : {Kind::Revive, Kind::DoubleReward, Kind::Unlock, Kind::WatchToResume, Kind::CoinsInGame})
    EXPECT_EQ(routes.find(unrouted), nullptr) << static_cast<int>(unrouted);

  // No screen has woken yet: every route says its reward is lost.
  EXPECT_FALSE(routes.find(Kind::Prize1)->deliver());
  EXPECT_FALSE(routes.find(Kind::BuyWithVideo)->deliver());

  g.engine->steps(2);
  sky::PrefStore& prefs = g.engine->prefs();
  wake(g, g.engine->findObjectOfType<MainMenu>(true));
  wake(g, g.engine->findObjectOfType<CharacterSelectionPage>(true));
  wake(g, g.engine->findObjectOfType<bestPrizeScript>(true));
  wake(g, g.engine->findObjectOfType<chestBoxParent>(true));
  ASSERT_TRUE(GameManager::instance);

  for (Kind coins : {Kind::Coins, Kind::Coins1}) {
    const int before = GameManager::Cash(prefs);
    EXPECT_TRUE(routes.find(coins)->deliver());
    EXPECT_EQ(GameManager::Cash(prefs), before + 50) << static_cast<int>(coins);
  }

  bestPrizeScript* prizes = bestPrizeScript::instance;
  const sky::Ref<sky::GameObject> videos[] = {prizes->video1, prizes->video2, prizes->video3};
  const Kind prizeKinds[] = {Kind::Prize1, Kind::Prize2, Kind::Prize3};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(videos[i]);
    videos[i]->setActive(true);
    EXPECT_TRUE(routes.find(prizeKinds[i])->deliver());
    EXPECT_FALSE(videos[i]->activeSelf()) << "card " << i + 1 << " turned for its video";
  }

  CharacterSelectionPage::ClickedCharacter = 4;  // a character unlocked by a video
  ASSERT_FALSE(roster::isUnlocked(roster::readUnlocked(prefs), 4));
  CharacterSelectionPage::instance->BuyWithVideo();  // the offer (no plug-in layer: no advert)
  EXPECT_TRUE(routes.find(Kind::BuyWithVideo)->deliver());
  EXPECT_TRUE(roster::isUnlocked(roster::readUnlocked(prefs), 4));

  ASSERT_TRUE(chestBoxParent::instance->chestBoxes);
  chestBoxParent::instance->chestBoxes->setActive(false);
  EXPECT_TRUE(routes.find(Kind::GetChestAgain)->deliver());
  EXPECT_TRUE(chestBoxParent::instance->chestBoxes->activeSelf()) << "the chests are dealt again";
}

}  // namespace

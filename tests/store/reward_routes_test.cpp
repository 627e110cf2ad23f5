// The reward dispatcher finds a screen by its class name and calls its success operation by name;
// every route to a store screen must name a class and an operation that exist.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "services/bridge_manager_pellmark.h"
#include "store/best_prize_script.h"
#include "store/character_selection_page.h"
#include "store/chest_box_parent.h"

namespace {

TEST(RewardRoutes, EveryStoreRouteReachesAPublishedOperation) {
  sky::Engine engine;
  std::vector<sky::Component*> screens{
      engine.createObject("a").addComponent<bestPrizeScript>(),
      engine.createObject("b").addComponent<CharacterSelectionPage>(),
      engine.createObject("c").addComponent<chestBoxParent>(),
  };
  int routed = 0;
  for (const RewardRoute& route : BridgeManager_Pellmark::kRoutes) {
    for (sky::Component* s : screens) {
      if (s->typeName() != route.screen) continue;
      ++routed;
      ASSERT_TRUE(s->operations()) << route.screen;
      EXPECT_TRUE(s->operations()->find(route.operation)) << route.screen << "." << route.operation;
    }
  }
  EXPECT_EQ(routed, 6);  // three prize cards, two roster rewards, the chest deal
}

}  // namespace

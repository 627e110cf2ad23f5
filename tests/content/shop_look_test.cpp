// What the shops and the roster show before and after a tap: a purchase the wallet cannot pay for
// is greyed, the worn item has no price, the hint about wearing a bought item goes once it is worn,
// and the roster frames the character looked at with the team's ring inside its tile.
#include <gtest/gtest.h>

#include "content/navigation.h"
#include "content/screen_kit.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "tests/content/content_fixture.h"

using content_test::Game;

namespace {

sky::GameObject* at(Game& g, const std::string& path) {
  sky::GameObject* go = findControl(*g.engine, path);
  EXPECT_NE(go, nullptr) << path;
  return go;
}
void click(Game& g, const std::string& path) {
  ASSERT_TRUE(at(g, path)->getComponent<sky::Button>()->click()) << path;
  g.engine->steps(2);
}
bool priceDrawn(Game& g, int item) {
  sky::GameObject* tag = at(g, "ClothesShop/Tab_Shirt/Item_" + std::to_string(item) + "/Price");
  return tag->activeInHierarchy() && tag->getComponent<sky::Image>()->enabled();
}

TEST(PurchaseLook, ShotPowerGreysWhileTheWalletIsShort) {
  for (const auto& [cash, greyed] : {std::pair{0, true}, std::pair{49, true}, std::pair{50, false}}) {
    Game g;
    g.engine->prefs().setInt("GAMECASH", cash);
    g.engine->steps(2);
    const glm::vec4 face = at(g, "MainMenuUI/ShotPowerBtn")->getComponent<sky::Image>()->color;
    EXPECT_EQ(face == kit::kGold, !greyed) << cash;
  }
}

TEST(PurchaseLook, TheWornShirtHasNoPriceAndTheHintGoesOnceABoughtOneIsWorn) {
  Game g;
  g.engine->steps(2);
  click(g, "MainMenuUI/ClothesBtn");
  EXPECT_FALSE(priceDrawn(g, 0));  // the default, worn from the start
  EXPECT_TRUE(priceDrawn(g, 2));
  click(g, "ClothesShop/Tab_Shirt/Item_2");  // bought
  sky::GameObject* hint = at(g, "ClothesShop/EquipHint");
  EXPECT_TRUE(hint->activeInHierarchy());
  click(g, "ClothesShop/Tab_Shirt/Item_2");  // worn
  EXPECT_EQ(g.engine->prefs().getInt("SelectedShirt"), 2);
  EXPECT_FALSE(hint->activeInHierarchy());
  EXPECT_TRUE(priceDrawn(g, 0));  // no longer worn, never bought
  const sky::Rect ring = g.engine->ui().rectOf(*at(g, "ClothesShop/Tab_Shirt/Selection"));
  const sky::Rect tile = g.engine->ui().rectOf(*at(g, "ClothesShop/Tab_Shirt/Item_2"));
  EXPECT_EQ(ring.center(), tile.center());
  EXPECT_LE(ring.size().x, tile.size().x);
}

TEST(RosterLook, TheCharacterLookedAtIsFramedAndTheRingStaysInItsTile) {
  Game g;
  g.engine->steps(2);
  click(g, "MainMenuUI/CharactersBtn");
  click(g, "CharacterSelection/AllCharactersList/Character_7");
  const auto rect = [&](const std::string& p) { return g.engine->ui().rectOf(*at(g, p)); };
  EXPECT_EQ(rect("CharacterSelection/SelectionLayer/LookedAt").center(),
            rect("CharacterSelection/AllCharactersList/Character_7").center());
  const sky::Rect ring = rect("CharacterSelection/SelectionLayer/Selected");
  const sky::Rect tile =
      rect("CharacterSelection/AllCharactersList/Character_" + std::to_string(g.engine->prefs().getInt("SELECTEDCHARACTER")));
  EXPECT_EQ(ring.center(), tile.center());
  EXPECT_LE(ring.size().x, tile.size().x);
}

}  // namespace

/*
 * Builds a small clothes shop with one tab per category and three items in each, then drives
 * ClothesShopMenu through its Buy and tab methods and checks prefs, colours, markers and the
 * balance label. The fixture wires the menu's lists before it runs the first frame, so a test body
 * begins with the shop already started. A Buy method does two jobs: the first tap on an item pays
 * for it, the next tap on the owned item equips it. The prefs carry that state from one tap to the
 * next.
 */
#include "progress/amount_text.h"
#include "store/clothes_shop_menu.h"

#include "../progress/screen_fixture.h"
#include "match/player_script.h"

namespace {

constexpr int kItems = 3;

struct ClothesShop : screen_test::Scene {
  sky::GameObject* screen = nullptr;
  ClothesShopMenu* shop = nullptr;
  std::vector<std::vector<sky::GameObject*>> items;  // by category
  PlayerScript* mate = nullptr;
  sky::MeshRenderer* mateShirt = nullptr;

  ClothesShop() {
    screen = &object("ClothesShop");
    shop = screen->addComponent<ClothesShopMenu>();
    // The order of this array fixes the category numbers used below: 0 shirts, 1 trousers, 2 caps,
    // 3 gloves, 4 shoes. Reordering it would put images under the wrong tab.
    std::vector<sky::Ref<sky::Image>>* lists[] = {&shop->ShirtsImages, &shop->TrouserImages, &shop->CapImages,
                                        &shop->GlovesImages, &shop->ShoesImages};
    for (int t = 0; t < ClothesShopMenu::kTabs; ++t) {
      auto& tab = object(sky::str("Tab_", t), screen);
      shop->Tabs.emplace_back(&tab);
      shop->TabBtn.push_back(object(sky::str("TabBtn_", t), screen).addComponent<sky::Image>());
      auto& marker = object("Selection", &tab);
      shop->SelectionImg.emplace_back(&marker);
      items.emplace_back();
      for (int i = 0; i < kItems; ++i) {
        auto& item = object(sky::str("Item_", i), &tab);
        // Items 0, 1 and 2 stand at x = 100, 200 and 300, so a marker's x tells which item it was
        // moved to.
        item.transform().setLocalPosition({100.0f * static_cast<float>(i + 1), 0, 0});
        auto* img = item.addComponent<sky::Image>();
        img->color = {0.1f, 0.2f, 0.3f, 1.0f};  // the scene's own colour until a refresh
        lists[t]->push_back(img);
        // "Owned" must be created before "NotOwned", because owned() reads child 0. It starts
        // hidden, so a true result has to come from the menu.
        object("Owned", &item).setActive(false);
        object("NotOwned", &item);
        items.back().push_back(&item);
      }
    }
    shop->TabSelected = "tab_selected";
    shop->UnSelected = "tab_unselected";
    shop->Amount = object("Amount", screen).addComponent<sky::Text>();
    // A team-mate with a shirt part: equipping a shirt shows on it.
    auto& mateObj = object("Mate");
    mate = mateObj.addComponent<PlayerScript>();
    auto& shirt = object("Shirt", &mateObj);
    mateShirt = shirt.addComponent<sky::MeshRenderer>();
    mateShirt->material.texture = "base";
    // Has to follow the wiring above: the first frame already greys images and writes the balance
    // label.
    engine.flushNew();
    engine.steps(1);
  }
  sky::Image* image(int t, int i) const { return items[static_cast<size_t>(t)][static_cast<size_t>(i)]->getComponent<sky::Image>(); }
  bool owned(int t, int i) const { return items[static_cast<size_t>(t)][static_cast<size_t>(i)]->transform().child(0)->gameObject().activeSelf(); }
  int currency() { return prefs.getInt("Currency"); }
};

const glm::vec4 kGrey{0.6f, 0.6f, 0.6f, 1.0f};
const glm::vec4 kWhite{1.0f};

TEST(ClothesShop, FirstFrameGreysShirtsAndTrousersAndShowsTheBalance) {
  ClothesShop s;
  EXPECT_EQ(s.shop->Amount->text, "2130706432$");
  for (int i = 0; i < kItems; ++i) {
    EXPECT_EQ(s.image(0, i)->color, kGrey);
    EXPECT_EQ(s.image(1, i)->color, kGrey);
    EXPECT_NE(s.image(2, i)->color, kGrey);  // caps keep their scene colour until used
  }
}

TEST(ClothesShop, ABalanceOfExactlyThePriceBuysOnce) {
  struct Case {
    int balance;
    bool bought;
  };
  // A fresh fixture per balance keeps one purchase from affecting the next case. At 50 the price
  // is just met and 0 remains; 49 is one short and stays 49.
  for (const Case& c : {Case{50, true}, Case{49, false}}) {
    SCOPED_TRACE(c.balance);
    ClothesShop s;
    s.prefs.setInt("Currency", c.balance);
    s.shop->BuyCap(2);
    EXPECT_EQ(s.currency(), c.bought ? 0 : 49);
    EXPECT_EQ(s.prefs.getInt("Bought2Cap"), c.bought ? 1 : 0);
    EXPECT_EQ(s.owned(2, 2), c.bought);
    // A refused purchase rewrites only the balance: the grid keeps its colours.
    EXPECT_EQ(s.image(2, 2)->color, c.bought ? kWhite : glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(s.image(3, 2)->color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));  // other grids untouched
    EXPECT_EQ(s.shop->Amount->text, std::to_string(s.currency()) + "$");
    EXPECT_EQ(s.prefs.getInt("SelectedCap"), 0);  // buying does not equip
  }
}

TEST(ClothesShop, SecondTapEquipsMovesTheMarkerAndDressesTheTeam) {
  ClothesShop s;
  s.shop->BuyShirt(2);
  const int after = s.currency();
  EXPECT_EQ(s.mateShirt->material.texture, "base");  // bought, not worn yet
  s.shop->BuyShirt(2);
  EXPECT_EQ(s.currency(), after);  // no second charge
  EXPECT_EQ(s.prefs.getInt("SelectedShirt"), 2);
  EXPECT_EQ(s.prefs.getInt("GotShirt"), 1);
  // Item 2 stands at 100 * (2 + 1) = 300, so the marker of tab 0 has moved onto it.
  EXPECT_EQ(s.shop->SelectionImg[0]->transform().localPosition().x, 300.0f);
  EXPECT_NE(s.mateShirt->material.texture, "base");

  // Item 0 stores its index but never sets the "Got" flag.
  ClothesShop t;
  t.shop->BuyGloves(0);
  t.shop->BuyGloves(0);
  EXPECT_EQ(t.prefs.getInt("SelectedGloves"), 0);
  // Asks for the key itself, since getInt gives 0 both for a missing flag and for one stored as 0.
  EXPECT_FALSE(t.prefs.hasKey("GotGloves", sky::PrefKind::Int));
}

TEST(ClothesShop, TabsAndBadItems) {
  ClothesShop s;
  s.shop->Gloves();
  for (int t = 0; t < ClothesShopMenu::kTabs; ++t) {
    EXPECT_EQ(s.shop->Tabs[static_cast<size_t>(t)]->activeSelf(), t == 3);
    EXPECT_EQ(s.shop->TabBtn[static_cast<size_t>(t)]->sprite, t == 3 ? "tab_selected" : "tab_unselected");
  }
  // Capturing starts after the tab switch, so the count covers just the two bad calls: index 3 is
  // one past the last item and -1 lies before the first.
  sky::log::Capture log;
  const int before = s.currency();
  s.shop->BuyShoes(kItems);
  s.shop->BuyShoes(-1);
  EXPECT_EQ(s.currency(), before);
  EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace

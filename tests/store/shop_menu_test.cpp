/*
 * Runs ShopMenu against a four-skin disc shop and checks that buying, equipping and start-up agree
 * across the prefs, the button icons, the disc's material and the spinning display. The fixture
 * only wires the scene; open() then starts the shop, which reads the stored skin. BuyOrEquip buys
 * a skin that is not owned and equips one that is, so the tests tap twice or mark the skin as
 * bought beforehand.
 */
#include "store/shop_menu.h"

#include "../progress/screen_fixture.h"
#include "engine/render/render.h"
#include "match/disc_script.h"
#include "match/game_script.h"
#include "store/disk_rotation.h"

namespace {

constexpr int kSkins = 4;

struct DiscShop : screen_test::Scene {
  ShopMenu* shop = nullptr;
  sky::MeshRenderer* discSkin = nullptr;
  sky::Image* showcase = nullptr;  // the spinning display, dressed at build time with skin 0

  DiscShop() {
    auto& disc = object("Frisbee");
    auto* ds = disc.addComponent<DiscScript>();
    // Textures, buttons, question marks and icons share one index, so skin i must sit at position
    // i in each of these lists.
    for (int i = 0; i < kSkins; ++i) ds->Skins.push_back(sky::str("disc_skin_", i));
    discSkin = object("Skin", &disc).addComponent<sky::MeshRenderer>();
    discSkin->material.texture = "disc_skin_0";
    object("Main Camera").addComponent<GameScript>()->Disc = ds;  // the scene hands the disc over here
    auto& screen = object("DiscShop");
    shop = screen.addComponent<ShopMenu>();
    shop->PlaceHolder = "placeholder";
    shop->Selection = object("Selection", &screen).addComponent<sky::Image>();
    auto& display = object("Showcase", &screen);
    showcase = display.addComponent<sky::Image>();
    showcase->sprite = "icon_disc_0";
    display.addComponent<diskRotation>()->disk = &display;
    for (int i = 0; i < kSkins; ++i) {
      auto& b = object(sky::str("Skin_", i), &screen);
      // Skin i stands at x = 10 * i, so the selection frame reads 20 on skin 2 and 0 on skin 0.
      b.transform().setLocalPosition({10.0f * static_cast<float>(i), 0, 0});
      shop->ButtonImages.push_back(b.addComponent<sky::Image>());
      shop->QuestionMarks.push_back(object("Q", &b).addComponent<sky::Image>());
      shop->Icons.push_back(sky::str("icon_disc_", i));
    }
  }
  // The menu's first-run setup (skin 0 owned and equipped), then the shop's first frame.
  void open() {
    // Kept out of the constructor so that a test can store prefs before the shop first reads them.
    engine.flushNew();
    engine.steps(1);
  }
  bool question(int i) const { return shop->QuestionMarks[static_cast<size_t>(i)]->gameObject().activeSelf(); }
  const std::string& sprite(int i) const { return shop->ButtonImages[static_cast<size_t>(i)]->sprite; }
};

TEST(DiscShop, FirstRunOwnsOnlySkinZero) {
  DiscShop s;
  s.open();
  EXPECT_EQ(s.sprite(0), "icon_disc_0");
  EXPECT_FALSE(s.question(0));
  for (int i = 1; i < kSkins; ++i) {
    EXPECT_EQ(s.sprite(i), "placeholder");
    EXPECT_TRUE(s.question(i));
  }
}

TEST(DiscShop, BuyingShowsTheIconAndEquippingPaintsTheDisc) {
  // 50 is exactly the price and leaves 0; 49 is refused and leaves the balance, placeholder and
  // question mark as they were.
  for (int balance : {50, 49}) {
    SCOPED_TRACE(balance);
    DiscShop s;
    s.open();
    s.prefs.setInt("Currency", balance);
    s.shop->BuyOrEquip(2);
    const bool bought = balance == 50;
    EXPECT_EQ(s.prefs.getInt("Currency"), bought ? 0 : 49);
    EXPECT_EQ(s.sprite(2), bought ? "icon_disc_2" : "placeholder");
    EXPECT_EQ(s.question(2), !bought);
    EXPECT_EQ(s.discSkin->material.texture, "disc_skin_0");  // still the equipped skin
    // Without ownership a second tap would be another attempt to buy, so equipping is checked only
    // in the paid case.
    if (!bought) continue;
    s.shop->BuyOrEquip(2);
    EXPECT_EQ(s.prefs.getInt("SelectedDisc"), 2);
    EXPECT_EQ(s.discSkin->material.texture, "disc_skin_2");
    EXPECT_EQ(s.shop->Selection->transform().localPosition().x, 20.0f);
  }
}

TEST(DiscShop, AStoredSkinOutsideTheShopFallsBackToSkinZero) {
  DiscShop s;
  s.prefs.setInt("SelectedDisc", 99);
  // Must exist before open(), so that errors logged during start-up are counted too.
  sky::log::Capture log;
  s.open();
  EXPECT_EQ(s.shop->Selection->transform().localPosition().x, 0.0f);
  s.engine.findObjectOfType<DiscScript>()->ApplySkin();
  EXPECT_EQ(s.discSkin->material.texture, "disc_skin_0");
  EXPECT_GE(log.errorCount(), 2);
  // Valid buttons are 0 to 3. The stored 99 survives both this call and the earlier fallback,
  // which changes what is shown and not the pref.
  s.shop->BuyOrEquip(7);  // no such button
  EXPECT_EQ(s.prefs.getInt("SelectedDisc"), 99);
}

TEST(DiscShop, TheSpinningDisplayWearsTheEquippedSkin) {
  DiscShop s;
  // Both skins are marked as bought before the shop opens, so the single tap on skin 2 below
  // equips it instead of charging for it.
  s.prefs.setInt(ShopMenu::BoughtKey(3), 1);
  s.prefs.setInt(ShopMenu::BoughtKey(2), 1);
  s.prefs.setInt("SelectedDisc", 3);
  s.open();
  EXPECT_EQ(s.showcase->sprite, "icon_disc_3");
  s.shop->BuyOrEquip(2);
  EXPECT_EQ(s.showcase->sprite, "icon_disc_2");
}

}  // namespace

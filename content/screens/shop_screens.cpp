/*
 * Builds the clothes and disc shops as inactive-by-parameter panels of tiles, seeding the look of
 * each tile from stored progress and handing the widgets to shop components that run the screen
 * afterwards. Widgets are pushed into those components in loop order, so a vector index doubles as
 * the item number. Both builders create their tiles first, then call purchaseFeedback, which walks
 * the finished tiles for the child that changes on a purchase and also creates the EquipHint
 * widget. Only after that can WornItemLook be given its reference to that hint by path.
 */
#include "content/screens/screens.h"

#include "content/balance_label.h"
#include "content/reward_pop.h"
#include "content/worn_item_look.h"
#include "content/screen_kit.h"
#include "content/screens/screen_parts.h"
#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "store/clothes_shop_menu.h"
#include "store/disk_rotation.h"
#include "store/shop_menu.h"

namespace screens {

namespace mesh = sky::meshes;
using glm::vec2;

namespace {
// The shop balance is written in full ("2130706432$"): its wallet is wider than the cash one.
constexpr float kShopWalletWidth = 500;
// These words are part of the preference keys ("Selected" + word, and the argument of BoughtKey)
// as well as of the panel names, so rewording one would lose the progress stored under it. The
// sprites and titles below share the same tab index and must stay in the same order.
const char* const kClothesWords[ClothesShopMenu::kTabs] = {"Shirt", "Trouser", "Cap", "Gloves", "Shoes"};
const char* const kClothesSprites[ClothesShopMenu::kTabs] = {"shirt", "trouser", "cap", "gloves", "shoes"};
const char* const kClothesTitles[ClothesShopMenu::kTabs] = {"SHIRTS", "TROUSERS", "CAPS", "GLOVES", "SHOES"};

// A purchase rings, pops the bought item and says that a second tap wears it: each item of the
// grids has a child `mark` that comes (or goes) with the purchase.
void purchaseFeedback(sky::World& w, sky::GameObject& screen, const std::vector<sky::Ref<sky::GameObject>>& grids,
                      const char* mark, bool shownWhenBought) {
  auto& note = kit::rect(w, screen, "EquipHint", {0.5f, 0.0f}, {0, 290}, {900, 70});
  kit::image(note, "panel_dark");
  kit::text(w, note, "Text", "BOUGHT! TAP IT AGAIN TO EQUIP", {0.5f, 0.5f}, {0, 0}, {880, 70}, 40, kit::kGold)->bold = true;
  note.setActive(false);
  auto* pop = screen.addComponent<RewardPop>();
  // Children without the mark, such as the Selection ring that sits among the items, are skipped.
  // The tiles must already exist, since one added later would not be watched.
  for (const auto& grid : grids)
    for (sky::Transform* item : grid->transform().children())
      if (sky::Transform* m = item->find(mark)) pop->watched.push_back({&m->gameObject(), shownWhenBought, {}});
  pop->clip = "purchase_chime";
  pop->note = &note;
}

}  // namespace

void buildClothesShop(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kClothesShopScreen, false, kOpaque);
  kit::title(w, s, "Title", "CLOTHES", {0.5f, 1.0f}, {0, -190}, {700, 120}, 100);
  auto* shop = s.addComponent<ClothesShopMenu>();
  shop->TabSelected = "tab_selected";
  shop->UnSelected = "tab_unselected";
  shop->Amount = kit::wallet(w, s, "Amount", kit::kShopIcon, kShopWalletWidth);
  auto& tabBar = kit::rect(w, s, "TabBar", {0.5f, 1.0f}, {0, -320}, {1060, 130});
  // Pointers to the component's own vectors, so the loop can fill the right one by tab number; the
  // order has to match kClothesWords.
  std::vector<sky::Ref<sky::Image>>* images[] = {&shop->ShirtsImages, &shop->TrouserImages, &shop->CapImages,
                                        &shop->GlovesImages, &shop->ShoesImages};
  for (int t = 0; t < ClothesShopMenu::kTabs; ++t) {
    // Five tabs 200 wide at a step of 212 leave gaps of 12: the centres run from -424 to 424,
    // which fits the 1060 wide bar.
    auto& tab = kit::rect(w, tabBar, sky::str("TabBtn_", t), {0.5f, 0.5f}, {-424.0f + 212.0f * t, 0}, {200, 120});
    shop->TabBtn.push_back(kit::image(tab, t == 0 ? "tab_selected" : "tab_unselected", kit::kWhite, true));
    tab.addComponent<sky::Button>();
    kit::text(w, tab, "Label", kClothesTitles[t], {0.5f, 0.5f}, {0, 0}, {200, 120}, 32, kit::kInk)->bold = true;

    const std::string word = kClothesWords[t];
    auto& panel = kit::rect(w, s, sky::str("Tab_", word), {0.5f, 0.5f}, {0, 80}, {1000, 1000});
    // With nothing stored this is 0, so the first item of the category carries the ring.
    const int equipped = stored(w, "Selected" + word);
    // The marker rings the worn item from under it, inside its tile.
    auto& marker = kit::rect(w, panel, "Selection", {0.5f, 0.5f}, {0, 0}, {280, 280});
    kit::image(marker, "ring", kit::kGold);
    for (int i = 0; i < kClothesItems; ++i) {
      // Three columns, filled row by row: item 4 is column 1 of row 1, which gives x = 0 and y =
      // -170.
      const vec2 at{-320.0f + 320.0f * static_cast<float>(i % 3), 170.0f - 340.0f * static_cast<float>(i / 3)};
      auto& item = kit::rect(w, panel, sky::str("Item_", i), {0.5f, 0.5f}, at, {280, 280});
      images[t]->push_back(kit::image(item, sky::str("icon_", kClothesSprites[t], "_", i), kit::kWhite, true));
      item.addComponent<sky::Button>();
      // Child 0 shows once the item is owned, child 1 while it is not.
      const bool owned = stored(w, ClothesShopMenu::BoughtKey(i, word)) != 0;
      auto& ownedLook = kit::rect(w, item, "Owned", {1.0f, 0.0f}, {-40, 40}, {70, 70});
      kit::image(ownedLook, "check", kit::kGreen);
      ownedLook.setActive(owned);
      auto& price = kit::rect(w, item, "Price", {0.5f, 0.0f}, {0, 30}, {200, 60});
      kit::image(price, "panel_dark");
      kit::amount(w, price, std::to_string(ClothesShopMenu::kPrice), kit::kShopIcon, {200, 60}, 40);
      price.setActive(!owned);
      // Marker and item share a parent and an anchor, so the local position carries over directly.
      // A stored number outside the grid matches no item and leaves the ring at the panel's
      // centre.
      if (i == equipped) marker.transform().setLocalPosition(item.transform().localPosition());
    }
    shop->Tabs.emplace_back(&panel);
    shop->SelectionImg.emplace_back(&marker);
    // The first tab starts open, in step with the sprite its button was given above.
    panel.setActive(t == 0);
  }
  // Here the Owned check appears with a purchase, hence true; the disc shop watches for its mark
  // to vanish.
  purchaseFeedback(w, s, shop->Tabs, "Owned", true);
  auto* worn = s.addComponent<WornItemLook>();
  for (int t = 0; t < ClothesShopMenu::kTabs; ++t)
    worn->grids.push_back({shop->Tabs[static_cast<size_t>(t)], std::string("Selected") + kClothesWords[t]});
  worn->equipHint = ref(w, std::string(kClothesShopScreen) + "/EquipHint");
  kit::button(w, s, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");
}

void buildDiscShop(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kDiscShopScreen, false, kOpaque);
  kit::title(w, s, "Title", "DISCS", {0.5f, 1.0f}, {0, -190}, {700, 120}, 100);
  // The balance text is driven by a BalanceLabel here, whereas the clothes shop hands its wallet
  // text to ClothesShopMenu.
  auto* balance = s.addComponent<BalanceLabel>();
  balance->purse = Purse::Shop;
  balance->format = shopBalanceText;
  balance->text = kit::wallet(w, s, "Amount", kit::kShopIcon, kShopWalletWidth);
  auto* shop = s.addComponent<ShopMenu>();
  shop->PlaceHolder = "placeholder";
  auto& showcase = kit::rect(w, s, "Showcase", {0.5f, 1.0f}, {0, -420}, {300, 300});
  const int equipped = stored(w, "SelectedDisc");
  // The stored number is checked against the range before it picks a picture; anything outside 0
  // to 11 shows disc 0.
  kit::image(showcase, mesh::discIcon(equipped >= 0 && equipped < kShopDiscSkins ? equipped : 0));
  auto& grid = kit::rect(w, s, "Skins", {0.5f, 0.5f}, {0, -180}, {1000, 900});
  auto& marker = kit::rect(w, grid, "Selection", {0.5f, 0.5f}, {0, 0}, {220, 220});  // inside its tile
  shop->Selection = kit::image(marker, "ring", kit::kGold);
  for (int i = 0; i < kShopDiscSkins; ++i) {
    const vec2 at{-360.0f + 240.0f * static_cast<float>(i % 4), 260.0f - 260.0f * static_cast<float>(i / 4)};
    auto& b = kit::rect(w, grid, sky::str("Skin_", i), {0.5f, 0.5f}, at, {220, 220});
    shop->ButtonImages.push_back(kit::image(b, "placeholder", kit::kWhite, true));
    b.addComponent<sky::Button>();
    auto& q = kit::rect(w, b, "QuestionMark", {0.5f, 0.5f}, {0, 0}, {120, 120});
    shop->QuestionMarks.push_back(kit::image(q, "question"));
    // The price is a child of the question mark, so hiding the mark hides both. At 82 below the
    // centre and 52 high it reaches down to -108, just inside the tile's edge at -110.
    auto& price = kit::rect(w, q, "Price", {0.5f, 0.5f}, {0, -82}, {160, 52});
    kit::image(price, "panel_dark");
    kit::amount(w, price, std::to_string(ShopMenu::kPrice), kit::kShopIcon, {160, 52}, 38);
    shop->Icons.push_back(mesh::discIcon(i));
  }
  drawLast(marker);  // over the skins: inside its tile, the ring would hide under the disc's picture
  purchaseFeedback(w, s, {sky::Ref<sky::GameObject>(&grid)}, "QuestionMark", false);
  auto* worn = s.addComponent<WornItemLook>();
  worn->grids.push_back({&grid, "SelectedDisc", "Skin_"});
  worn->equipHint = ref(w, std::string(kDiscShopScreen) + "/EquipHint");
  showcase.addComponent<diskRotation>()->disk = &showcase;
  kit::button(w, s, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");
}

}  // namespace screens

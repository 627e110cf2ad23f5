/*
 * Builds, once, the table that ties the store's buttons to named operations on named objects.
 * Fixed rows come first, then loops add the numbered controls of the roster, chest grid, prize
 * cards and shops, where the number in the path is usually also the argument. The paths have to
 * match the object names that content/store_screens.cpp gives its widgets, so a rename there needs
 * the same change here.
 */
#include "content/store_navigation.h"

#include <deque>
#include <string>

#include "content/store_flow.h"
#include "content/screens/screens.h"

namespace {

std::vector<NavigationRow> buildRows() {
  // Row strings must outlive the table: the generated paths are kept here.
  static std::deque<std::string> paths;
  // A deque's push_back leaves existing elements where they are, so pointers handed out earlier
  // stay valid. A vector would move its strings when it grows and leave the rows with dangling
  // pointers.
  auto keep = [](std::string s) -> const char* {
    paths.push_back(std::move(s));
    return paths.back().c_str();
  };
  // A row holds the control's path, the target object, the operation's name and, where one is
  // needed, an argument: a string for the screen to open or close, an int for an item index.
  std::vector<NavigationRow> rows{
      // The menu.
      {"MainMenuUI/PenaltyBtn", kMenuObject, "StartGame"},  // after PenalityGame: the penalty shot starts
      {"MainMenuUI/ClothesBtn", kStoreFlowObject, "Open", std::string(kClothesShopScreen)},
      {"MainMenuUI/DiscShopBtn", kStoreFlowObject, "Open", std::string(kDiscShopScreen)},
      {"MainMenuUI/LeagueBtn", kStoreFlowObject, "Open", std::string(kTournamentScreen)},
      {"ClothesShop/CloseBtn", kStoreFlowObject, "Close", std::string(kClothesShopScreen)},
      {"DiscShop/CloseBtn", kStoreFlowObject, "Close", std::string(kDiscShopScreen)},
      {"TournamentDetailsUI/LeaguePanel/CloseBtn", kStoreFlowObject, "Close", std::string(kTournamentScreen)},
      // The roster: the menu makes way for the preview on the field while it is open.
      {"MainMenuUI/CharactersBtn", kStoreFlowObject, "Close", std::string("MainMenuUI")},
      {"CharacterSelection/CloseBtn", kStoreFlowObject, "Open", std::string("MainMenuUI")},
      {"CharacterSelection/SelectBtn", "CharacterSelection", "SelectCharacter"},
      {"CharacterSelection/BuyBtn", "CharacterSelection", "BuyWithCash"},
      {"CharacterSelection/WatchVideoBtn", "CharacterSelection", "BuyWithVideo"},
      {"CharacterSelection/FreeCashBtn", "CharacterSelection", "GetFreeCash"},
      // After a won match: the chest boxes, the prize cards, the unlock panel, the next match.
      {"GameWonUI/NewTournamentUnlocked/ContinueBtn", "GameWonUI", "OpenChestBoxes"},
      {"ChestBoxesParent/get3xBtn", kChestScreen, "Get3_Btn"},
      {"ChestBoxesParent/NoThanksBtn", kChestScreen, "NoThanksBtn"},
      {"ChestBoxesParent/NoThanksBtn", kStoreFlowObject, "Open", std::string(kPrizeCardsScreen)},
      {"BestPrizeUI/ContinueBtn", kStoreFlowObject, "Close", std::string(kPrizeCardsScreen)},
      {"BestPrizeUI/ContinueBtn", kStoreFlowObject, "Open", std::string(kUnlockScreen)},
      {"CharUnlockUI/ClaimBtn", kUnlockScreen, "ClaimBtnClick"},
      {"CharUnlockUI/NextBtn", kStoreFlowObject, "Close", std::string(kUnlockScreen)},
      {"CharUnlockUI/NextBtn", kSessionObject, "NewGame"},
      {"CharUnlockUI/MenuBtn", kStoreFlowObject, "Close", std::string(kUnlockScreen)},
      {"CharUnlockUI/MenuBtn", kMenuObject, "LoosePointBtn"},
      // The penalty screens.
      {"PenalityWonUI/TapBtn", "PenalityWonUI", "TapToOpen"},
      {"PenalityWonUI/NextBtn", "PenalityWonUI", "NextBtnClicked"},
      {"PenalityLostUI/NextBtn", "PenalityLostUI", "NextBtnClicked"},
  };
  // Character_7 calls CharacterBtn with 7. The count has to cover the entries buildRoster creates,
  // or the later ones would have no row here.
  for (int k = 0; k < 30; ++k)
    rows.push_back({keep("CharacterSelection/AllCharactersList/Character_" + std::to_string(k)), "CharacterSelection",
                    "CharacterBtn", k});
  for (int i = 0; i < 9; ++i)
    rows.push_back({keep("ChestBoxesParent/ChestBoxes/Box_" + std::to_string(i)), "ChestBoxes", "OpenBox", i});
  // Cards count from 1 in both name and argument: open1 calls OpenBtnClick with 1.
  for (int n = 1; n <= 3; ++n) {
    rows.push_back({keep("BestPrizeUI/open" + std::to_string(n)), kPrizeCardsScreen, "OpenBtnClick", n});
    rows.push_back({keep("BestPrizeUI/video" + std::to_string(n)), kPrizeCardsScreen, "OpenBtnClick_Video", n});
  }
  // These words go into the panel names and the Buy operations, while tabs holds the tab
  // operations. The two differ at index 0, Shirt against Shirts, so they cannot be merged.
  const char* const words[] = {"Shirt", "Trouser", "Cap", "Gloves", "Shoes"};
  const char* const tabs[] = {"Shirts", "Trouser", "Cap", "Gloves", "Shoes"};
  for (int t = 0; t < 5; ++t) {
    // For t = 0 the tab button calls Shirts, and Item_2 in Tab_Shirt calls BuyShirt with 2. The
    // joined operation name is a temporary as well, so it goes through keep like the path.
    rows.push_back({keep("ClothesShop/TabBar/TabBtn_" + std::to_string(t)), kClothesShopScreen, tabs[t]});
    for (int i = 0; i < kClothesItems; ++i)
      rows.push_back({keep(std::string("ClothesShop/Tab_") + words[t] + "/Item_" + std::to_string(i)),
                      kClothesShopScreen, keep(std::string("Buy") + words[t]), i});
  }
  for (int i = 0; i < kShopDiscSkins; ++i)
    rows.push_back({keep("DiscShop/Skins/Skin_" + std::to_string(i)), kDiscShopScreen, "BuyOrEquip", i});
  return rows;
}

}  // namespace

const std::vector<NavigationRow>& storeNavigationTable() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference.
  static const std::vector<NavigationRow> rows = buildRows();
  return rows;
}

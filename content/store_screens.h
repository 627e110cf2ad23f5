// The screens of the league ladder, the result screens' behaviours, the penalty screens, the
// roster, the shops, the chest boxes, the prize cards and the character-unlock panel: their widget
// trees (or, for the screens the game scene already lays out, their behaviours and extra parts),
// the chest template, and the motion components of the screens.
#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

// Names of the store's screens below the canvas.
inline constexpr const char* kClothesShopScreen = "ClothesShop";
inline constexpr const char* kDiscShopScreen = "DiscShop";
inline constexpr const char* kTournamentScreen = "TournamentDetailsUI";
inline constexpr const char* kPrizeCardsScreen = "BestPrizeUI";
inline constexpr const char* kUnlockScreen = "CharUnlockUI";
inline constexpr const char* kChestScreen = "ChestBoxesParent";
inline constexpr const char* kPenaltyChestTemplate = "PenaltyChest";
inline constexpr int kClothesItems = 6;  // per category
inline constexpr int kShopDiscSkins = 12;

// Called by the game scene after its own screens, before the navigation is bound.
void buildStoreScreens(sky::World& world, sky::GameObject& canvas);

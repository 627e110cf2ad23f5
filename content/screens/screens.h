// The screens of the game scene, one file per family: the play HUD, the menu and its panels, the
// point and match results, the league panel and tournament details, the penalty results, the
// rewards (chest boxes, prize cards, character unlock), the roster and the shops. The game scene
// lays out the screens its session and menu are wired to, then buildStoreScreens adds the rest and
// wires the behaviours of them all.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

namespace sky {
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

namespace screens {

// --- laid out by the game scene

struct Hud {
  sky::GameObject* root;
  sky::Text *playerScore, *aiScore, *teamName, *enemyName, *levelNumber;
  std::vector<sky::Ref<sky::GameObject>> playerDots, aiDots;
  sky::Image* charge;
  sky::Slider* slider;
  sky::GameObject *help, *awesome;
};
Hud buildHud(sky::World& w, sky::GameObject& canvas);

struct MenuScreens {
  sky::GameObject *menu, *settings, *characters, *bonus, *soundBtn, *vibrateBtn;
  sky::GameObject *pause, *pauseSoundBtn, *pauseVibrateBtn;
  sky::Text *money, *money1, *shotPower;
};
MenuScreens buildMenuScreens(sky::World& w, sky::GameObject& canvas);

struct PointScreen {
  sky::GameObject* root;
  sky::GameObject *stripPlayer, *stripAI;
};
PointScreen buildPointScreen(sky::World& w, sky::GameObject& canvas, bool won, int firstStrip);
sky::GameObject& buildMatchScreen(sky::World& w, sky::GameObject& canvas, bool won);
// The league progress panel of the match screens; their behaviours fill it in.
void leaguePanel(sky::World& w, sky::GameObject& screen, bool won);
sky::GameObject& buildPenaltyScreen(sky::World& w, sky::GameObject& canvas, bool won);

// --- added by buildStoreScreens

void wireMatchScreens(sky::World& w);
void wirePenaltyScreens(sky::World& w);
sky::GameObject& buildPenaltyChest(sky::World& w);
void buildChestBoxes(sky::World& w);
void buildPrizeCards(sky::World& w, sky::GameObject& canvas);
void buildUnlockPanel(sky::World& w, sky::GameObject& canvas);
void buildClothesShop(sky::World& w, sky::GameObject& canvas);
void buildDiscShop(sky::World& w, sky::GameObject& canvas);
void buildTournamentDetails(sky::World& w, sky::GameObject& canvas);
void buildRoster(sky::World& w);
void addMenuButtons(sky::World& w);
void addMatchHints(sky::World& w);

}  // namespace screens

/*
 * Adds the store's screens to the game scene by running their builders, then moves the roster and
 * the settings popup to the end of the canvas. That move comes last because siblings created after
 * it would draw over them.
 */
#include "content/screens/screens.h"

#include "content/screens/screen_parts.h"
#include "content/store_flow.h"
#include "content/navigation.h"
#include "engine/core/world.h"

void buildStoreScreens(sky::World& w, sky::GameObject& canvas) {
  using namespace screens;
  w.registerTemplate(kPenaltyChestTemplate, buildPenaltyChest);
  w.createObject(kStoreFlowObject).addComponent<StoreFlow>();
  wireMatchScreens(w);
  wirePenaltyScreens(w);
  buildChestBoxes(w);
  buildPrizeCards(w, canvas);
  buildUnlockPanel(w, canvas);
  buildClothesShop(w, canvas);
  buildDiscShop(w, canvas);
  buildTournamentDetails(w, canvas);
  buildRoster(w);
  addMenuButtons(w);
  addMatchHints(w);
  // The roster and the settings draw over every other screen.
  for (const char* top : {"CharacterSelection", "SettingsPopup"})
    if (sky::GameObject* go = findControl(w, top)) drawLast(*go);
}

/*
 * Ends penalty mode before handing over to the menu, because LoosePointBtn leaves
 * GameManager::PenalityShot as it finds it.
 */
#include "progress/penality_loose_script.h"

#include "match/game_manager.h"
#include "progress/main_menu.h"

const sky::OpTable* PenalityLooseScript::operations() const {
  static const sky::OpTable ops{sky::op<&PenalityLooseScript::NextBtnClicked>("NextBtnClicked")};
  return &ops;
}

void PenalityLooseScript::NextBtnClicked() {
  GameManager::PenalityShot = false;
  if (MainMenu::instance) MainMenu::instance->LoosePointBtn();
}

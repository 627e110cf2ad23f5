/*
 * Ends the lost penalty game through the session's flow; without a session the press does nothing.
 */
#include "progress/penality_loose_script.h"

#include "match/game_manager.h"

const sky::OpTable* PenalityLooseScript::operations() const {
  static const sky::OpTable ops{sky::op<&PenalityLooseScript::NextBtnClicked>("NextBtnClicked")};
  return &ops;
}

void PenalityLooseScript::NextBtnClicked() {
  if (GameManager::instance) GameManager::instance->flow.endPenalty();
}

/*
 * Runs the chest from showing to exit. Enabling the screen clones a fresh chest, holds its
 * animation still and counts the win; the tap starts the animation and schedules ShowCoinNow,
 * which pays, and ShowBtnNow, which reveals the exit. NextBtnClicked removes the chest and ends
 * the penalty game.
 */
#include "progress/penality_won_script.h"

#include <climits>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "progress/chest_box_sctipt.h"
#include "base/game_enums.h"

namespace {
// The chest's coins and the way on, as delayed self-calls.
const sky::OpLink<PenalityWonScript> kShowCoinNow{"ShowCoinNow"};
const sky::OpLink<PenalityWonScript> kShowBtnNow{"ShowBtnNow"};
}  // namespace

const sky::OpTable* PenalityWonScript::operations() const {
  static const sky::OpTable ops{
      sky::op<&PenalityWonScript::TapToOpen>("TapToOpen"),
      sky::op<&PenalityWonScript::ShowCoinNow>("ShowCoinNow"),
      sky::op<&PenalityWonScript::ShowBtnNow>("ShowBtnNow"),
      sky::op<&PenalityWonScript::NextBtnClicked>("NextBtnClicked"),
  };
  return &ops;
}

void PenalityWonScript::onEnable() {
  // A chest left over from a showing that did not end through NextBtn goes first, so chests never pile up.
  if (ChestBoxClone) world().destroy(ChestBoxClone.get());
  ChestBoxClone = world().instantiate(ChestBoxPrefab, &transform());
  // Cleared first, so a template without ChestBoxSctipt cannot leave these pointing into the
  // previous chest.
  ChestAnim = nullptr;
  CoinsImage = nullptr;
  if (ChestBoxClone) {
    ChestBoxClone->transform().setLocalScale(glm::vec3(1.0f));
    if (auto* parts = ChestBoxClone->getComponent<ChestBoxSctipt>()) {
      ChestAnim = parts->ChestAnim;
      CoinsImage = parts->CoinsImage;
    } else {
      sky::log::error(sky::str("Chest template \"", ChestBoxPrefab, "\" has no ChestBoxSctipt"));
    }
  }
  show(TapBtn, true);
  show(NextBtn, false);
  show(CoinsImage, false);
  if (ChestAnim) ChestAnim->setEnabled(false);
  sky::PrefStore& prefs = engine().prefs();
  const int done = prefs.getInt(GameEnums::PENALITYSHOTSDONE);
  // Stops at INT_MAX, since adding one more would overflow a signed int.
  prefs.setInt(GameEnums::PENALITYSHOTSDONE, done == INT_MAX ? done : done + 1);
}

void PenalityWonScript::TapToOpen() {
  if (ChestAnim) ChestAnim->setEnabled(true);
  show(TapBtn, false);
  // Cancelling first keeps one pending call of each kind: taps at 0 s and 1 s pay once, at 3 s.
  cancelInvoke(kShowCoinNow);
  invoke(kShowCoinNow, kCoinDelay);
  cancelInvoke(kShowBtnNow);
  invoke(kShowBtnNow, kNextDelay);
}

void PenalityWonScript::ShowCoinNow() {
  show(CoinsImage, true);
  if (GameManager::instance) GameManager::instance->Add_Cash(kPrize);
}

void PenalityWonScript::ShowBtnNow() { show(NextBtn, true); }

void PenalityWonScript::NextBtnClicked() {
  // The reference is emptied after the destroy so that the next onEnable does not destroy the same
  // chest again.
  if (ChestBoxClone) world().destroy(ChestBoxClone.get());
  ChestBoxClone = nullptr;
  if (GameManager::instance) GameManager::instance->flow.endPenalty();
}

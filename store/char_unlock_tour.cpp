#include "store/char_unlock_tour.h"

#include <algorithm>
#include <climits>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/meshes.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "match/game_manager.h"
#include "base/game_enums.h"
#include "store/roster.h"

namespace {
constexpr int kFull = 100;
constexpr int kFirstTourCharacter = 20;  // claim p unlocks character p + 20
constexpr int kPlannedClaims = 9;        // claims 1..9: characters 21..29
constexpr int kCashUnlock = 1;           // the roster's unlock type of a character bought with cash
}  // namespace

const sky::OpTable* CharUnlockTour::operations() const {
  static const sky::OpTable ops{
      sky::op<&CharUnlockTour::ClaimBtnClick>("ClaimBtnClick"),
      sky::op<&CharUnlockTour::CharBarFill>("CharBarFill"),
      sky::op<&CharUnlockTour::CharPercentFill>("CharPercentFill"),
      sky::op<&CharUnlockTour::BoomComplete>("BoomComplete"),
  };
  return &ops;
}

void CharUnlockTour::onEnable() {
  if (CharUnlockAnim) CharUnlockAnim->setEnabled(false);
  show(ClaimBtn, false);
  show(NextBtn, false);
  sky::PrefStore& prefs = engine().prefs();
  int old = prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE);
  if (old < 0 || old > kFull) {
    sky::log::error(sky::str("Stored CHARACTERS_PERCENTAGE ", old, " is outside 0..100"));
    old = std::clamp(old, 0, kFull);
  }
  // Stored before the animation starts, so closing the panel midway loses no progress. A stored 75
  // becomes 100, and an unclaimed 100 stays at 100 on later showings.
  prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, std::min(old + kStep, kFull));
  const int now = prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE);
  showNextClaim();

  auto& tweens = engine().tweens();
  // Without this, tweens left from before would write to the same bar and text as the new ones.
  tweens.kill(*this);  // the count of an earlier showing
  // BoomComplete hangs on the number tween alone, so it runs once per showing and not once for
  // each of the two tweens.
  tweens.valueInt(*this, old, now, kFillSeconds, [this](int v) { CharPercentFill(v); })
      .ease(sky::Ease::Linear)
      .onComplete([this] { BoomComplete(); });
  tweens.value(*this, static_cast<float>(old) / 100.0f, static_cast<float>(now) / 100.0f, kFillSeconds,
               [this](float v) { CharBarFill(v); })
      .ease(sky::Ease::Linear);
}

void CharUnlockTour::CharBarFill(float newValue) {
  if (barFill) barFill->fillAmount = std::clamp(newValue, 0.0f, 1.0f);
}

void CharUnlockTour::CharPercentFill(int newValue) {
  if (barPercent) barPercent->text = sky::str(newValue, " %");
}

void CharUnlockTour::BoomComplete() {
  // The stored progress decides here, not the number on the screen.
  if (engine().prefs().getInt(GameEnums::CHARACTERS_PERCENTAGE) >= kFull) {
    show(ClaimBtn, true);
    show(NextBtn, false);
  } else {
    show(ClaimBtn, false);
    show(NextBtn, true);
    if (CharUnlockAnim) CharUnlockAnim->setEnabled(false);
  }
}

// The stored claim position; one below 1 (damaged) counts as 1, with an error line when asked.
static int claimPosition(const sky::PrefStore& prefs, bool report) {
  const int position = prefs.getInt(GameEnums::CURRENT_TOUR_CHAR);  // missing reads 0, as every integer key
  if (position >= 1) return position;
  if (report) sky::log::error(sky::str("Stored CURRENT_TOUR_CHAR ", position, " is below 1; claiming as 1"));
  return 1;
}

void CharUnlockTour::showNextClaim() {
  if (!Portrait) return;
  const sky::PrefStore& prefs = engine().prefs();
  // No error line for a damaged position here; ClaimBtnClick reports it when the claim is made.
  const int target = claimTarget(claimPosition(prefs, false), roster::readUnlocked(prefs));
  Portrait->sprite = target >= 0 ? sky::meshes::portrait(target) : "coin";
}

int CharUnlockTour::claimTarget(int position, const std::vector<int32_t>& unlocked) {
  // Past the planned claims the panel pays: a character that costs cash stays worth buying.
  if (position > kPlannedClaims) return -1;
  const long long planned = static_cast<long long>(position) + kFirstTourCharacter;
  // A planned character the player owns already (by video or cash) is not given twice.
  if (planned > kFirstTourCharacter && planned < roster::kCharacters &&
      !roster::isUnlocked(unlocked, static_cast<int>(planned)))
    return static_cast<int>(planned);
  // In its place the first character still locked that is not sold for cash.
  for (int k = 0; k < roster::kCharacters; ++k)
    if (!roster::isUnlocked(unlocked, k) && GameManager::CharacterUnlockType[static_cast<size_t>(k)] != kCashUnlock)
      return k;
  return -1;
}

void CharUnlockTour::ClaimBtnClick() {
  sky::PrefStore& prefs = engine().prefs();
  // This also stops a second tap, since the first claim sets the progress back to 0.
  if (prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE) < kFull) return;  // nothing to claim yet
  show(ClaimBtn, false);
  show(NextBtn, true);
  const int position = claimPosition(prefs, true);
  {
    // The unlock, the progress reset and the next position survive or vanish together.
    sky::PrefBatch batch(prefs);
    // Read again at the claim, because characters may have been unlocked since the portrait was
    // chosen.
    std::vector<int32_t> list = roster::readUnlocked(prefs);
    const int target = claimTarget(position, list);
    if (target >= 0) {
      list[static_cast<size_t>(target)] = 1;
      roster::writeUnlocked(prefs, list);
    } else if (GameManager::instance) {
      GameManager::instance->Add_Cash(kClaimCash);
    }
    prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, 0);
    // At INT_MAX the position stays put, as adding 1 would overflow. The position also advances
    // when a substitute character or cash was given.
    prefs.setInt(GameEnums::CURRENT_TOUR_CHAR, position == INT_MAX ? position : position + 1);
  }
  // onEnable switched this animator off; it is enabled only after the batch has closed.
  if (CharUnlockAnim) CharUnlockAnim->setEnabled(true);
}

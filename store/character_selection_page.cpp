#include "store/character_selection_page.h"

#include <utility>

#include "base/game_statics.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "match/game_manager.h"
#include "base/game_enums.h"
#include "services/plugin_manager.h"
#include "store/roster.h"

int CharacterSelectionPage::ClickedCharacter = 0;
void CharacterSelectionPage::ResetStatics() { ClickedCharacter = 0; }
static const GameStaticsReset resetCharacterSelectionPage{&CharacterSelectionPage::ResetStatics};

namespace {
void toast(const char* text) {
  if (PluginManager::Instance) PluginManager::Instance->ShowToast(text);
}
// Character k is still locked and is unlocked this way (1 for cash, 2 for a video).
bool lockedFor(const std::vector<int32_t>& unlocked, int k, int unlockType) {
  return !roster::isUnlocked(unlocked, k) && GameManager::CharacterUnlockType[static_cast<size_t>(k)] == unlockType;
}
}  // namespace

const sky::OpTable* CharacterSelectionPage::operations() const {
  using P = CharacterSelectionPage;
  static const sky::OpTable ops{
      sky::op<&P::CharacterBtn>("CharacterBtn"),
      sky::op<&P::selectChar>("selectChar"),
      sky::op<&P::CheckBtnStatus>("CheckBtnStatus"),
      sky::op<&P::CheckCharacterLocks>("CheckCharacterLocks"),
      sky::op<&P::BuyWithCash>("BuyWithCash"),
      sky::op<&P::BuyWithVideo>("BuyWithVideo"),
      sky::op<&P::GetFreeCash>("GetFreeCash"),
      sky::op<&P::WatchVideoSuccessEvent_Character>("WatchVideoSuccessEvent_Character"),
      sky::op<&P::WatchVideoSuccess_Coins>("WatchVideoSuccess_Coins"),
      sky::op<&P::SelectCharacter>("SelectCharacter"),
  };
  return &ops;
}

void CharacterSelectionPage::awake() { instance = this; }

void CharacterSelectionPage::onDestroy() {
  if (instance == this) instance = nullptr;
}

void CharacterSelectionPage::onEnable() {
  const int stored = roster::selected(engine().prefs());
  selectChar(stored);
  ClickedCharacter = stored;
  CheckCharacterLocks();
  // The detail controls stand for the previewed character as it is now: left as the last visit
  // had them, a BUY could charge for a character owned since, or a video be offered for it.
  CheckBtnStatus(stored);
  if (SelectedText) SelectedText->text = "Select";
}

void CharacterSelectionPage::CharacterBtn(int charNum) {
  charNum = roster::checkedIndex(charNum, "Roster entry");
  selectChar(charNum);
  CheckBtnStatus(charNum);
}

void CharacterSelectionPage::selectChar(int charNum) {
  if (MaterialRenderer && charNum >= 0 && charNum < static_cast<int>(JerseyArray.size()))
    MaterialRenderer->material.texture = JerseyArray[static_cast<size_t>(charNum)].texture;
  if (SelectedText) SelectedText->text = "Select";
}

void CharacterSelectionPage::CheckBtnStatus(int charNum) {
  charNum = roster::checkedIndex(charNum, "Roster entry");
  ClickedCharacter = charNum;
  const auto k = static_cast<size_t>(charNum);
  if (PriceText) PriceText->text = std::to_string(GameManager::CharacterBuyPrice[k]);
  const bool unlocked = roster::isUnlocked(roster::readUnlocked(engine().prefs()), charNum);
  const int type = GameManager::CharacterUnlockType[k];
  show(SelectBtn, unlocked);
  show(BuyBtn, !unlocked && type == 1);
  show(WatchVideoBtn, !unlocked && type == 2);
  show(CompleteTournament, !unlocked && type == 3);
}

void CharacterSelectionPage::CheckCharacterLocks() {
  if (!AllCharactersList) return;
  const std::vector<int32_t> list = roster::readUnlocked(engine().prefs());
  sky::Transform& entries = AllCharactersList->transform();
  for (int i = 0; i < entries.childCount(); ++i) {
    sky::Transform* lock = entries.child(i)->child(1);
    if (!lock) continue;
    const bool locked = i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] == 0;
    lock->gameObject().setActive(locked);
  }
}

void CharacterSelectionPage::BuyWithCash() {
  sky::PrefStore& prefs = engine().prefs();
  const int k = roster::checkedIndex(ClickedCharacter, "ClickedCharacter");
  std::vector<int32_t> list = roster::readUnlocked(prefs);
  const int price = GameManager::CharacterBuyPrice[static_cast<size_t>(k)];
  if (!lockedFor(list, k, 1)) {
    // Owned already, or not a character sold for cash: nothing to charge.
  } else if (!GameManager::instance) {
    sky::log::error("character roster: no match session to take the payment; nothing bought");
  } else if (GameManager::Cash(prefs) >= price) {
    // The charge and the unlock survive or vanish together.
    sky::PrefBatch batch(prefs);
    GameManager::instance->Deduct_Cash(price);
    list[static_cast<size_t>(k)] = 1;
    roster::writeUnlocked(prefs, list);
    toast("Character Unlocked");
  } else {
    toast("Not Enough Cash");
  }
  CheckCharacterLocks();
  CheckBtnStatus(k);
}

void CharacterSelectionPage::BuyWithVideo() {
  const int k = roster::checkedIndex(ClickedCharacter, "ClickedCharacter");
  if (!lockedFor(roster::readUnlocked(engine().prefs()), k, 2)) {
    // A control left from the last visit: no video for a character it cannot unlock.
    CheckBtnStatus(k);
    return;
  }
  videoCharacter_ = k;  // the reward unlocks this one, whatever is tapped while the video plays
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(RewardType_Pellmark::BuyWithVideo);
}

void CharacterSelectionPage::GetFreeCash() {
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(RewardType_Pellmark::Coins1);
}

void CharacterSelectionPage::WatchVideoSuccessEvent_Character() {
  sky::PrefStore& prefs = engine().prefs();
  const int k = std::exchange(videoCharacter_, -1);
  std::vector<int32_t> list = roster::readUnlocked(prefs);
  if (k < 0 || !lockedFor(list, k, 2)) {
    // No video was asked for here, or that character has been unlocked meanwhile: nothing to give.
    sky::log::info(sky::str("character roster: a video reward for ", k < 0 ? "no character" : "an owned character",
                            " gives nothing"));
    return;
  }
  list[static_cast<size_t>(k)] = 1;
  roster::writeUnlocked(prefs, list);
  CheckCharacterLocks();
  CheckBtnStatus(k);
  toast("Character Unlocked");
}

void CharacterSelectionPage::WatchVideoSuccess_Coins() {
  if (GameManager::instance) GameManager::instance->Add_Cash(50);
}

void CharacterSelectionPage::SelectCharacter() {
  const int k = roster::checkedIndex(ClickedCharacter, "ClickedCharacter");
  if (!roster::isUnlocked(roster::readUnlocked(engine().prefs()), k)) return;  // only an owned character
  engine().prefs().setInt(GameEnums::SELECTEDCHARACTER, k);
  if (SelectedText) SelectedText->text = "Selected";
}

/*
 * Runs one deal of three prize cards each time the panel is enabled. onEnable clears the flags,
 * deals the amounts and lays the cards face down; OpenBtnClick spends the free turn and offers
 * videos for the rest. A rewarded video comes back through the VideoSuccess methods, and both
 * routes end in turn, where paid_ keeps a card from paying twice.
 */
#include "store/best_prize_script.h"

#include "engine/engine.h"
#include "match/game_manager.h"
#include "services/plugin_manager.h"
#include "store/deal_shuffle.h"


const sky::OpTable* bestPrizeScript::operations() const {
  static const sky::OpTable ops{
      sky::op<&bestPrizeScript::OpenBtnClick>("OpenBtnClick"),
      sky::op<&bestPrizeScript::OpenBtnClick_Video>("OpenBtnClick_Video"),
      sky::op<&bestPrizeScript::VideoSuccess_1>("VideoSuccess_1"),
      sky::op<&bestPrizeScript::VideoSuccess_2>("VideoSuccess_2"),
      sky::op<&bestPrizeScript::VideoSuccess_3>("VideoSuccess_3"),
  };
  return &ops;
}

void bestPrizeScript::awake() { instance = this; }

void bestPrizeScript::onDestroy() {
  // Cleared only if it still points here, so a newer panel that has taken the place keeps it.
  if (instance == this) instance = nullptr;
}

void bestPrizeScript::onEnable() {
  paid_.fill(false);
  freeTurned_ = false;
  Shuffle(GainedCash);
  for (auto* b : {&open1, &open2, &open3}) show(*b, true);
  for (auto* b : {&video1, &video2, &video3}) show(*b, false);
  for (auto* c : {&card1, &card2, &card3}) show(*c, true);
  for (auto* c : {&CardOpen1, &CardOpen2, &CardOpen3}) show(*c, false);
}

// For each dealt position the callback writes the same amount to the label and to StoreAddCash, so
// what a card shows is what it pays. Both indexes are checked because the two lists can differ in
// length.
void bestPrizeScript::Shuffle(std::vector<int32_t>& array) {
  dealShuffle(array, engine().random(), [this](int i, int32_t amount) {
    const auto at = static_cast<size_t>(i);
    if (at < Bonus_Text.size() && Bonus_Text[at]) Bonus_Text[at]->text = std::to_string(amount);
    if (at < StoreAddCash.size()) StoreAddCash[at] = amount;
  });
}

// Takes a card number from 1 to 3 without checking it, so callers must. Card 2 uses index 1 and
// pays StoreAddCash[1].
void bestPrizeScript::turn(int card) {
  const auto at = static_cast<size_t>(card - 1);
  if (paid_[at]) return;
  // Set before the payment, so a repeated reward for this card returns above and adds nothing.
  paid_[at] = true;
  const sky::Ref<sky::GameObject>* faceDown[] = {&card1, &card2, &card3};
  const sky::Ref<sky::GameObject>* faceUp[] = {&CardOpen1, &CardOpen2, &CardOpen3};
  const sky::Ref<sky::GameObject>* opens[] = {&open1, &open2, &open3};
  show(*faceDown[at], false);
  show(*faceUp[at], true);
  show(*opens[at], false);
  if (GameManager::instance && at < StoreAddCash.size()) GameManager::instance->Add_Cash(StoreAddCash[at]);
}

void bestPrizeScript::OpenBtnClick(int opn) {
  if (opn < 1 || opn > 3) return;
  if (freeTurned_) return;  // one free card per deal
  if (paid_[static_cast<size_t>(opn - 1)]) return;  // face up already (an early video): the free turn stays
  freeTurned_ = true;
  // All three free buttons go at once, as the one free turn is spent.
  for (auto* b : {&open1, &open2, &open3}) show(*b, false);
  const sky::Ref<sky::GameObject>* videos[] = {&video1, &video2, &video3};
  // Cards already paid get no video button: if card 3 was turned early and card 1 is chosen now,
  // only card 2 offers one.
  for (int n = 1; n <= 3; ++n)
    if (n != opn && !paid_[static_cast<size_t>(n - 1)]) show(*videos[n - 1], true);
  turn(opn);
}

void bestPrizeScript::OpenBtnClick_Video(int opn) {
  if (!PluginManager::Instance) return;
  constexpr RewardType_Pellmark kinds[] = {RewardType_Pellmark::Prize1, RewardType_Pellmark::Prize2,
                                           RewardType_Pellmark::Prize3};
  // The kind asked for carries the card number, 1 to Prize1 and so on; nothing is turned or paid
  // at this point.
  if (opn >= 1 && opn <= 3) PluginManager::Instance->ShowRewardedVideoAd(kinds[opn - 1]);
}

// The button is hidden even if the card was paid before; turn decides whether any cash follows.
void bestPrizeScript::VideoSuccess_1() {
  show(video1, false);
  turn(1);
}
void bestPrizeScript::VideoSuccess_2() {
  show(video2, false);
  turn(2);
}
void bestPrizeScript::VideoSuccess_3() {
  show(video3, false);
  turn(3);
}

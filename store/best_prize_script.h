// The prize cards: three face-down cards over the dealt pool; one turns for free and pays at once,
// the two others then turn for a rewarded video each. Each card pays at most once per deal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/ui/ui.h"

class bestPrizeScript : public sky::Behaviour {
 public:
  static inline sky::Instance<bestPrizeScript> instance;
  sky::Ref<sky::GameObject> open1, open2, open3;
  sky::Ref<sky::GameObject> video1, video2, video3;
  sky::Ref<sky::GameObject> card1, card2, card3;
  sky::Ref<sky::GameObject> CardOpen1, CardOpen2, CardOpen3;
  std::vector<sky::Ref<sky::Text>> Bonus_Text;
  std::vector<int32_t> GainedCash{10, 15, 20, 25, 30, 35, 40, 16, 26};
  std::vector<int32_t> StoreAddCash = std::vector<int32_t>(9, 0);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void Shuffle(std::vector<int32_t>& array);
  void OpenBtnClick(int opn);
  void OpenBtnClick_Video(int opn);
  void VideoSuccess_1();
  void VideoSuccess_2();
  void VideoSuccess_3();
  const sky::OpTable* operations() const override;

 private:
  void turn(int card);  // face up and paid, once per deal
  std::array<bool, 3> paid_{};
  bool freeTurned_ = false;
};

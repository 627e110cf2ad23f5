// The chest-box grid: nine closed boxes, each hiding an amount of the pool; three openings per deal,
// each paying its box at once, then the grid locks and offers a fresh deal for a video or the way out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class ChestBoxesScript : public sky::Behaviour {
 public:
  static constexpr int kBoxes = 9;
  static constexpr int kOpeningsPerDeal = 3;

  std::vector<sky::Ref<sky::GameObject>> Box_Parent;  // child 0 the closed look, child 1 the opened look
  std::vector<sky::Ref<sky::Text>> Bonus_Text;
  std::vector<int32_t> GainedCash{10, 15, 20, 25, 30, 35, 40, 16, 26};
  std::vector<int32_t> StoreAddCash = std::vector<int32_t>(kBoxes, 0);
  int32_t BoxesOpenCount = 0;
  sky::Ref<sky::GameObject> get3xBtn;
  sky::Ref<sky::GameObject> NoThanksBtn;

  void onEnable() override;
  void Shuffle(std::vector<int32_t>& array);
  void OpenBox(int num);
  const sky::OpTable* operations() const override;

 private:
  std::vector<bool> opened_;  // boxes opened in this deal: a box pays once
};

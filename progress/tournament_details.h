// The tournament details screen: the league progress panel of the current league.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class TournamentDetails : public sky::Behaviour {
 public:
  sky::Ref<sky::Image> ScrollBar;
  sky::Ref<sky::GameObject> Star_1, Star_2, Star_3;
  sky::Ref<sky::GameObject> Trofy;  // child i is the trophy of league i + 1
  sky::Ref<sky::Text> TournamentNameText;
  float PrevbarTmp = 0;
  int tournamentLevels = 0;

  void onEnable() override;
};

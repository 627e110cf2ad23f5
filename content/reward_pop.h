// The feedback of a reward or a purchase: watches widgets of one screen and greets each change the
// player caused (a chest opening, a card turning, an owned tick or a claimed portrait appearing, a
// lock or a question mark going) with a sound and a small pop of the widget that changed. What is
// already shown when the screen opens makes no sound.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

class RewardPop : public sky::Behaviour {
 public:
  struct Watch {
    sky::Ref<sky::GameObject> target;
    bool whenShown = true;              // greet the target coming on screen, or going
    sky::Ref<sky::GameObject> popped;   // what pops; the target's parent when null
  };
  std::vector<Watch> watched;
  std::string clip;  // the sound of this screen's rewards
  sky::Ref<sky::GameObject> note;  // shown for noteSeconds after each pop (what to do next), or null
  float noteSeconds = 3.0f;

  void onEnable() override;
  void update() override;
  int pops() const { return pops_; }

 private:
  std::vector<char> was_;
  int pops_ = 0;
  double noteUntil_ = -1;
  bool fresh_ = true;  // the screen's own first refresh is no reward
};

// Says why a pass was lost the moment it is lost: "CAUGHT!" when an opponent takes the disc,
// "WALL!" when it meets the boards. On the play screen; the text pops in and stays until the next
// play starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class LossCallout : public sky::Behaviour {
 public:
  static constexpr const char* kCaught = "CAUGHT!";
  static constexpr const char* kWall = "WALL!";
  sky::Ref<sky::GameObject> callout;  // shown with its text while a lost play is on screen
  sky::Text* text = nullptr;
  void onEnable() override;
  void update() override;

 private:
  bool lost_ = false;
};

// The toast pop-up: a small canvas with one panel and its text. PluginManager::ShowToast
// writes the text and asks the pop-up to show; the panel hides again after showSeconds of
// real time (a toast stays readable whatever the game's time scale).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sky {
class GameObject;
}

class ToastPopUp : public sky::Behaviour {
 public:
  sky::Ref<sky::GameObject> panel;
  float showSeconds = 2.0f;

  void awake() override;
  void update() override;
  void Show();
  bool showing() const;

 private:
  double hideAt_ = 0;
};

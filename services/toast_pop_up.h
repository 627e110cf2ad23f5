// The toast pop-up: a small canvas with one panel and its text. PluginManager::ShowToast
// writes the text and asks the pop-up to show; the panel hides again after showSeconds of
// real time (a toast stays readable whatever the game's time scale).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sky {
class GameObject;
}

class ToastPopUp : public sky::Behaviour {
 public:
  sky::Ref<sky::GameObject> panel;
  float showSeconds = 2.0f;
  // While this shows (the match's score bar and meters) the panel stands under it, at belowAt,
  // clear of the score; otherwise at its own place beside the balances.
  sky::Ref<sky::GameObject> below;
  glm::vec2 belowAt{0.0f, -400.0f};
  // A message about a balance carries that balance's icon: the first word found in the text
  // names the sprite `icon` shows left of the words (hidden for other messages).
  std::vector<std::pair<std::string, std::string>> iconWords;
  sky::Ref<sky::GameObject> icon;

  void awake() override;
  void update() override;
  void Show();
  bool showing() const;

 private:
  void place();
  void showIcon();
  double hideAt_ = 0;
  glm::vec3 ownPlace_{0.0f};
  float textWidth_ = 0;  // the text's own size delta, before an icon takes room
  static constexpr float iconRoom_ = 90.0f;
};

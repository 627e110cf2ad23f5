// Shows a random picture of Sprites on its image widget each time it is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

class RandomEmojiScript : public sky::Behaviour {
 public:
  std::vector<std::string> Sprites;
  void onEnable() override;
};

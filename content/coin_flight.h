// The moment a grant lands: whenever the match wallet grows (a chest, a card, the penalty chest,
// free cash, a claim), a handful of coins fly from where the player last touched to the wallet
// shown on screen (drawn by the front end over every screen, see sky::ScreenSprites), and the wallets kept
// by a BalanceLabel count up to the new balance as they arrive.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace sky {
class ScreenSprites;
}

class CoinFlight : public sky::Behaviour {
 public:
  std::string sprite = "coin";
  int count = 8;
  float seconds = 0.6f;   // one coin's flight
  float stagger = 0.06f;  // between two coins' starts
  void awake() override;
  void onDestroy() override;
  void update() override;
  bool flying() const { return startedAt_ >= 0; }

 private:
  glm::vec2 target() const;  // the shown wallet's coin, in screen pixels
  sky::ScreenSprites* drawn_ = nullptr;
  int subscription_ = 0;
  bool granted_ = false;  // heard since the last frame
  double startedAt_ = -1;
  glm::vec2 from_{0.0f}, to_{0.0f};
};

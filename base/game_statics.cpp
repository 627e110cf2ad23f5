#include "base/game_statics.h"

#include <vector>

namespace {
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> list;  // built on first use, so registration order does not matter
  return list;
}
}  // namespace

GameStaticsReset::GameStaticsReset(void (*reset)()) { resets().push_back(reset); }

void resetGameStatics() {
  for (auto reset : resets()) reset();
}

// Small scenes for the front end's tests: a moment of play (field, walls, stand, team-mates and
// opponents, the disc in flight with its flames, the aim curve, a score strip) and a menu-like
// canvas (title, buttons, a greyed button, coins, a fill bar, a slider).
#pragma once

#include <string>

#include "engine/core/world.h"

namespace demo {

// The menu's Play control calls this behaviour's "StartGame".
class MenuStub : public sky::Behaviour {
 public:
  int started = 0;
  void StartGame() { ++started; }
  const sky::OpTable* operations() const override;
};

void buildPlayMoment(sky::World& world);
// titleText: the title's text (empty to draw the canvas without it).
MenuStub& buildMenu(sky::World& world, const std::string& titleText = "SKYDISC");

}  // namespace demo

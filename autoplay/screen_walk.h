// The screen walk: the autoplay bot plays the game from a fresh install, and the walk stops at every
// screen a player meets (the menu and its panels, the toast of a price it cannot pay, play and its
// pause panel, the point, match, league and reward screens, the penalty screens, a toast and an
// advert) once it has settled, for a look at it. The
// layout test checks each stop; `skydisc --tour` writes a picture of each.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace adnet {
class Network;
}
namespace sky {
class Engine;
}

struct WalkOptions {
  uint64_t seed = 1;
  float maxGameSeconds = 3600.0f;  // the walk gives up after this much game time
  // One frame (the window's advance and present); empty: one fixed step of the engine.
  std::function<void()> step;
  // The advert network, when the game runs with the plug-in layer: the walk waits for a shown
  // advert and then watches it to the end.
  adnet::Network* adverts = nullptr;
};

// Every stop, in the order the walk reaches them.
const std::vector<std::string>& walkStops();

// Walks from the game scene's menu; visit(name) is called once at each stop, on a settled frame.
// Returns the stops never reached.
std::vector<std::string> walkScreens(sky::Engine& engine, const std::function<void(const std::string&)>& visit,
                                     const WalkOptions& options = {});

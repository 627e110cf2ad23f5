// The phone's back button (Escape on the desktop), as a player's thumb would use it: on a result
// or reward screen it takes the way on (the next box, card or screen; never past a reward), on
// any other screen it backs out of the topmost popup or screen by its close or menu control, and
// in a running play it asks the front end to pause.
#pragma once

namespace sky {
class World;
}

enum class BackAction {
  Pressed,  // a control was pressed
  Waiting,  // a result or reward screen shows nothing to press yet (its count is still running)
  InPlay,   // a play runs with no screen over it: the front end pauses
  None,     // no way back (the main menu)
};

BackAction pressBack(sky::World& world);

// Leaves a running play for the main menu (the pause panel's MENU): the play is reset, the match
// given up (a penalty ended), the menu shown; its Play control builds a fresh level.
void leavePlay(sky::World& world);

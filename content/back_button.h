// The phone's back button (Escape on the desktop): backs out of the topmost popup or screen by
// pressing its close or menu control, as a player's thumb would.
#pragma once

namespace sky {
class World;
}

// True when a control was pressed; false on a screen with no way back (the main menu).
bool pressBack(sky::World& world);

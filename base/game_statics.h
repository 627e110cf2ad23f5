// The game's static fields (the match state of GameManager, the menu's first-start flag, ...) live
// for the process. Each class keeps the reset of its statics next to them and registers it here, so
// whoever starts a fresh game in the same process (tests, benchmarks, tools) calls one function.
#pragma once

// Every registered static back to its value at the start of the process.
void resetGameStatics();

// Registers a reset at static initialisation: `static const GameStaticsReset reset{&Class::ResetStatics};`
// in the .cpp that defines the statics.
struct GameStaticsReset {
  explicit GameStaticsReset(void (*reset)());
};

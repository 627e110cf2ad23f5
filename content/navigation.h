// Which on-screen control calls which operation: the one table of the game's navigation. A control
// is named by its path below the screens' canvas ("MainMenuUI/PlayBtn"); its target is a scene
// object by name whose behaviours publish the operation. Every control also plays the button click.
#pragma once

#include <string>
#include <vector>

#include "engine/core/operations.h"

namespace sky {
class GameObject;
class World;
}  // namespace sky

struct NavigationRow {
  const char* control;  // path below the canvas
  const char* target;   // scene object name
  const char* op;       // operation published by a behaviour of the target
  sky::OpArg arg{};
};

inline constexpr const char* kScreensCanvas = "Canvas";
inline constexpr const char* kMenuObject = "MainMenu";
inline constexpr const char* kSessionObject = "GameManager";
inline constexpr const char* kSoundObject = "SoundManager";

const std::vector<NavigationRow>& navigationTable();

// The control object of a row ("Screen/Child/Button" below the canvas), or null.
sky::GameObject* findControl(sky::World& world, const std::string& path);
// Binds every row; a missing control, target or operation logs an error and is skipped.
// Returns the number of rows bound.
int bindNavigation(sky::World& world);

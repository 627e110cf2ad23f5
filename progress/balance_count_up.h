// The menu's balance count-up: the stored "GAMECASH" counted from 0 in 0.5 s of game time, linear,
// in whole numbers; every step calls the owner's "CharPercentFill" operation with the current
// value, and the last step delivers the balance itself. Each call starts again from 0.
// MainMenu::RefreshCurrency runs it on the menu.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween_manager.h"

inline constexpr float kBalanceCountUpSeconds = 0.5f;

sky::TweenId StartBalanceCountUp(sky::Behaviour& owner);

// The store's rows of the navigation table (content/navigation.h): the menu's ways into the roster,
// the shops and the tournament details, and the path after a won match: chest boxes, prize cards,
// the character-unlock panel, the next match. A control named in several rows calls their
// operations in row order.
#pragma once

#include <vector>

#include "content/navigation.h"

const std::vector<NavigationRow>& storeNavigationTable();

// The character roster's stored state, read safely: the unlock list of "CHARACTERSUNLOCKED" and the
// selection "SELECTEDCHARACTER". Character 0 is the starting character and is always unlocked.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/prefs/prefs.h"

namespace roster {

inline constexpr int kCharacters = 30;

// Always kCharacters entries. An absent or rejected list (logged) reads as the first-run list:
// character 0 unlocked, every other locked; a list of another length keeps what it holds.
std::vector<int32_t> readUnlocked(const sky::PrefStore& prefs);
void writeUnlocked(sky::PrefStore& prefs, const std::vector<int32_t>& list);
bool isUnlocked(const std::vector<int32_t>& list, int character);

// The stored selection (missing reads 0, as every integer key); outside 0..29 it logs an error
// and reads as character 0.
int selected(const sky::PrefStore& prefs);
// A character index from a control or a stored value: outside 0..29 it logs an error (naming
// `what`) and gives 0.
int checkedIndex(int character, const char* what);

}  // namespace roster

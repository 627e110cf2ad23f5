/*
 * Reads and writes the roster's saved state, repairing bad values in what it returns while the
 * store stays as it is until writeUnlocked is called.
 */
#include "store/roster.h"

#include "engine/log/log.h"
#include "base/game_enums.h"
#include "base/prefs_int_array.h"

namespace roster {

std::vector<int32_t> readUnlocked(const sky::PrefStore& prefs) {
  // Only picks the log message; both cases fall back to the same list.
  const bool stored = prefs.hasKey(GameEnums::CHARACTERSUNLOCKED, sky::PrefKind::String);
  std::vector<int32_t> list = PrefsIntArray::GetIntArray(prefs, GameEnums::CHARACTERSUNLOCKED);
  if (list.empty()) {
    sky::log::error(stored ? "CHARACTERSUNLOCKED holds no list; reading the first-run list"
                           : "CHARACTERSUNLOCKED is missing; reading the first-run list");
    list.assign(kCharacters, 0);
  } else if (list.size() != static_cast<size_t>(kCharacters)) {
    sky::log::error(sky::str("CHARACTERSUNLOCKED holds ", list.size(), " entries instead of ", kCharacters));
    // A list of 28 gains two locked entries, and one of 32 loses its last two.
    list.resize(kCharacters, 0);
  }
  // Forced even over a stored 0, so the character that checkedIndex falls back to is unlocked.
  list[0] = 1;
  return list;
}

void writeUnlocked(sky::PrefStore& prefs, const std::vector<int32_t>& list) {
  PrefsIntArray::SetIntArray(prefs, GameEnums::CHARACTERSUNLOCKED, list);
}

bool isUnlocked(const std::vector<int32_t>& list, int character) {
  // Any value other than 1 counts as locked.
  return character >= 0 && character < static_cast<int>(list.size()) && list[static_cast<size_t>(character)] == 1;
}

int checkedIndex(int character, const char* what) {
  if (character >= 0 && character < kCharacters) return character;
  sky::log::error(sky::str(what, " ", character, " is outside 0..", kCharacters - 1, "; using character 0"));
  return 0;
}

int selected(const sky::PrefStore& prefs) {
  return checkedIndex(prefs.getInt(GameEnums::SELECTEDCHARACTER), "Stored SELECTEDCHARACTER");
}

}  // namespace roster

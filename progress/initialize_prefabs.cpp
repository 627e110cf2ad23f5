#include "progress/initialize_prefabs.h"

#include <array>
#include <cstdint>

#include "engine/engine.h"
#include "engine/log/log.h"
#include "base/game_enums.h"
#include "base/league_ladder.h"
#include "base/prefs_int_array.h"

void InitializePrefabs::awake() { Initialize(engine().prefs()); }

bool InitializePrefabs::Initialize(sky::PrefStore& prefs) {
  // Present of any kind marks an initialised install: a damaged (text) count must not wipe the
  // wallet, the ladder and the roster. Reads treat it as absent (0) until a won match rewrites it.
  if (prefs.hasKey(GameEnums::LEVELSCOMPLETED, sky::PrefKind::String)) {
    sky::log::error(sky::str("Stored \"", GameEnums::LEVELSCOMPLETED,
                             "\" is text, not a number; the progress is kept and the count reads as 0"));
    return false;
  }
  if (prefs.hasKey(GameEnums::LEVELSCOMPLETED, sky::PrefKind::Int)) return false;
  {
    // One transaction: a crash part-way must not leave "levelscompleted" marking a half-written install.
    sky::PrefBatch batch(prefs);
    prefs.setInt(GameEnums::GAMECASH, 0);
    prefs.setInt(GameEnums::LEVELSCOMPLETED, 1);
    prefs.setInt(GameEnums::PENALITYSHOTSDONE, 1);
    ladder::initialize(prefs);
    prefs.setInt(GameEnums::AI_DRESS, 0);
    prefs.setInt(GameEnums::SELECTEDCHARACTER, 1);
    prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, 0);
    prefs.setInt(GameEnums::CURRENT_TOUR_CHAR, 1);
    prefs.setInt(GameEnums::SHOT_POWER, 1);
    prefs.setInt(GameEnums::SOUNDSTATUS, 1);
    prefs.setInt(GameEnums::VIBRATESTATUS, 1);
    std::array<int32_t, kCharacterCount> unlocked{};
    unlocked[0] = 1;
    PrefsIntArray::SetIntArray(prefs, GameEnums::CHARACTERSUNLOCKED, unlocked);
  }
  sky::log::info("Clr All");
  return true;
}

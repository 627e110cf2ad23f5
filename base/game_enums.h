// The preference keys of the progress store. Every use of these keys goes through these fields.
#pragma once

#include <string>

#include "engine/core/component.h"

// Gives the preference keys one shared spelling, so a mistyped name fails to compile instead of
// reading a value that was never stored. The text on the right is what saved progress is filed
// under: changing it leaves the values already stored under the old key unread.
class GameEnums : public sky::Behaviour {
 public:
  // Lower case, unlike the other keys; the stored spelling has to stay this way.
  static inline const std::string LEVELSCOMPLETED = "levelscompleted";
  static inline const std::string PENALITYSHOTSDONE = "PENALITYSHOTSDONE";
  static inline const std::string CURRENT_TOURNAMENT = "CURRENT_TOURNAMENT";
  static inline const std::string TOURNAMENT_GAMES = "TOURNAMENT_GAMES";
  static inline const std::string AI_DRESS = "AI_DRESS";
  static inline const std::string SELECTEDCHARACTER = "SELECTEDCHARACTER";
  static inline const std::string CHARACTERSUNLOCKED = "CHARACTERSUNLOCKED";
  static inline const std::string GAMECASH = "GAMECASH";
  static inline const std::string CHARACTERS_PERCENTAGE = "CHARACTERS_PERCENTAGE";
  static inline const std::string CURRENT_TOUR_CHAR = "CURRENT_TOUR_CHAR";
  static inline const std::string SHOT_POWER = "SHOT_POWER";
  static inline const std::string SOUNDSTATUS = "SOUNDSTATUS";
  static inline const std::string VIBRATESTATUS = "VIBRATESTATUS";
};

// The level data: the opponent zone templates (what stands in each zone), the goalkeeper zones of
// the penalty games and the level layout table (which zones each play of each league meets).
// Defaults are built here; assets/levels.json may replace any of the three lists.
//
// Difficulty curve of the default table (entry k = 12 x league + 3 x match + point):
//   zones per play   1 + league + (3 x match + point) / 4, at most 8 (league 1: 1 to 3, league 7: 7 and 8)
//   zone pool        league 1 meets the standing zones (its last matches a slow shuffler too); each
//                    league adds the next tiers (shufflers, then runners, then mixed groups with
//                    quicker turns and catch ranges that leave less room for an escape), and the
//                    later matches of a league reach one tier higher.
// Past the end of the table the game rotates through the last three leagues (match/sub_class.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "match/ai_script.h"
#include "match/sub_class.h"

struct OpponentSetup {
  EnemyType type = EnemyType::Stationary;
  glm::vec2 at{0.0f};             // (x, z) inside the zone; the zone stands 20 units beyond its thrower
                                  // (x within +-10, z within +-18)
  float CatchRange = 1.8f;        // a jump that ends farther than this from the disc is an escape
  float TimeUntilChange = 2.0f;   // seconds between turns of a shuffle
  float startMove = 0.0f;         // -1, +1, or 0 for a random first direction
  glm::vec3 trigger{5.0f, 3.0f, 7.0f};  // the reaction volume (full size; x across, z along the field)
  bool isGoalKeeper = false;
};

struct ZoneSetup {
  std::string name;  // the template name
  std::vector<OpponentSetup> opponents;
  bool goal = false;  // a goal frame stands behind the zone (the penalty games)
};

struct LevelData {
  std::vector<ZoneSetup> zones;        // GameManager::Zones, in order; layout entries hold 1-based indexes
  std::vector<ZoneSetup> goalkeepers;  // GameManager::PenalityZones
  std::vector<SubClass> layout;       // GameManager::ZonesDetails

  static LevelData defaults();
};

inline constexpr int kLeagues = 7;
inline constexpr int kMaxZonesPerPlay = 8;
inline constexpr int kMaxOpponentsPerZone = 8;

// The zones list of the default table for entry k.
std::vector<int> defaultLayoutEntry(int k, int zoneTemplateCount);

// Reads the file; the default list wherever the file's list is missing or bad (with error lines).
// A layout entry must hold 1 to 8 zone numbers, each naming one of the zone templates.
LevelData loadLevels(const std::filesystem::path& file);
LevelData parseLevels(const std::string& text, const std::string& origin);
// The same data as a document (the shape loadLevels reads); used to write assets/levels.json.
std::string levelsToJson(const LevelData& data);

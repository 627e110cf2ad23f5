// One entry of the level layout table (GameManager::ZonesDetails), and the bounded look-ups that
// turn stored progress into table and template indexes.
#pragma once

#include <vector>

class SubClass {
 public:
  // For each segment in order, the 1-based index of its zone template in GameManager::Zones;
  // the length is the play's zone count (1 to 8).
  std::vector<int> ZoneNumbers;
};

// Plays of a league: four matches of three plays each. Past the end of the table the game keeps
// rotating through the fields of the last leagues, so a player who has finished the ladder still
// meets new fields and an old install stays playable.
constexpr int kLayoutEntriesPerLeague = 12;
constexpr int kLeaguesRotatedPastTheEnd = 3;

// The layout entry of the next play: "levelscompleted" - 1 + PlayerScore, kept inside a table of
// tableSize entries. Beyond the last entry it cycles through the last
// kLeaguesRotatedPastTheEnd x kLayoutEntriesPerLeague entries (all of them when the table is shorter); a negative index (a damaged
// "levelscompleted") logs an error and uses entry 0. Returns -1 for an empty table.
int layoutEntryIndex(int levelsCompleted, int playerScore, int tableSize);

// The layout entry itself, or null (with an error line) for an empty table.
const SubClass* layoutEntry(const std::vector<SubClass>& table, int levelsCompleted, int playerScore);

// A 1-based template number turned into an index of a list of templateCount templates, cycling
// when it is out of range (0, negative or past the end). Returns -1 when there are no templates.
int cycledTemplateIndex(int number, int templateCount);

// The goalkeeper zone of the penalty game after `penaltiesWon` + 1 ("PENALITYSHOTSDONE", 1-based)
// among keeperCount zones ordered from easiest to hardest. Past the last the games stay with the
// hardest, never back to the easiest; a count below 1 (damaged) uses the first.
// Returns -1 when there are none.
int goalkeeperIndex(int penaltyShotsDone, int keeperCount);

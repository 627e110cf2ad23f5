/*
 * Turns stored progress and 1-based template numbers into indexes that stay inside their lists,
 * with -1 for an empty list, which layoutEntry turns into a null pointer.
 */
#include "match/sub_class.h"

#include <algorithm>

#include "engine/log/log.h"

int layoutEntryIndex(int levelsCompleted, int playerScore, int tableSize) {
  if (tableSize <= 0) return -1;
  // In 64 bits: a damaged "levelscompleted" near the int limits must not overflow.
  long long k = static_cast<long long>(levelsCompleted) - 1 + playerScore;
  if (k < 0) {
    sky::log::error(sky::str("Layout entry ", k, " from levelscompleted ", levelsCompleted,
                             " is below the table; using entry 0"));
    return 0;
  }
  if (k < tableSize) return static_cast<int>(k);
  // For 60 entries, rotated is 36 and firstOfLast 24; k = 100 gives 24 + 40 % 36 = 28.
  const int rotated = std::min(tableSize, kLeaguesRotatedPastTheEnd * kLayoutEntriesPerLeague);
  const int firstOfLast = tableSize - rotated;
  return firstOfLast + static_cast<int>((k - tableSize) % rotated);
}

const SubClass* layoutEntry(const std::vector<SubClass>& table, int levelsCompleted, int playerScore) {
  const int k = layoutEntryIndex(levelsCompleted, playerScore, static_cast<int>(table.size()));
  if (k < 0) {
    sky::log::error("The level layout table is empty");
    return nullptr;
  }
  return &table[static_cast<size_t>(k)];
}

int cycledTemplateIndex(int number, int templateCount) {
  if (templateCount <= 0) return -1;
  // The remainder keeps the sign of its left side: with 5 templates, number 0 gives -1, which the
  // next line lifts to 4.
  const long long i = (static_cast<long long>(number) - 1) % templateCount;
  return static_cast<int>(i < 0 ? i + templateCount : i);
}

int goalkeeperIndex(int penaltyShotsDone, int keeperCount) {
  if (keeperCount <= 0) return -1;
  if (penaltyShotsDone < 1) return 0;
  // With 4 keepers, 2 gives index 1 and 9 gives 3.
  return std::min(penaltyShotsDone, keeperCount) - 1;
}

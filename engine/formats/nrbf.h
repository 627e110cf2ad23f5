// The local data file's stream: one GameData record in the published object-stream
// format [MS-NRBF], laid out exactly as a .NET binary formatter writes it (see
// tests/fixtures/gamedata/README.md). The reader accepts this one record shape and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct GameDataRecord {
  bool isRated = false;
  // nullopt is a null list reference (the member holds an ObjectNull record).
  std::optional<std::vector<std::string>> miniMoregames = std::vector<std::string>{};
  int32_t miniMoregamesVersion = 0;

  bool operator==(const GameDataRecord&) const = default;
};

inline constexpr std::string_view kGameDataLibrary =
    "GameDataLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// The type name .NET writes for List<string>.
inline constexpr std::string_view kStringListType =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Reader limits.
inline constexpr std::size_t kNrbfMaxStream = std::size_t{1} << 20;  // whole stream, bytes
inline constexpr std::size_t kNrbfMaxString = 4096;                  // one string, UTF-8 bytes
inline constexpr std::size_t kNrbfMaxArray = 4096;                   // elements of the item array

// The slots of the list's item array, as .NET List<T> grows it from new List<T>() by Add:
// 0 for an empty list, then 4, 8, 16, ...
std::size_t listCapacityFor(std::size_t count);

// Object ids as .NET assigns them: GameData 1, library 2, the list 3, its array 4, strings 5...
// The list's _version is written as its element count (one change per Add). Strings are written
// as given (they should be UTF-8; the reader refuses anything else). A list of more than
// kNrbfMaxArray strings is written but the reader refuses it.
std::vector<uint8_t> writeGameData(const GameDataRecord& record, std::string_view libraryName = kGameDataLibrary);

// Strict and bounded: accepts only a header, one library record (any name), the GameData class
// record and the objects it references (the List<string>, its string array and strings), then
// the message end and nothing after it. Refuses unknown record types, duplicate object ids,
// references to missing objects, cycles, objects that are not part of the record, wrong member
// names or types, a null string inside the list, invalid UTF-8, and every length beyond the
// bytes left or the limits above. References are resolved after the whole stream is read.
// On refusal returns nullopt and, when why is given, a sentence saying what was refused.
std::optional<GameDataRecord> readGameData(std::span<const uint8_t> bytes, std::string* why = nullptr);

}  // namespace sky

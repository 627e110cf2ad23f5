/*
 * Reads the game's saved preferences from a SQLite file and reports every rule they break as a
 * line of text. checkFolder drives it: readStore loads the rows into a Values map, checkValues
 * tests each key alone and then the keys that must agree with one another, and files moved aside
 * as damaged are reported too. Problems are collected, not thrown, so one run shows them all.
 * dataFileState judges the separate GameData.dat, and the small helpers on won matches and the
 * ladder can be called by themselves.
 */
#include "tests/soak/store_check.h"

#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/formats/int_array.h"
#include "engine/formats/nrbf.h"
#include "engine/log/log.h"
#include "match/game_manager.h"
#include "base/game_enums.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// Limits are long long, as are stored numbers, so a value beyond the int range is compared as it
// is and reported, not wrapped.
constexpr long long kMax = INT_MAX;
constexpr long long kFirstRunCurrency = 2130706432;  // the shop balance the menu's first start writes
constexpr long long kShopPrice = 50;                  // every clothing item and disc skin
constexpr int kCharacters = 30;
constexpr int kTeams = 30;

enum class Kind { Int, String, Any };

// Every key the game writes. Composed keys carry a decimal index without leading zeros (0..99).
struct KeyRule {
  // A regular expression that must match the whole key, not a part of it.
  const char* pattern;
  Kind kind;
  // Both bounds are inclusive and are used for integers only.
  long long lo = 0, hi = 0;
};

// Built once on first use. The first matching rule decides, so a broader pattern must not be
// placed ahead of a narrower one. A key the game newly writes needs a rule here, or checkKey
// reports it as unknown.
const std::vector<KeyRule>& keyRules() {
  static const std::vector<KeyRule> rules{
      {"levelscompleted", Kind::Int, 1, kMax},
      {"PENALITYSHOTSDONE", Kind::Int, 1, kMax},
      {"CURRENT_TOURNAMENT", Kind::Int, 1, 7},
      // 4 while the advance of a completed league is still to come; 5 for the moment between a
      // win counted on top of a missed advance and the won screen putting it right.
      {"TOURNAMENT_GAMES", Kind::Int, 0, 5},
      {"AI_DRESS", Kind::Int, 0, kTeams - 1},
      {"SELECTEDCHARACTER", Kind::Int, 0, kCharacters - 1},
      {"CHARACTERSUNLOCKED", Kind::String},
      {"GAMECASH", Kind::Int, 0, kMax},  // every spender checks the balance first
      {"CHARACTERS_PERCENTAGE", Kind::Int, 0, 100},
      {"CURRENT_TOUR_CHAR", Kind::Int, 1, kMax},
      {"SHOT_POWER", Kind::Int, 1, 6},
      {"SOUNDSTATUS", Kind::Int, 0, 1},
      {"VIBRATESTATUS", Kind::Int, 0, 1},
      {"FirstRun", Kind::Int, 0, 0},
      {"Bought(0|[1-9][0-9]?)(Items|Shirt|Trouser|Cap|Gloves|Shoes)", Kind::Int, 1, 1},
      {"SelectedDisc", Kind::Int, 0, 99},
      {"Currency", Kind::Int, 0, kMax},
      {"Selected(Shirt|Trouser|Cap|Gloves|Shoes)", Kind::Int, 0, 99},
      {"Got(Shirt|Trouser|Cap|Gloves|Shoes)", Kind::Int, 1, 1},
      {"RewaredVideoFinished", Kind::Int, 0, 1},
      {"Level", Kind::Int, 1, 1},
      {"RATED", Kind::Any},  // never written by the game; only its presence counts
  };
  return rules;
}

// These keys must be stored together; checkValues counts how many are present and accepts none or
// the full set.
const std::vector<std::string>& progressKeys() {
  static const std::vector<std::string> keys{
      GameEnums::LEVELSCOMPLETED, GameEnums::PENALITYSHOTSDONE,     GameEnums::CURRENT_TOURNAMENT,
      GameEnums::TOURNAMENT_GAMES, GameEnums::AI_DRESS,             GameEnums::SELECTEDCHARACTER,
      GameEnums::CHARACTERSUNLOCKED, GameEnums::GAMECASH,           GameEnums::CHARACTERS_PERCENTAGE,
      GameEnums::CURRENT_TOUR_CHAR, GameEnums::SHOT_POWER,          GameEnums::SOUNDSTATUS,
      GameEnums::VIBRATESTATUS};
  return keys;
}

std::string show(const Value& v) { return v.isInt ? std::to_string(v.number) : "\"" + v.text + "\""; }

// Adds at most one problem per key: wrong type, out of range or unknown. The type is tested before
// the range, because number has no meaning for a string.
void checkKey(const std::string& key, const Value& v, std::vector<std::string>& out) {
  for (const KeyRule& rule : keyRules()) {
    if (!std::regex_match(key, std::regex(rule.pattern))) continue;
    if (rule.kind == Kind::Any) return;
    if ((rule.kind == Kind::Int) != v.isInt) {
      out.push_back(sky::str("key ", key, " holds ", show(v), ": the game stores it as ",
                             rule.kind == Kind::Int ? "an integer" : "a string"));
      return;
    }
    if (v.isInt && (v.number < rule.lo || v.number > rule.hi))
      out.push_back(sky::str("key ", key, " holds ", v.number, ", outside ", rule.lo, "..", rule.hi));
    return;
  }
  out.push_back(sky::str("key ", key, " (", show(v), ") is not one the game writes"));
}

// The list must decode, hold 30 entries of 0 or 1, and have the first character open. An integer
// is passed over in silence since checkKey has already reported its type.
void checkUnlocked(const Value& v, std::vector<std::string>& out) {
  if (!v.isInt) {
    sky::IntArrayError error{};
    auto list = sky::decodeIntArray(v.text, &error);
    if (!list) {
      out.push_back(sky::str("CHARACTERSUNLOCKED does not decode (error ", static_cast<int>(error), ")"));
      return;
    }
    if (list->size() != static_cast<size_t>(kCharacters)) {
      out.push_back(sky::str("CHARACTERSUNLOCKED holds ", list->size(), " entries, not ", kCharacters));
      return;
    }
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i] != 0 && (*list)[i] != 1) out.push_back(sky::str("CHARACTERSUNLOCKED[", i, "] is ", (*list)[i]));
    // The size check above guarantees that this entry exists.
    if ((*list)[0] != 1) out.push_back("CHARACTERSUNLOCKED has character 0 locked");
  }
}

}  // namespace

// Tells whether a ladder position fits the number of won matches. With 4 games to a league, league
// 3 with 2 games credits 4 x 2 + 2 = 10 wins, and below the last league that must match exactly.
// The last league can be played again, so there any whole number of extra rounds fits: with 7
// leagues, league 7 with 1 game credits 25, and 25, 29 or 33 wins agree while 27 does not.
bool ladderAgrees(long long wins, long long league, long long games) {
  const long long perLeague = GameManager::GamesInTournament;
  const long long leagues = static_cast<long long>(GameManager::TournamentNames.size());
  // One game beyond a full league is let through for a win counted before a missed advance. Nine
  // wins thus fit both league 2 with 5 games and league 3 with 1.
  if (games < 0 || games > perLeague + 1 || league < 1 || league > leagues) return false;
  const long long credited = perLeague * (league - 1) + games;
  if (league < leagues) return credited == wins;
  return wins >= credited && (wins - credited) % perLeague == 0;
}

// A string counts as absent. The checks pass -1, which no valid value equals, so a missing key is
// reported as a mismatch and needs no branch of its own.
long long intOr(const Values& values, const std::string& key, long long fallback) {
  auto it = values.find(key);
  return it == values.end() || !it->second.isInt ? fallback : it->second.number;
}

// The stored number starts at 1 and grows by 3 for each win: 1 gives 0 wins and 31 gives 10. A
// value such as 5 lies between steps and gives nothing, as does a missing key or a string.
std::optional<long long> matchesWon(const Values& values) {
  auto it = values.find(GameEnums::LEVELSCOMPLETED);
  if (it == values.end() || !it->second.isInt || it->second.number < 1 || (it->second.number - 1) % 3 != 0)
    return std::nullopt;
  return (it->second.number - 1) / 3;
}

// Sets opened only after a complete read, or when there is nothing to read yet. On failure problem
// says why, and rows read up to that point stay in values.
StoreRead readStore(const fs::path& file) {
  StoreRead r;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    r.opened = true;  // no store yet: a fresh folder, nothing to read
    return r;
  }
  sqlite3* db = nullptr;
  // Without the create flag, a file that is gone by now is an error, not a new empty store. Write
  // access lets SQLite recover a journal left by a killed process.
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // The message is fetched before closing because it belongs to the connection. Statements must be
  // finalized before this runs, as sqlite3_close refuses while one is open; a failed prepare
  // leaves none.
  auto fail = [&](const std::string& what) {
    r.problem = sky::str(what, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return r;
  };
  if (rc != SQLITE_OK) return fail("open");
  // Closing the last connection would normally fold the write-ahead log into the database and
  // delete it. Switched off, the check leaves the log in place.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) return fail("integrity check");
  // A sound database yields the single row "ok"; otherwise each row describes a defect, and they
  // are joined into one text.
  std::string verdict;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) verdict += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return fail("integrity check");
  if (verdict != "ok") {
    r.problem = "integrity check: " + verdict;
    sqlite3_close(db);
    return r;
  }
  // A start killed between creating the file and creating the table leaves an empty database,
  // which the next start takes as a fresh store.
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
                         nullptr) != SQLITE_OK)
    return fail("read the schema");
  const bool hasTable = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
  sqlite3_finalize(st);
  if (!hasTable) {
    sqlite3_close(db);
    r.opened = true;
    return r;
  }
  // SQLite lets a column hold values of different types, so the actual type is read beside the
  // kind the row claims.
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value, typeof(value) FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return fail("read");
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    Value v;
    // Kind and actual type must agree. A Value starts out as an integer, which is why only the
    // string branch touches isInt.
    if (kind == "int" && type == "integer") {
      v.number = sqlite3_column_int64(st, 2);
    } else if (kind == "string" && type == "text") {
      v.isInt = false;
      v.text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    } else {
      r.problem = sky::str("row ", key, " has kind ", kind, " but a value of type ", type);
      sqlite3_finalize(st);
      sqlite3_close(db);
      return r;
    }
    r.values[key] = std::move(v);
  }
  sqlite3_finalize(st);
  // rc still holds the result that ended the loop, so a read broken off halfway is a failure and
  // not a short store.
  if (rc != SQLITE_DONE) return fail("read");
  sqlite3_close(db);
  r.opened = true;
  return r;
}

// An empty result means that the rules hold. An empty map passes too, as a fresh folder has no
// keys.
std::vector<std::string> checkValues(const Values& values) {
  std::vector<std::string> out;
  for (const auto& [key, v] : values) checkKey(key, v, out);
  if (auto it = values.find(GameEnums::CHARACTERSUNLOCKED); it != values.end()) checkUnlocked(it->second, out);

  // The first-run set: all or nothing.
  int present = 0;
  for (const std::string& k : progressKeys()) present += values.count(k) ? 1 : 0;
  if (present != 0 && present != static_cast<int>(progressKeys().size()))
    out.push_back(sky::str("only ", present, " of the ", progressKeys().size(), " first-run keys are stored"));

  // The menu's first-start set: "FirstRun" 0 with the first disc skin and the shop balance.
  const bool firstRunDone = values.count("FirstRun") != 0;
  // The three keys must be present or absent together. Currency is looser: it may not appear
  // without FirstRun, but its absence is accepted.
  if (firstRunDone != (values.count("Bought0Items") != 0) || firstRunDone != (values.count("SelectedDisc") != 0) ||
      (values.count("Currency") != 0 && !firstRunDone))
    out.push_back("the menu's first-start keys (FirstRun, Bought0Items, SelectedDisc, Currency) are half written");

  // The match decision: one number of won matches behind the level base, the opponent team and
  // the ladder.
  if (values.count(GameEnums::LEVELSCOMPLETED)) {
    const auto wins = matchesWon(values);
    if (!wins) {
      out.push_back(sky::str("levelscompleted ", show(values.at(GameEnums::LEVELSCOMPLETED)),
                             " is not 1 + 3 x matches won"));
    } else {
      const long long dress = intOr(values, GameEnums::AI_DRESS, -1);
      // The opponent follows the wins and starts over after 30 teams, so 31 wins must give team 1.
      if (dress != *wins % kTeams)
        out.push_back(sky::str("AI_DRESS ", dress, " does not follow ", *wins, " won matches (", *wins % kTeams, ")"));
      const long long league = intOr(values, GameEnums::CURRENT_TOURNAMENT, -1);
      const long long games = intOr(values, GameEnums::TOURNAMENT_GAMES, -1);
      if (!ladderAgrees(*wins, league, games))
        out.push_back(sky::str("league ", league, " with ", games, " games does not follow ", *wins, " won matches"));
    }
  }

  // The shop balance: the first-start amount less 50 for every item bought (item and price are
  // written together).
  if (auto it = values.find("Currency"); it != values.end() && it->second.isInt) {
    // Repeats the pattern in keyRules, so a new kind of item has to be added in both places.
    static const std::regex bought("Bought(0|[1-9][0-9]?)(Items|Shirt|Trouser|Cap|Gloves|Shoes)");
    long long items = 0;
    for (const auto& [key, v] : values) {
      std::smatch m;
      // Bought0Items is left out because the first start grants it without a charge. Values other
      // than 1 have been reported by checkKey and are not counted as purchases.
      if (key != "Bought0Items" && std::regex_match(key, m, bought) && v.isInt && v.number == 1) ++items;
    }
    // Three bought items give 2130706432 - 150 = 2130706282.
    const long long expected = kFirstRunCurrency - kShopPrice * items;
    if (it->second.number != expected)
      out.push_back(sky::str("Currency ", it->second.number, " is not ", kFirstRunCurrency, " less ", items,
                             " items bought (", expected, ")"));
  }
  return out;
}

// Tells a file that is absent from one whose content is rejected. why is written only for a
// rejected file and may be null.
DataFile dataFileState(const fs::path& dir, std::string* why) {
  const fs::path file = dir / "GameData.dat";
  std::error_code ec;
  if (!fs::exists(file, ec)) return DataFile::Missing;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  if (sky::readGameData(bytes, &reason)) return DataFile::Whole;
  if (why) *why = sky::str(bytes.size(), " bytes: ", reason);
  return DataFile::Refused;
}

// Goes on after a store that does not open, so the values that were read and the files in the
// folder are still checked.
std::vector<std::string> checkFolder(const fs::path& dir, Values* valuesOut) {
  std::vector<std::string> out;
  StoreRead store = readStore(dir / "prefs.db");
  if (!store.opened) out.push_back("the store does not open: " + store.problem);
  for (std::string& p : checkValues(store.values)) out.push_back(std::move(p));
  std::error_code ec;
  // With an error code given, a folder that cannot be listed yields no entries and no exception.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".damaged") out.push_back("a file was moved aside: " + entry.path().filename().string());
  // Moved out last, since checkValues above still needs the map; the caller gets whatever was
  // read, even after a failure.
  if (valuesOut) *valuesOut = std::move(store.values);
  return out;
}

}  // namespace reliability

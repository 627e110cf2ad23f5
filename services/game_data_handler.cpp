/*
 * Keeps the one GameData record in step with its file, passing it through two forms: the binary
 * stream on disk and JSON text in memory. The load started by start() decodes the file to text,
 * parses the text over a default record and saves the result at once; when either step yields
 * nothing, a default record is saved instead. Pausing and CheckInItSave save through Instance, so
 * they do nothing once it is cleared.
 */
#include "services/game_data_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/files/read_file.h"
#include "engine/files/write_file.h"
#include "engine/formats/nrbf.h"
#include "engine/log/log.h"
#include "engine/prefs/storage_hook.h"
#include "services/game_constants_pellmark.h"
#include "services/json_record.h"

// Both dump and parse walk this list, so a field missing here would come back from a load at its
// default. It shares GameData's namespace so that json_record finds it by argument-dependent
// lookup.
template <class V>
void visitFields(GameData& r, V& v) {
  v("isRated", r.isRated);
  v("miniMoregames", r.miniMoregames);
  v("miniMoregamesVersion", r.miniMoregamesVersion);
}

namespace {

namespace fs = std::filesystem;

// getLocalGameData compares why with the text "there is no file" to keep a first run out of the
// error log; change both together.
std::optional<std::vector<uint8_t>> readWhole(const std::string& path, std::string& why) {
  sky::files::FileRead read = sky::files::readRegular(path, sky::kNrbfMaxStream);
  if (!read.ok) {
    why = read.missing ? "there is no file" : read.error;
    return std::nullopt;
  }
  return std::vector<uint8_t>(read.bytes.begin(), read.bytes.end());
}

}  // namespace

void GameDataHandler::awake() {
  Instance = this;
  GameData.reset();
}

void GameDataHandler::start() { NoInternetLoadGameData(); }

void GameDataHandler::onDestroy() {
  // Another handler may have taken Instance in its own awake(); that one must stay.
  if (Instance == this) Instance = nullptr;
}

void GameDataHandler::onApplicationPause(bool pause) {
  if (pause && Instance) Instance->SetLocalData(GameConstants_Pellmark::LocalGameDataPath(), Instance->GameData);
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
  std::string why;
  auto bytes = readWhole(filepath, why);
  std::optional<sky::GameDataRecord> record;
  if (bytes) record = sky::readGameData(*bytes, &why);
  if (!record) {
    if (bytes || why != "there is no file") sky::log::error(sky::str("local data file ", sky::log::path(filepath), " refused: ", sky::log::outside(why)));
    return {};
  }
  ::GameData data;
  data.isRated = record->isRated;
  data.miniMoregames = record->miniMoregames.value_or(std::vector<std::string>{});  // a null list reads as empty
  data.miniMoregamesVersion = record->miniMoregamesVersion;
  // A record dumps to at least an object, so empty text can only mean failure to the caller.
  return services::json_record::dump(data);
}

void GameDataHandler::InitGameData() { GameData = ::GameData{}; }

void GameDataHandler::SetLocalData(const std::string& filePath, const std::optional<::GameData>& gameData) {
  // The member is tested as well as the argument, so the load path must call InitGameData before
  // it saves.
  if (!GameData || !gameData) return;
  sky::GameDataRecord record{gameData->isRated, gameData->miniMoregames, gameData->miniMoregamesVersion};
  std::vector<uint8_t> bytes = sky::writeGameData(record);
  fs::path target(filePath);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string why;
  if (!sky::files::replaceWhole(target, bytes, &why)) {
    sky::log::error(sky::str("local data file: ", why));
    return;
  }
  sky::storageWritten();
}

void GameDataHandler::CheckInItSave() {
  if (Instance) Instance->SetLocalData(GameConstants_Pellmark::LocalGameDataPath(), Instance->GameData);
}

void GameDataHandler::NoInternetLoadGameData() {
  const std::string path = GameConstants_Pellmark::LocalGameDataPath();
  std::string text = getLocalGameData(path);
  if (text.empty()) {
    InitGameData();
    SetLocalData(path, GameData);
    return;
  }
  std::string why;
  auto parsed = services::json_record::parse(text, ::GameData{}, &why);
  if (!parsed) {  // cannot happen for text we made, but a record must never go missing
    sky::log::error(sky::str("local data record refused: ", why));
    InitGameData();
    SetLocalData(path, GameData);
    return;
  }
  GameData = std::move(*parsed);
  CheckInItSave();
}

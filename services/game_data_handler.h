// The plug-in layer's own small record, kept in "/GameData.dat" in the data folder as one
// [MS-NRBF] object stream (the form a .NET binary formatter writes). Loaded on the first
// frame, created when missing or unreadable, and written back at once and on every pause.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

struct GameData {
  bool isRated = false;
  std::vector<std::string> miniMoregames;
  int miniMoregamesVersion = 0;
  bool operator==(const GameData&) const = default;
};

class GameDataHandler : public sky::Behaviour {
 public:
  std::optional<::GameData> GameData;  // absent until the first load ends
  static inline sky::Instance<GameDataHandler> Instance;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onApplicationPause(bool pause) override;

  void NoInternetLoadGameData();
  // The record in the file as JSON text (field names as keys); empty when the file is missing
  // or cannot be decoded (the reason goes to the log).
  std::string getLocalGameData(const std::string& filepath);
  void InitGameData();
  // Writes gameData to filePath (through a temporary file, so a failed write leaves the old
  // file whole); nothing while this handler has no record yet.
  void SetLocalData(const std::string& filePath, const std::optional<::GameData>& gameData);
  void CheckInItSave();
};

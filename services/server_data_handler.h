// Holds the two configuration records of the plug-in layer. Their values at start are those
// the start-up scene configures; LoadServerData can replace both from the packaged documents.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "services/server_data.h"

class ServerDataHandler : public sky::Behaviour {
 public:
  ::CommonData CommonData;
  ::BaseData BaseData;
  bool isInitilized = false;
  static inline sky::Instance<ServerDataHandler> Instance;
  std::string CommomDataFileName = "CommonData";
  std::string BaseDataFileName = "BaseData";

  void awake() override;
  void onDestroy() override;

  // Reads both packaged documents, replaces the records it could read and ends with
  // PluginManager::OnServerDataLoaded().
  sky::Routine LoadServerData();

  // The path of the installed game, which the packaged addresses carry.
  static std::string packagePath();
};

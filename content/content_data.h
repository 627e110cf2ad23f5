// Everything the content builders read: the tuning numbers and the level data, loaded once from
// the assets folder and shared by the scene and template builders.
#pragma once

#include <filesystem>
#include <memory>

#include "content/levels.h"
#include "content/tuning.h"

struct ContentData {
  Tuning tuning;
  LevelData levels;

  // assets/tuning.json and assets/levels.json; the defaults for whatever is missing or bad.
  static std::shared_ptr<const ContentData> load(const std::filesystem::path& assetsDir);
  static std::shared_ptr<const ContentData> defaults();
};

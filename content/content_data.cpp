/*
 * Builds the content data once as a shared read-only object, from the asset files or from
 * defaults.
 */
#include "content/content_data.h"

std::shared_ptr<const ContentData> ContentData::load(const std::filesystem::path& assetsDir) {
  auto d = std::make_shared<ContentData>();
  d->tuning = loadTuning(assetsDir / "tuning.json");
  d->levels = loadLevels(assetsDir / "levels.json");
  return d;
}

// Tuning keeps its default-constructed values.
std::shared_ptr<const ContentData> ContentData::defaults() {
  auto d = std::make_shared<ContentData>();
  d->levels = LevelData::defaults();
  return d;
}

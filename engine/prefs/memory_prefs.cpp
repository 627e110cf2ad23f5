/*
 * Provides a store that lives only in memory: CachedPrefs with its hooks left empty.
 */
#include "engine/prefs/cached_prefs.h"

namespace sky {

std::unique_ptr<PrefStore> openMemoryPrefs() {
  struct MemoryPrefs final : detail::CachedPrefs {};
  return std::make_unique<MemoryPrefs>();
}

}  // namespace sky

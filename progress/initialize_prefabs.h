// First-run initialiser: on creation it writes the first-run values of the progress store, as one
// batch, unless the store already holds "levelscompleted" of either kind (an initialised install).
#pragma once

#include "engine/core/component.h"
#include "engine/prefs/prefs.h"

class InitializePrefabs : public sky::Behaviour {
 public:
  static constexpr int kCharacterCount = 30;

  void awake() override;
  // The initialisation itself; returns true when it wrote the first-run values.
  static bool Initialize(sky::PrefStore& prefs);
};

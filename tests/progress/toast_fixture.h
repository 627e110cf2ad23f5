// The plug-in layer's toast pop-up on its own, for tests of the game's toasts: the plug-in
// manager is present (so toasts are shown) but kept from starting (no start-up, no scene change).
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "services/plugin_manager.h"
#include "services/toast_pop_up.h"

namespace toast_test {

struct Toasts {
  PluginManager* pm = nullptr;
  sky::Text* text = nullptr;

  explicit Toasts(sky::Engine& engine) {
    auto& root = engine.createObject("PluginManager");
    pm = root.addComponent<PluginManager>();
    pm->setEnabled(false);
    auto& popUp = engine.createObject("ToastPopUp");
    auto& panel = engine.createObject("Panel", &popUp.transform());
    text = engine.createObject("Text", &panel.transform()).addComponent<sky::Text>();
    popUp.addComponent<ToastPopUp>()->panel = &panel;
    pm->toastPopUp = &popUp;
    engine.flushNew();  // the manager sets its static instance on creation
  }
  ~Toasts() {
    if (PluginManager::Instance == pm) PluginManager::Instance = nullptr;
  }
  // The text on the pop-up (the last toast shown), and a fresh start for the next case.
  std::string shown() const { return text->text; }
  void clear() { text->text.clear(); }
};

}  // namespace toast_test

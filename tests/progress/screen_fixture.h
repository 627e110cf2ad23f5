// A small game scene for the result-screen tests: the session (wallet, chest-box screen), the menu
// (the way back), and builders of the league panel's parts. Screens are built inactive; show()
// activates them as the game does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/game_statics.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "match/game_manager.h"
#include "base/game_enums.h"
#include "progress/initialize_prefabs.h"
#include "progress/main_menu.h"

namespace screen_test {

struct Panel {
  sky::GameObject* root = nullptr;
  sky::Image* bar = nullptr;
  sky::GameObject* stars[3] = {};
  sky::GameObject* trophies = nullptr;
  sky::Text* name = nullptr;
};

struct Scene {
  sky::Engine engine;
  sky::PrefStore& prefs = engine.prefs();
  GameManager* gm = nullptr;
  MainMenu* menu = nullptr;
  sky::GameObject* chests = nullptr;
  sky::GameObject* menuScreen = nullptr;

  Scene() {
    resetGameStatics();
    InitializePrefabs::Initialize(prefs);
    chests = &engine.createObject("ChestBoxesParent");
    chests->setActive(false);
    gm = engine.createObject("GameManager").addComponent<GameManager>();
    gm->ChestBoxesParent = chests;
    menuScreen = &engine.createObject("MainMenuUI");
    menu = engine.createObject("MainMenu").addComponent<MainMenu>();
    gm->flow.MainMenuUI = menuScreen;
    engine.flushNew();
    engine.steps(1);
  }

  sky::GameObject& object(const std::string& name, sky::GameObject* parent = nullptr) {
    return engine.createObject(name, parent ? &parent->transform() : nullptr);
  }

  // The panel: bar, three hidden stars, a trophy per league (the first shown), the name text.
  Panel panel(const std::string& name, int trophies = 7) {
    Panel p;
    p.root = &object(name);
    p.root->setActive(false);
    p.bar = object("ScrollBar", p.root).addComponent<sky::Image>();
    for (int i = 0; i < 3; ++i) {
      p.stars[i] = &object(sky::str("Star_", i + 1), p.root);
      p.stars[i]->setActive(false);
    }
    p.trophies = &object("Trofy", p.root);
    for (int l = 0; l < trophies; ++l) object(sky::str("Trophy_", l), p.trophies).setActive(l == 0);
    p.name = object("TournamentNameText", p.root).addComponent<sky::Text>();
    return p;
  }

  void show(sky::GameObject& go) {
    go.setActive(true);
    engine.flushNew();
  }

  void seconds(float s) { engine.steps(static_cast<int>(s * sky::Time::kFrameRate + 0.5f)); }
};

// Which of the panel's stars are shown, as "110" for the first two.
inline std::string starsOf(const Panel& p) {
  std::string out;
  for (auto* s : p.stars) out += s->activeSelf() ? '1' : '0';
  return out;
}

// The index of the one trophy child shown, or -1 (none or several).
inline int trophyShown(const sky::GameObject& trophies) {
  int shown = -1;
  for (int i = 0; i < trophies.transform().childCount(); ++i)
    if (trophies.transform().child(i)->gameObject().activeSelf()) {
      if (shown >= 0) return -1;
      shown = i;
    }
  return shown;
}

}  // namespace screen_test

/*
 * Turns one press of back into at most one button click and reports the outcome. pressBack walks
 * the drawn objects from the top down and climbs from each to the screen it belongs to. A screen
 * listed in continueScreens is settled by continueOn, which clicks the first usable control in
 * that screen's list. On another screen backControl picks a button by name, and if there is none
 * the search goes on to the screen below. Nothing is remembered between presses.
 */
#include "content/back_button.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "match/game_manager.h"

namespace {

// Controls that lead back, in the order a screen prefers them.
constexpr std::array<std::string_view, 4> kBackNames{"CloseBtn", "BackBtn", "NoThanksBtn", "MenuBtn"};

// Position in kBackNames, so the lower rank is preferred: CloseBtn gives 0, MenuBtn 3, another
// name -1.
int backRank(const sky::GameObject& go) {
  const auto it = std::find(kBackNames.begin(), kBackNames.end(), go.name());
  return it == kBackNames.end() ? -1 : static_cast<int>(it - kBackNames.begin());
}

// The result and reward screens, each with the controls that take the player on, in the order
// they come up. A chest box counts while its closed face (its first child) shows.
struct ContinueControl {
  std::string_view path;  // under the screen
  bool whileClosed = false;
};
struct ContinueScreen {
  std::string_view screen;
  std::vector<ContinueControl> controls;
};

const std::vector<ContinueScreen>& continueScreens() {
  static const std::vector<ContinueScreen> screens{
      {"PausePanel", {{"Panel/ResumeBtn"}}},
      {"WonUI", {{"ContinueBtn"}, {"nextbtn"}}},
      {"LostUI", {{"nextbtn"}}},
      {"GameWonUI", {{"NewTournamentUnlocked/ContinueBtn"}, {"NextMatch"}}},
      {"ChestBoxesParent",
       {{"ChestBoxes/Box_0", true}, {"ChestBoxes/Box_1", true}, {"ChestBoxes/Box_2", true}, {"ChestBoxes/Box_3", true},
        {"ChestBoxes/Box_4", true}, {"ChestBoxes/Box_5", true}, {"ChestBoxes/Box_6", true}, {"ChestBoxes/Box_7", true},
        {"ChestBoxes/Box_8", true}, {"NoThanksBtn"}}},
      {"BestPrizeUI", {{"open1"}, {"ContinueBtn"}}},
      {"CharUnlockUI", {{"ClaimBtn"}, {"NextBtn"}}},
      {"PenalityWonUI", {{"TapBtn"}, {"NextBtn"}}},
      {"PenalityLostUI", {{"NextBtn"}}},
  };
  return screens;
}

// Goes down one child name per turn: Panel/ResumeBtn finds Panel, then ResumeBtn under it. A
// missing step gives null, an empty path the start itself.
sky::Transform* findPath(sky::Transform& from, std::string_view path) {
  sky::Transform* t = &from;
  while (t && !path.empty()) {
    const size_t slash = path.find('/');
    t = t->find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return t;
}

sky::Button* usable(sky::GameObject* go) {
  auto* b = go && go->activeInHierarchy() ? go->getComponent<sky::Button>() : nullptr;
  return b && b->enabled() && b->interactable ? b : nullptr;
}

BackAction continueOn(sky::GameObject& screen, const ContinueScreen& entry) {
  for (const ContinueControl& c : entry.controls) {
    sky::Transform* t = findPath(screen.transform(), c.path);
    sky::Button* b = t ? usable(&t->gameObject()) : nullptr;
    if (!b) continue;
    // An opened box is passed over, so the press falls to the next closed one and, after the last,
    // to NoThanksBtn.
    if (c.whileClosed) {
      sky::Transform* face = t->child(0);
      if (!face || !face->gameObject().activeSelf()) continue;
    }
    // The first usable control decides: when click() returns false, the later entries are not
    // tried.
    return b->click() ? BackAction::Pressed : BackAction::Waiting;
  }
  return BackAction::Waiting;
}

// The best-ranked back control under a screen, or null.
sky::Button* backControl(sky::GameObject& screen) {
  sky::Button* best = nullptr;
  // One past the worst rank (4), so a ranked button beats it; the strict comparison below keeps
  // the first of two equals.
  int bestRank = static_cast<int>(kBackNames.size());
  for (auto* b : screen.getComponentsInChildren<sky::Button>()) {
    const int r = backRank(b->gameObject());
    if (r >= 0 && r < bestRank && usable(&b->gameObject())) {
      best = b;
      bestRank = r;
    }
  }
  return best;
}

}  // namespace

BackAction pressBack(sky::World& world) {
  // Screens from the top down: the root children of the canvases, in reverse drawing order.
  const std::vector<sky::GameObject*> order = world.ui().drawOrder();
  std::vector<sky::GameObject*> seen;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    sky::Transform* t = &(*it)->transform();
    if ((*it)->getComponent<sky::Canvas>()) continue;
    while (t->parent() && !t->parent()->gameObject().getComponent<sky::Canvas>()) t = t->parent();
    sky::GameObject& screen = t->gameObject();
    // Many drawn objects share a screen, so each screen is judged once, when its topmost object is
    // met.
    if (std::find(seen.begin(), seen.end(), &screen) != seen.end()) continue;
    seen.push_back(&screen);
    const auto& table = continueScreens();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const ContinueScreen& s) { return s.screen == screen.name(); });
    // Returns even when nothing can be pressed, so a result screen still counting keeps the press
    // from reaching a screen below it.
    if (entry != table.end()) return continueOn(screen, *entry);
    if (sky::Button* b = backControl(screen)) return b->click() ? BackAction::Pressed : BackAction::Waiting;
  }
  return GameManager::instance && GameManager::Started ? BackAction::InPlay : BackAction::None;
}

void leavePlay(sky::World&) {
  if (GameManager* gm = GameManager::instance) gm->flow.leavePlay();
}

/*
 * Joins the on-screen controls to the operations they call. bindNavigation takes the rows of
 * navigationTable and then the store's, finds each row's button below the canvas and its target in
 * the world, and binds the operation by name. Controls and targets must exist before it runs,
 * since a row that cannot be resolved is not tried again. findControl is also the lookup the pause
 * panel uses.
 */
#include "content/navigation.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"

#include "content/pause_menu.h"
#include "content/store_navigation.h"
#include "progress/sound_manager.h"

// Paths, targets and operations are plain strings, so a misspelt one still compiles and shows up
// only as an error logged by bindNavigation.
const std::vector<NavigationRow>& navigationTable() {
  static const std::vector<NavigationRow> rows{
      // The menu.
      {"MainMenuUI/PlayBtn", kMenuObject, "StartGame"},
      {"MainMenuUI/PenaltyBtn", kMenuObject, "PenalityGame"},
      {"MainMenuUI/ShotPowerBtn", kSessionObject, "BuyShotPower"},
      {"MainMenuUI/FreeCashBtn", kMenuObject, "WatchVideo_Cash"},
      {"MainMenuUI/CharactersBtn", kMenuObject, "ShowCharacters"},
      {"MainMenuUI/SettingsBtn", kMenuObject, "ShowSettings"},
      {"SettingsPopup/Panel/SoundBtn", kMenuObject, "SoundBtnClick"},
      {"SettingsPopup/Panel/VibrateBtn", kMenuObject, "VibrateBtnClick"},
      {"SettingsPopup/Panel/CloseBtn", kMenuObject, "ShowSettings"},
      {"CharacterSelection/CloseBtn", kMenuObject, "HideCharacters"},
      // The pause of a play: its panel's switches are the settings' own.
      {"GameUI/PauseBtn", kPauseScreen, "Pause"},
      {"PausePanel/Panel/SoundBtn", kMenuObject, "SoundBtnClick"},
      {"PausePanel/Panel/VibrateBtn", kMenuObject, "VibrateBtnClick"},
      {"PausePanel/Panel/ResumeBtn", kPauseScreen, "Resume"},
      {"PausePanel/Panel/MenuBtn", kPauseScreen, "Menu"},
      // The point screens: the next point, the match decision, the revive and the way back.
      {"WonUI/nextbtn", kSessionObject, "NewGame"},
      {"WonUI/ContinueBtn", kSessionObject, "RestartGame"},
      {"LostUI/nextbtn", kSessionObject, "NewGame"},
      {"LostUI/ReviveBtn", kMenuObject, "Defend_WatchVideo"},
      {"LostUI/MenuBtn", kMenuObject, "LoosePointBtn"},
      // The match screens: the next match, or the menu.
      {"GameWonUI/NextMatch", "GameWonUI", "OpenChestBoxes"},  // the chest boxes, then on (store rows)
      {"GameWonUI/MenuBtn", "GameWonUI", "LeaveForMenu"},  // through the rewards, which end at a MENU
      {"GameLostUI/RetryBtn", kSessionObject, "NewGame"},
      {"GameLostUI/MenuBtn", kMenuObject, "LoosePointBtn"},
  };
  return rows;
}

// Walks the path one part at a time from the canvas: "WonUI/nextbtn" looks up "WonUI", then
// "nextbtn" below it. A missing canvas or child ends the walk with null; an empty path gives the
// canvas itself.
sky::GameObject* findControl(sky::World& world, const std::string& path) {
  sky::GameObject* node = world.find(kScreensCanvas, /*includeInactive=*/true);
  std::string_view rest = path;
  while (node && !rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    sky::Transform* child = node->transform().find(part);
    node = child ? &child->gameObject() : nullptr;
    // The last part has no slash, so the rest must be emptied explicitly: npos + 1 wraps to 0, and
    // substr(0) would look for the same part again below itself.
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return node;
}

namespace {

// Every control's click sound.
const sky::OpLink<SoundManager> kPlayButtonSound{"PlayButtonSound"};

// True when at least one component of the object lists the operation; a component with a null
// operation table is passed over.
bool publishes(const sky::GameObject& target, std::string_view op) {
  for (auto& c : target.components())
    if (const sky::OpTable* ops = c->operations(); ops && ops->find(op)) return true;
  return false;
}

}  // namespace

int bindNavigation(sky::World& world) {
  int bound = 0;
  // Null here costs only the click sound: the rows are still bound, and no error is logged for it.
  sky::GameObject* sound = world.find(kSoundObject, true);
  std::vector<const NavigationRow*> rows;
  for (const NavigationRow& row : navigationTable()) rows.push_back(&row);
  for (const NavigationRow& row : storeNavigationTable()) rows.push_back(&row);
  for (const NavigationRow* r : rows) {
    const NavigationRow& row = *r;
    sky::GameObject* control = findControl(world, row.control);
    sky::Button* button = control ? control->getComponent<sky::Button>() : nullptr;
    sky::GameObject* target = world.find(row.target, true);
    if (!button || !target || !publishes(*target, row.op)) {
      sky::log::error(sky::str("navigation: \"", row.control, "\" -> ", row.target, ".", row.op,
                               !button ? " has no such control" : !target ? " has no such target" : " is not published"));
      continue;
    }
    // One click per control, however many rows it has.
    if (sound && button->onClick.empty() && publishes(*sound, kPlayButtonSound.name()))
      button->bind(*sound, std::string(kPlayButtonSound.name()));
    // Bound after the sound check, which takes an empty onClick to mean that this is the control's
    // first row; bound earlier, it would suppress the click sound.
    button->bind(*target, row.op, row.arg);
    ++bound;
  }
  return bound;
}

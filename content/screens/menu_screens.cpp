/*
 * Builds the canvas's menu side: the penalty banner, main menu, character selection, settings
 * popup and pause panel. buildMenuScreens creates these objects and hands back the ones other code
 * must reach in a MenuScreens. addMenuButtons is a second step that finds the finished menu by
 * path, so it has to run after the first. The settings and pause panels get their sound and
 * vibrate switches from one shared helper.
 */
#include "content/screens/screens.h"

#include "content/screen_kit.h"
#include "content/navigation.h"
#include "content/pause_menu.h"
#include "content/screens/screen_parts.h"
#include "engine/core/world.h"
#include "store/animate_ui.h"

namespace screens {

using glm::vec2;

namespace {

// Builds a switch as two full-size looks stacked under one clickable root. Both looks are left
// active here, so picking the one that matches the setting is up to the code that receives the
// returned object.
sky::GameObject& switchButton(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& label,
                              vec2 at, const char* on, const char* off) {
  auto& b = kit::rect(w, parent, name, {0.5f, 0.5f}, at, {600, 150});
  // Child 0 the "on" look, child 1 the "off" look; the label comes after them.
  auto& onLook = kit::fill(w, b, "On");
  kit::image(onLook, "button", kit::kGreen);
  kit::image(kit::rect(w, onLook, "Icon", {0.0f, 0.5f}, {80, 0}, {90, 90}), on);
  auto& offLook = kit::fill(w, b, "Off");
  kit::image(offLook, "button", kit::kGrey);
  kit::image(kit::rect(w, offLook, "Icon", {0.0f, 0.5f}, {80, 0}, {90, 90}), off);
  // The root's own image has zero alpha: the visible face comes from the On and Off children,
  // while the Button sits on the root and works the same for either look.
  kit::image(b, "", {1, 1, 1, 0}, true);
  b.addComponent<sky::Button>();
  // The 50 shift keeps the words off the icon: on a 600 wide button the icon spans 35 to 125 from
  // the left edge and the label box starts at 150.
  kit::onFace(kit::text(w, b, "Label", label, {0.5f, 0.5f}, {50, 0}, {400, 150}, 56), kit::kGreen);
  return b;
}

}  // namespace

MenuScreens buildMenuScreens(sky::World& w, sky::GameObject& canvas) {
  MenuScreens m{};
  // Hangs from the canvas rather than the main menu, so hiding the menu does not hide it.
  // addMatchHints looks it up by this name to attach the swipe hand.
  auto& bonus = kit::rect(w, canvas, "BonusLevelImg", {0.5f, 1.0f}, {0, -120}, {800, 150});
  kit::image(bonus, "panel", kit::kGold);
  kit::text(w, bonus, "Text", "PENALTY SHOT", {0.5f, 0.5f}, {0, 0}, {800, 150}, 80)->bold = true;
  bonus.setActive(false);
  m.bonus = &bonus;

  // The backdrop's 0.45 alpha leaves the hero visible behind the menu; the character screen uses
  // 0.95 and covers nearly everything.
  auto& menu = kit::screen(w, canvas, "MainMenuUI", true, {0.05f, 0.1f, 0.25f, 0.45f});
  m.menu = &menu;
  kit::title(w, menu, "Title", "SKYDISC", {0.5f, 1.0f}, {0, -235}, {1000, 200}, 170);
  m.money = kit::wallet(w, menu, "moneyText", kit::kCashIcon);
  // The hero stands in the clear middle of the screen: the other ways to play above him, PLAY
  // under his feet in thumb reach, above the row of shops.
  kit::button(w, menu, "PlayBtn", "PLAY", {0.5f, 0.0f}, {0, 420}, {640, 180}, kit::kGreen, "icon_play");
  kit::button(w, menu, "PenaltyBtn", "PENALTY", {0.5f, 1.0f}, {0, -450}, {640, 130}, kit::kBlue, "icon_penalty");
  auto& shot = kit::button(w, menu, "ShotPowerBtn", "SHOT POWER", {0.5f, 1.0f}, {0, -615}, {640, 130}, kit::kGold);
  // Its price in cash, with the coin, at the right end; the label moves over to make room.
  if (sky::Transform* label = shot.transform().find("Label")) label->setLocalPosition({-60, 0, 0});
  kit::image(kit::rect(w, shot, "Coin", {1.0f, 0.5f}, {-135, 0}, {56, 56}), kit::kCashIcon);
  m.shotPower = kit::text(w, shot, "ShotPowerText", "50", {1.0f, 0.5f}, {-60, 0}, {100, 100}, 44);
  kit::onFace(m.shotPower, kit::kGold);
  // The gold passed here matches the button's face and the price's onFace call; change all three
  // together.
  kit::addAffordLook(shot, m.shotPower, kit::kGold);
  kit::button(w, menu, "FreeCashBtn", "FREE CASH", {0.5f, 1.0f}, {0, -780}, {640, 130}, kit::kBlue, "icon_video");
  // The bottom row stays one row on any width.
  kit::button(w, menu, "CharactersBtn", "", {0.5f, 0.0f}, {-390, 150}, {180, 180}, kit::kBlue, "icon_roster");
  kit::button(w, menu, "SettingsBtn", "", {0.5f, 0.0f}, {390, 150}, {180, 180}, kit::kGrey, "icon_settings");

  auto& characters = kit::screen(w, canvas, "CharacterSelection", false, {0.05f, 0.05f, 0.1f, 0.95f});
  m.characters = &characters;
  kit::title(w, characters, "Title", "CHARACTERS", {0.5f, 1.0f}, {0, -175}, {700, 100}, 86);
  m.money1 = kit::wallet(w, characters, "moneyText1", kit::kCashIcon);
  kit::button(w, characters, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");

  auto& settings = kit::screen(w, canvas, "SettingsPopup", false);
  m.settings = &settings;
  auto& panel = kit::rect(w, settings, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
  kit::image(panel, "panel", kit::kWhite, true);
  kit::panelTitle(w, panel, "Title", "SETTINGS", {0.5f, 1.0f}, {0, -90}, {700, 120}, 80);
  m.soundBtn = &switchButton(w, panel, "SoundBtn", "SOUND", {0, 110}, "icon_sound_on", "icon_sound_off");
  m.vibrateBtn = &switchButton(w, panel, "VibrateBtn", "VIBRATE", {0, -80}, "icon_vibrate_on", "icon_vibrate_off");
  kit::button(w, panel, "CloseBtn", "CLOSE", {0.5f, 0.0f}, {0, 110}, {500, 130}, kit::kGrey, "icon_close");

  // The pause panel of a play: the settings popup's panel, its switches, and the ways on.
  auto& pause = kit::screen(w, canvas, kPauseScreen, false);
  // The panel and its buttons do not exist yet at this point, so PauseMenu cannot look them up
  // while it is being added.
  pause.addComponent<PauseMenu>();
  m.pause = &pause;
  auto& pausePanel = kit::rect(w, pause, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 1100});
  kit::image(pausePanel, "panel", kit::kWhite, true);
  kit::panelTitle(w, pausePanel, "Title", "PAUSED", {0.5f, 1.0f}, {0, -90}, {700, 120}, 80);
  // Shares its name with the settings popup's switch, so a lookup needs the full path; the two are
  // returned in separate fields.
  m.pauseSoundBtn = &switchButton(w, pausePanel, "SoundBtn", "SOUND", {0, 230}, "icon_sound_on", "icon_sound_off");
  m.pauseVibrateBtn = &switchButton(w, pausePanel, "VibrateBtn", "VIBRATE", {0, 50}, "icon_vibrate_on", "icon_vibrate_off");
  kit::button(w, pausePanel, "ResumeBtn", "RESUME", {0.5f, 0.0f}, {0, 300}, {600, 150}, kit::kGreen, "icon_play");
  kit::button(w, pausePanel, "MenuBtn", "MENU", {0.5f, 0.0f}, {0, 120}, {600, 130}, kit::kGrey, "icon_home");
  return m;
}

// Does nothing when the menu is absent. Call it once, since each call adds another set of buttons
// and another pulse.
void addMenuButtons(sky::World& w) {
  sky::GameObject* menu = child(w, "MainMenuUI");
  if (!menu) return;
  // These three fill the gap between CHARACTERS at -390 and SETTINGS at 390. At 180 wide, centres
  // at -200, 0 and 200 leave 20 between them and 10 at either end, so a wider button would
  // overlap.
  kit::button(w, *menu, "ClothesBtn", "", {0.5f, 0.0f}, {-200, 150}, {180, 180}, kit::kBlue, "icon_shirt");
  kit::button(w, *menu, "DiscShopBtn", "", {0.5f, 0.0f}, {0, 150}, {180, 180}, kit::kBlue, "icon_shop");
  kit::button(w, *menu, "LeagueBtn", "", {0.5f, 0.0f}, {200, 150}, {180, 180}, kit::kGold, "trophy_3");
  if (sky::GameObject* play = findControl(w, "MainMenuUI/PlayBtn")) {
    auto* pulse = play->addComponent<animateUI>();
    pulse->loop = true;
    pulse->time = 0.6f;
  }
}

}  // namespace screens

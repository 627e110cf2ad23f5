#include "content/screens/screens.h"

#include "content/balance_label.h"
#include "content/centred_row.h"
#include "content/screen_kit.h"
#include "content/show_with.h"
#include "content/screens/screen_parts.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "progress/game_lost_script.h"
#include "progress/game_won_script.h"
#include "progress/score_board_page.h"
#include "store/animate_ui.h"
#include "store/random_emoji_script.h"
#include "store/rotate_me.h"
#include "store/text_animation_script.h"

namespace screens {

namespace mesh = sky::meshes;

namespace {

// The vertical digit strip of one score: digit d stands 100 d below the strip's top, so the strip
// at y = 100 s - 150 shows digit s in its window.
sky::GameObject& digitStrip(sky::World& w, sky::GameObject& parent, const std::string& name, glm::vec2 at) {
  auto& window = kit::rect(w, parent, name + "_Window", {0.5f, 0.5f}, {at.x, at.y}, {110, 110});
  kit::image(window, "panel_dark");
  window.getComponent<sky::UIRect>()->clipChildren = true;  // only the digit in the window shows
  auto& strip = kit::rect(w, window, name, {0.5f, 0.5f}, {0, -150}, {100, 400});
  for (int d = 0; d <= 3; ++d)
    kit::text(w, strip, sky::str("Digit_", d), std::to_string(d), {0.5f, 0.5f}, {0, 150.0f - 100.0f * d}, {100, 100}, 80,
              kit::kGold)->bold = true;
  return strip;
}

}  // namespace

PointScreen buildPointScreen(sky::World& w, sky::GameObject& canvas, bool won, int firstStrip) {
  auto& s = kit::screen(w, canvas, won ? "WonUI" : "LostUI", false);
  // Title, board and stars high up, the buttons low down: the celebrating team-mate stands in the
  // clear band between them (the won point's one button under his feet).
  kit::title(w, s, "Title", won ? "POINT WON!" : "POINT LOST", {0.5f, 0.5f}, {0, 570}, {900, 150}, 110,
             won ? kit::kGold : kit::kRed);
  auto& board = kit::rect(w, s, "ScoreBoard", {0.5f, 0.5f}, {0, 330}, {700, 260});
  kit::image(board, "panel");
  PointScreen p{&s, nullptr, nullptr};
  p.stripPlayer = &digitStrip(w, board, sky::str("ScrollPoint_", firstStrip), {-150, 0});
  p.stripAI = &digitStrip(w, board, sky::str("ScrollPoint_", firstStrip + 1), {150, 0});
  auto* page = s.addComponent<ScoreBoardPage>();
  if (won) {
    sky::Ref<sky::GameObject>* points[] = {&page->Point_1, &page->Point_2, &page->Point_3};
    // One badge per point, shown alone for the point just won: a star carrying its number.
    for (int i = 0; i < 3; ++i) {
      auto& marker = kit::rect(w, s, sky::str("Point_", i + 1), {0.5f, 0.5f}, {0, 130}, {130, 130});
      kit::image(marker, "star", kit::kGold);
      kit::text(w, marker, "Number", std::to_string(i + 1), {0.5f, 0.5f}, {0, -4}, {70, 70}, 56, kit::kInk)->bold = true;
      marker.setActive(false);
      *points[i] = &marker;
    }
  }
  page->nextbtn = &kit::button(w, s, "nextbtn", "NEXT POINT", {0.5f, 0.0f}, {0, won ? 150.0f : 320.0f}, {620, 150},
                               kit::kGreen, "icon_next");
  if (won) {
    auto& cont = kit::button(w, s, "ContinueBtn", "CONTINUE", {0.5f, 0.0f}, {0, 150}, {620, 150}, kit::kGreen, "icon_next");
    cont.setActive(false);
    page->ContinueBtn = &cont;
  } else {
    // The lost point's three ways on kept low, clear of the dancing opponents: the next point, and
    // under it the revive video beside the way to the menu.
    auto& revive = kit::button(w, s, "ReviveBtn", "REVIVE", {0.5f, 0.0f}, {0, 140}, {480, 140}, kit::kBlue, "icon_video");
    auto& menu = kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.0f}, {0, 140}, {400, 140}, kit::kGrey, "icon_home");
    s.addComponent<CentredRow>()->members = {&revive, &menu};
  }
  return p;
}

sky::GameObject& buildMatchScreen(sky::World& w, sky::GameObject& canvas, bool won) {
  auto& s = kit::screen(w, canvas, won ? "GameWonUI" : "GameLostUI", false);
  kit::title(w, s, "Title", won ? "MATCH WON!" : "MATCH LOST", {0.5f, 0.5f}, {0, 620}, {900, 160}, 120,
             won ? kit::kGold : kit::kRed);
  leaguePanel(w, s, won);
  if (won) {
    // What the win is worth, before the player goes on to it: three chests to pick and a prize card.
    auto& reward = kit::rect(w, s, "WinReward", {0.5f, 0.5f}, {0, -215}, {760, 120});
    kit::image(reward, "panel_dark");
    kit::text(w, reward, "Label", "YOUR REWARD", {0.0f, 0.5f}, {170, 0}, {300, 80}, 40, kit::kWhite)->bold = true;
    kit::image(kit::rect(w, reward, "Chests", {0.5f, 0.5f}, {90, 0}, {96, 84}), "chest_closed");
    kit::text(w, reward, "ChestCount", "x3", {0.5f, 0.5f}, {170, 0}, {70, 80}, 44, kit::kGold)->bold = true;
    kit::image(kit::rect(w, reward, "Card", {0.5f, 0.5f}, {260, 0}, {62, 90}), "card_back");
    kit::text(w, reward, "CardCount", "x1", {0.5f, 0.5f}, {330, 0}, {70, 80}, 44, kit::kGold)->bold = true;
  }
  // The buttons in one row at the foot of the screen, under the celebrating (or dancing) players
  // rather than over them (see wireMatchScreens: the row stays centred while only some of it shows).
  kit::button(w, s, won ? "NextMatch" : "RetryBtn", won ? "NEXT MATCH" : "PLAY AGAIN", {0.5f, 0.0f}, {0, 140},
              {540, 140}, kit::kGreen, won ? "icon_next" : "icon_retry");
  kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.0f}, {0, 140}, {400, 140}, kit::kGrey, "icon_home");
  return s;
}

void wireMatchScreens(sky::World& w) {
  if (sky::GameObject* won = child(w, "WonUI")) {
    auto& pic = kit::rect(w, *won, "RewardPicture", {0.5f, 0.5f}, {0, 740}, {140, 140});
    kit::image(pic, "star");
    pic.addComponent<RandomEmojiScript>()->Sprites = {"star", "coin", "check", "icon_gift", "trophy_3"};
  }
  if (sky::GameObject* won = child(w, "GameWonUI")) {
    auto* s = won->addComponent<GameWonScript>();
    const Panel panel = scenePanel(w, "GameWonUI");
    wirePanel(*s, panel);
    s->trofyTint = ref(w, "GameWonUI/LeaguePanel/trofyTint");
    if (sky::GameObject* root = child(w, "GameWonUI/LeaguePanel")) panelBackground(w, *root, panel);
    panelOnTop(panel, s->trofyTint);
    s->NewTournamentUnlocked = ref(w, "GameWonUI/NewTournamentUnlocked");
    s->NextMatch = ref(w, "GameWonUI/NextMatch");
    // It leads to the chest boxes first; the next match comes after the rewards.
    if (auto* label = widget<sky::Text>(w, "GameWonUI/NextMatch/Label")) label->text = "CONTINUE";
    s->NewTrofy = ref(w, "GameWonUI/NewTournamentUnlocked/NewTrofy");
    s->AnnouncementText = widget<sky::Text>(w, "GameWonUI/NewTournamentUnlocked/Text");
    if (s->Trofy) s->TrofyAnimation = addAnimator(*s->Trofy, trophyRock());
    if (s->trofyTint) s->trofyTint->addComponent<rotateMe>()->rotateThis = {0.0f, 0.0f, 2.0f};
    // Child k of the announcement shows the trophy of league k, the league that has just opened.
    if (s->NewTrofy)
      for (int k = 1; k < s->NewTrofy->transform().childCount() && k <= kLeagues; ++k)
        if (auto* img = s->NewTrofy->transform().child(k)->gameObject().getComponent<sky::Image>())
          img->sprite = mesh::trophy(k - 1);
    if (s->NewTournamentUnlocked) {
      // The way on in the bottom row, where NEXT MATCH stands on the plain won screen.
      kit::button(w, *s->NewTournamentUnlocked, "ContinueBtn", "CONTINUE", {0.5f, 0.0f}, {0, 140}, {540, 140},
                  kit::kGreen, "icon_next");
      // The league now played, under the headline.
      sky::Text* name = kit::text(w, *s->NewTournamentUnlocked, "LeagueName", "", {0.5f, 0.5f}, {0, 270}, {820, 70}, 52,
                                  kit::kInk);
      name->bold = true;
      s->NewTournamentUnlocked->addComponent<LeagueNameLabel>()->text = name;
      // The announcement takes the league panel's place.
      auto* panelShown = won->addComponent<ShowWith>();
      panelShown->leaders = {s->NewTournamentUnlocked};
      panelShown->follower = ref(w, "GameWonUI/LeaguePanel");
      panelShown->whileHidden = true;
    }
    // The way to the menu comes with the way on, not seconds before it.
    auto* menuShown = won->addComponent<ShowWith>();
    menuShown->leaders = {s->NextMatch, s->NewTournamentUnlocked};
    menuShown->follower = ref(w, "GameWonUI/MenuBtn");
    // Laid out after the way to the menu is shown or hidden in the same frame.
    won->addComponent<CentredRow>()->members = {s->NextMatch, ref(w, "GameWonUI/NewTournamentUnlocked/ContinueBtn"),
                                                ref(w, "GameWonUI/MenuBtn")};
    if (sky::GameObject* title = child(w, "GameWonUI/Title")) title->addComponent<animateUI>()->ScaleThis = true;
    // The pop text starts at the middle of the screen each time: its words float between the
    // title and the league panel, over neither.
    auto& pop = kit::rect(w, *won, "PopText", {0.5f, 0.5f}, {0, 0}, {800, 120});
    kit::title(w, pop, "Text", "", {0.5f, 0.5f}, {0, 455}, {800, 110}, 70);
    auto* popText = pop.addComponent<TextAnimationScript>();
    popText->Duration = 1.5f;
    popText->ReplayOnShow = true;  // on every won match
    popText->Texts = {"GREAT WIN!", "BRILLIANT!", "WHAT A MATCH!", "UNSTOPPABLE!"};
  }
  if (sky::GameObject* lost = child(w, "GameLostUI")) {
    const Panel panel = scenePanel(w, "GameLostUI");
    wirePanel(*lost->addComponent<GameLostScript>(), panel);
    lost->addComponent<CentredRow>()->members = {ref(w, "GameLostUI/RetryBtn"), ref(w, "GameLostUI/MenuBtn")};
    if (sky::GameObject* root = child(w, "GameLostUI/LeaguePanel")) panelBackground(w, *root, panel);
    panelOnTop(panel, {});
  }
}

}  // namespace screens

// Every screen the bot meets on a walk from a fresh install, at three window shapes with an advert
// banner along the bottom, checked for text that does not fit, overlapping controls, widgets off the
// canvas, covered text, a toast over a control and a control under the banner; and the check
// itself on small widget trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "content/game_content.h"
#include "content/navigation.h"
#include "content/reward_pop.h"
#include "content/screen_kit.h"
#include "autoplay/screen_walk.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/ui/layout_check.h"
#include "base/league_ladder.h"
#include "services/plugin_host.h"
#include "tests/content/content_fixture.h"

namespace {

using Kind = sky::LayoutFault::Kind;

std::vector<Kind> kindsOf(const sky::World& w) {
  std::vector<Kind> out;
  for (const sky::LayoutFault& f : sky::checkLayout(w, {{"Toast"}})) out.push_back(f.kind);
  return out;
}

TEST(LayoutCheck, FindsEachFaultOnASmallScreen) {
  struct Case {
    const char* what;
    std::function<void(sky::World&, sky::GameObject&)> build;
    std::vector<Kind> expected;
  };
  const std::vector<Case> cases{
      {"a label that fits", [](sky::World& w, sky::GameObject& c) { kit::text(w, c, "T", "PLAY", {0.5f, 0.5f}, {0, 0}, {300, 80}, 60); }, {}},
      {"a word wider than its box",
       [](sky::World& w, sky::GameObject& c) { kit::text(w, c, "T", "UNSTOPPABLE", {0.5f, 0.5f}, {0, 0}, {200, 400}, 60); },
       {Kind::TextTooWide}},
      {"a line that wraps in a one-line box",
       [](sky::World& w, sky::GameObject& c) { kit::text(w, c, "T", "TAP TO OPEN", {0.5f, 0.5f}, {0, 0}, {300, 80}, 60); },
       {Kind::TextTooTall}},
      {"two controls on one spot",
       [](sky::World& w, sky::GameObject& c) {
         kit::button(w, c, "A", "", {0.5f, 0.5f}, {0, 0}, {300, 150});
         kit::button(w, c, "B", "", {0.5f, 0.5f}, {100, 50}, {300, 150});
       },
       {Kind::Overlap}},
      {"half off the canvas", [](sky::World& w, sky::GameObject& c) { kit::image(kit::rect(w, c, "I", {0, 0}, {0, 0}, {200, 200}), "star"); },
       {Kind::OffCanvas}},
      {"a picture over a text",
       [](sky::World& w, sky::GameObject& c) {
         kit::text(w, c, "T", "LET GO TO THROW", {0.5f, 0.5f}, {0, 0}, {900, 120}, 40);
         kit::image(kit::rect(w, c, "Hand", {0.5f, 0.5f}, {0, 0}, {110, 110}), "icon_play");
       },
       {Kind::Covered}},
      {"a text across a picture's edge",
       [](sky::World& w, sky::GameObject& c) {
         kit::image(kit::rect(w, c, "Star", {0.5f, 0.5f}, {0, 60}, {120, 120}), "star");
         kit::text(w, c, "T", "GREAT WIN!", {0.5f, 0.5f}, {0, 0}, {800, 120}, 70);
       },
       {Kind::Overlap}},
      {"a digit strip spilling from its window, unclipped and clipped",
       [](sky::World& w, sky::GameObject& c) {
         auto& window = kit::rect(w, c, "Window", {0.5f, 0.5f}, {0, 0}, {110, 110});
         auto& strip = kit::rect(w, window, "Strip", {0.5f, 0.5f}, {0, -150}, {100, 400});
         for (int d = 0; d < 4; ++d) kit::text(w, strip, sky::str("D", d), std::to_string(d), {0.5f, 0.5f}, {0, 150.0f - 100 * d}, {100, 100}, 80);
         kit::button(w, c, "Next", "", {0.5f, 0.5f}, {0, -260}, {300, 100});
         auto& clipped = kit::rect(w, c, "Clipped", {0.5f, 0.5f}, {300, 0}, {110, 110});
         clipped.getComponent<sky::UIRect>()->clipChildren = true;
         auto& strip2 = kit::rect(w, clipped, "Strip", {0.5f, 0.5f}, {0, -150}, {100, 400});
         for (int d = 0; d < 4; ++d) kit::text(w, strip2, sky::str("D", d), std::to_string(d), {0.5f, 0.5f}, {0, 150.0f - 100 * d}, {100, 100}, 80);
         kit::button(w, c, "Next2", "", {0.5f, 0.5f}, {300, -260}, {300, 100});
       },
       {Kind::Covered, Kind::Covered}},  // the unclipped 2 and 3 under the button; the clipped strip shows only its 0
      {"a label running to its button's rounded ends, and one with room",
       [](sky::World& w, sky::GameObject& c) {
         kit::button(w, c, "Tight", "OPEN", {0.5f, 0.5f}, {-300, 0}, {280, 130}, kit::kBlue, "icon_video");
         kit::button(w, c, "Roomy", "OPEN", {0.5f, 0.5f}, {100, 0}, {300, 130}, kit::kBlue, "icon_video");
       },
       {Kind::Crowded}},
      {"a caption under the picture of a bare tap area",
       [](sky::World& w, sky::GameObject& c) {
         auto& tap = kit::button(w, c, "Tap", "TAP TO OPEN", {0.5f, 0.5f}, {0, 0}, {500, 500}, kit::kWhite);
         tap.getComponent<sky::Image>()->color.a = 0;
         auto* label = tap.transform().find("Label");
         label->setLocalPosition({0, -200, 0});
         label->gameObject().getComponent<sky::UIRect>()->sizeDelta = {500, 90};
         label->gameObject().getComponent<sky::Text>()->fontSize = 64;
       },
       {}},
      {"a toast over a control",
       [](sky::World& w, sky::GameObject& c) {
         kit::button(w, c, "B", "GO", {0.5f, 0.0f}, {0, 300}, {440, 150});
         auto& toast = kit::canvas(w, "Toast", 1000);
         kit::image(kit::rect(w, toast, "Panel", {0.5f, 0.0f}, {0, 320}, {900, 140}), "white", kit::kDim);
       },
       {Kind::OverlayOverControl}},
  };
  for (const Case& c : cases) {
    sky::World w;
    auto& canvas = kit::canvas(w, "Canvas", 0);
    c.build(w, canvas);
    std::vector<std::string> found;
    for (const sky::LayoutFault& f : sky::checkLayout(w, {{"Toast"}})) found.push_back(f.describe());
    EXPECT_EQ(kindsOf(w), c.expected) << c.what << ":\n" << testing::PrintToString(found);
  }
}

TEST(LayoutCheck, FindsAControlUnderTheBannerOnATallCanvas) {
  sky::World w;
  w.ui().setCanvasSize(sky::canvasSizeFor({540, 1170}));
  EXPECT_EQ(w.ui().canvasSize(), glm::vec2(1080, 2340));
  auto& canvas = kit::canvas(w, "Canvas", 0);
  kit::button(w, canvas, "Low", "GO", {0.5f, 0.0f}, {0, 120}, {440, 150});
  kit::button(w, canvas, "High", "GO", {0.5f, 0.0f}, {0, 300}, {440, 150});
  kit::button(w, canvas, "Top", "GO", {0.5f, 1.0f}, {0, -100}, {440, 150});  // inside the taller canvas
  sky::LayoutOptions o;
  o.banners.push_back({{0, 0}, {1080, 170}});
  std::vector<std::string> found;
  for (const sky::LayoutFault& f : sky::checkLayout(w, o)) found.push_back(f.describe());
  EXPECT_EQ(found, std::vector<std::string>{"Canvas/Low: control under the advert banner"});
  // The canvas keeps the reference on its short side and holds it whole at 16:9 and beyond.
  EXPECT_EQ(sky::canvasSizeFor({540, 960}), glm::vec2(1080, 1920));
  EXPECT_NEAR(sky::canvasSizeFor({1280, 720}).x, 1920 * 16.0f / 9, 0.5f);
  EXPECT_EQ(sky::canvasSizeFor({1280, 720}).y, 1920);
  EXPECT_NEAR(sky::canvasSizeFor({300, 1000}).y, 1080 * 21.0f / 9, 0.5f) << "beyond 9:21 the canvas stops growing";
}

TEST(LayoutCheck, WrapsAndMeasuresLikeTheFrontEnd) {
  // A space is a third of the size, capitals about two thirds.
  EXPECT_NEAR(sky::textLineWidth(" ", 100, false), 27.3f, 0.1f);
  EXPECT_GT(sky::textLineWidth("W", 100, true), sky::textLineWidth("W", 100, false));
  EXPECT_NEAR(sky::textLineWidth("\xE2\x98\x85", 50, false), 50.0f, 0.2f);  // one star, three bytes
  const auto width = [](std::string_view s) { return static_cast<float>(s.size()); };
  EXPECT_EQ(sky::wrapLines("AB CD EF", 5, width), (std::vector<std::string>{"AB CD", "EF"}));
  EXPECT_EQ(sky::wrapLines("ABCDEFG", 3, width), (std::vector<std::string>{"ABCDEFG"}));
  EXPECT_EQ(sky::wrapLines("A\nB", 0, width), (std::vector<std::string>{"A", "B"}));
}

// The window shapes players have, with their safe areas in canvas units: a tall phone (9:19.5) with
// a notch and a home bar, the reference 9:16, a desktop or a phone turned sideways (16:9).
struct Shape {
  glm::vec2 window;
  sky::Insets safe;
};
const Shape kWindowShapes[] = {{{540, 1170}, {0, 0, 94, 130}}, {{540, 960}, {}}, {{1280, 720}, {}}};
// The strip the front end gives an adaptive banner (320 x 50) across the bottom of a portrait canvas.
constexpr float kBannerHeight = 170.0f;

// The game with its plug-in layer offline (no adverts, so the free cash shows the missing network's
// toast) on a fresh data folder, walked at each window shape with a banner showing along the bottom.
class ScreenLayout : public testing::TestWithParam<Shape> {};

TEST_P(ScreenLayout, EveryScreenOfTheWalkIsLaidOut) {
  const glm::vec2 canvas = sky::canvasSizeFor(GetParam().window);
  const sky::Insets safe = GetParam().safe;
  const float middle = canvas.x / 2;
  content_test::OfflineGame game(sky::str("skydisc_layout_", canvas.x, "x", canvas.y), 3, canvas);
  sky::Engine* engine = game.engine.get();
  sky::LayoutOptions check{{"ToastPopUp"}};
  // The banner sits on the safe area's bottom edge; the front end keeps its strip free.
  check.banners.push_back({{0, safe.bottom}, {canvas.x, safe.bottom + kBannerHeight}});
  engine->ui().setInsets(safe + sky::Insets{.bottom = kBannerHeight});
  const sky::Rect safeRect{{safe.left, safe.bottom}, {canvas.x - safe.right, canvas.y - safe.top}};

  std::map<std::string, std::vector<std::string>> faults;
  std::map<std::string, int> pops;  // rewards greeted so far, by screen
  std::map<std::string, std::string> texts;
  std::map<std::string, float> centres;  // x of a row's middle
  auto text = [&](const char* path) {
    const sky::GameObject* go = findControl(*engine, path);
    const auto* t = go && go->activeInHierarchy() ? go->getComponent<sky::Text>() : nullptr;
    return t ? t->text : std::string("(hidden)");
  };
  WalkOptions options;
  options.seed = 3;
  const std::vector<std::string> missing = walkScreens(*engine, [&](const std::string& stop) {
    for (const sky::LayoutFault& f : sky::checkLayout(*engine, check)) faults[stop].push_back(f.describe());
    // No control reaches into the notch or the home bar (a control over the whole screen aside).
    for (const sky::GameObject* go : engine->ui().drawOrder())
      if (const auto* r = go->getComponent<sky::UIRect>(); r && go->getComponent<sky::Button>() && r->anchorMin == r->anchorMax) {
        const sky::Rect c = engine->ui().rectOf(*go);
        if (c.min.y < safeRect.min.y - 2 || c.max.y > safeRect.max.y + 2 || c.min.x < safeRect.min.x - 2 || c.max.x > safeRect.max.x + 2)
          faults[stop].push_back(sky::str(go->name(), ": outside the safe area"));
      }
    for (const char* screen : {"ChestBoxesParent", "BestPrizeUI", "CharUnlockUI", "ClothesShop", "DiscShop", "PenalityWonUI"})
      if (const sky::GameObject* go = findControl(*engine, screen))
        if (const auto* p = go->getComponent<RewardPop>()) pops[stop + ":" + screen] = p->pops();
    texts[stop + ":league"] = text("GameWonUI/NewTournamentUnlocked/LeagueName");
    texts[stop + ":hint"] = text("ClothesShop/EquipHint/Text");
    texts[stop + ":menu"] = text("GameWonUI/MenuBtn/Label");
    texts[stop + ":shop"] = text("ClothesShop/Wallet/Amount");
    texts[stop + ":discs"] = text("DiscShop/Wallet/Amount");
    // The front end greys everything under a control that cannot be used: the grid is locked after
    // the picks, and what the opened chests held must still read.
    if (stop == "chest_boxes_opened")
      for (const sky::GameObject* go : engine->ui().drawOrder())
        if (const auto* t = go->getComponent<sky::Text>(); t && go->activeInHierarchy())
          if (const auto* b = go->getComponentInParent<sky::Button>(); b && !b->interactable)
            faults[stop].push_back(sky::str(go->name(), " \"", t->text, "\" greyed by its locked box"));
    // Rows stand centred on the screen, with no hole at one end: the middle of the shown ones of
    // `paths` (-1 when none shows).
    auto rowCentre = [&](const std::vector<std::string>& paths) {
      float lo = 1e9f, hi = -1e9f;
      for (const std::string& path : paths) {
        const sky::GameObject* go = findControl(*engine, path);
        if (!go || !go->activeInHierarchy()) continue;
        lo = std::min(lo, engine->ui().rectOf(*go).min.x);
        hi = std::max(hi, engine->ui().rectOf(*go).max.x);
      }
      return lo < hi ? (lo + hi) / 2 : -1.0f;
    };
    // The match screens' buttons (the way on, a new league's included, beside the way to the menu)
    // and the lost point's lower row.
    for (const char* screen : {"GameWonUI", "GameLostUI", "LostUI"})
      if (const sky::GameObject* go = findControl(*engine, screen); go && go->activeInHierarchy())
        centres[stop + ":buttons"] = rowCentre({sky::str(screen, "/NextMatch"), sky::str(screen, "/NewTournamentUnlocked/ContinueBtn"),
                                                sky::str(screen, "/RetryBtn"), sky::str(screen, "/ReviveBtn"),
                                                sky::str(screen, "/MenuBtn")});
    // A new league's way on stands in the bottom row beside MENU, in thumb reach.
    if (const sky::GameObject* next = findControl(*engine, "GameWonUI/NewTournamentUnlocked/ContinueBtn");
        next && next->activeInHierarchy())
      if (const sky::GameObject* menu = findControl(*engine, "GameWonUI/MenuBtn"))
        centres[stop + ":continue_above_menu"] = engine->ui().rectOf(*next).center().y - engine->ui().rectOf(*menu).center().y;
    if (stop == "roster") {
      std::vector<std::string> lastRow;
      for (int k = 24; k < 30; ++k) lastRow.push_back(sky::str("CharacterSelection/AllCharactersList/Character_", k));
      centres["grid_last_row"] = rowCentre(lastRow);
      centres["bottom_buttons"] = rowCentre({"CharacterSelection/FreeCashBtn", "CharacterSelection/CloseBtn"});
    }
    const sky::GameObject* ring = findControl(*engine, "CharacterSelection/SelectionLayer/Selected");
    const sky::GameObject* chosen = findControl(
        *engine, sky::str("CharacterSelection/AllCharactersList/Character_", engine->prefs().getInt("SELECTEDCHARACTER")));
    if (ring && chosen && ring->activeInHierarchy())
      texts[stop + ":ring"] = ring->transform().localPosition() == chosen->transform().localPosition() ? "on" : "off";
  }, options);

  EXPECT_EQ(missing, std::vector<std::string>{"advert"}) << "offline, no advert shows; every other stop is reached";
  // Every reward and purchase of the walk was greeted (three chests, a card, the penalty chest, a
  // shirt, a disc), and nothing was greeted for merely coming on screen.
  EXPECT_EQ(pops["chest_boxes:ChestBoxesParent"], 0);
  EXPECT_GE(pops["chest_boxes_opened:ChestBoxesParent"], 3);
  EXPECT_EQ(pops["prize_cards:BestPrizeUI"], 0);
  EXPECT_GE(pops["prize_cards_opened:BestPrizeUI"], 1);
  EXPECT_EQ(pops["penalty_won:PenalityWonUI"], 0);
  EXPECT_GE(pops["penalty_chest_opened:PenalityWonUI"], 1);
  EXPECT_EQ(pops["clothes_shop:ClothesShop"], 0);
  EXPECT_EQ(pops["clothes_bought:ClothesShop"], 1);
  EXPECT_EQ(pops["disc_shop:DiscShop"], 0);
  EXPECT_EQ(pops["disc_bought:DiscShop"], 1);
  EXPECT_EQ(texts["clothes_bought:hint"], "BOUGHT! TAP IT AGAIN TO EQUIP");
  EXPECT_EQ(texts["clothes_shop:hint"], "(hidden)");
  // The new league is named; the champion stays in the top league.
  EXPECT_EQ(texts["new_league:league"], ladder::leagueName(2));
  EXPECT_EQ(texts["champions:league"], ladder::leagueName(7));
  EXPECT_EQ(texts["match_won:menu"], "MENU");
  // The shop balance of a fresh install in full, in both shops (the walk's shirt shows in the
  // second); the ring on the selected character.
  EXPECT_EQ(texts["clothes_shop:shop"], "2130706432$");
  EXPECT_EQ(texts["disc_shop:discs"], "2130706382$");
  EXPECT_EQ(texts["roster:ring"], "on");
  EXPECT_NEAR(centres["grid_last_row"], middle, 2.0f);
  EXPECT_NEAR(centres["bottom_buttons"], middle, 2.0f);
  for (const char* stop : {"new_league", "champions"}) EXPECT_NEAR(centres[sky::str(stop, ":continue_above_menu")], 0.0f, 2.0f) << stop;
  for (const char* stop : {"match_won", "match_lost", "new_league", "champions", "point_lost"})
    EXPECT_NEAR(centres[sky::str(stop, ":buttons")], middle, 2.0f) << stop;
  std::ostringstream report;
  for (const auto& [stop, list] : faults)
    for (const std::string& f : list) report << stop << ": " << f << "\n";
  EXPECT_TRUE(faults.empty()) << report.str();
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ScreenLayout, testing::ValuesIn(kWindowShapes),
                         [](const testing::TestParamInfo<Shape>& i) {
                           return sky::str(static_cast<int>(i.param.window.x), "x", static_cast<int>(i.param.window.y));
                         });

}  // namespace

#include "content/screens/screens.h"

#include "content/screen_kit.h"
#include "content/screens/screen_parts.h"
#include "engine/anim/animation_set.h"
#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "progress/tournament_details.h"

namespace screens {

namespace mesh = sky::meshes;
using glm::vec2;

// Every trophy child rocks while the league's trophy is presented.
std::shared_ptr<const sky::AnimationSet> trophyRock() {
  static const auto set = [] {
    sky::AnimationSetBuilder b;
    b.state("Rock", 0.8f, sky::Loop::Yes);
    for (int l = 0; l < kLeagues; ++l)
      b.bone(sky::str("Trophy_", l))
          .rotationKey(0.0f, zTurn(0))
          .rotationKey(0.2f, zTurn(12))
          .rotationKey(0.6f, zTurn(-12))
          .rotationKey(0.8f, zTurn(0));
    return b.build();
  }();
  return set;
}

// What the panel shows before anything is won: the bar's empty track and three empty star slots,
// drawn under the bar and the stars.
void panelBackground(sky::World& w, sky::GameObject& panel, const Panel& p) {
  auto under = [&](sky::GameObject* over, const std::string& name, const std::string& sprite, glm::vec4 color) {
    if (!over) return;
    const auto* r = over->getComponent<sky::UIRect>();
    const glm::vec3 at = over->transform().localPosition();
    auto& back = kit::rect(w, panel, name, r ? r->anchorMin : vec2(0.5f), {at.x, at.y}, r ? r->sizeDelta : vec2(100.0f));
    kit::image(back, sprite, color);
  };
  under(p.bar ? &p.bar->gameObject() : nullptr, "Track", "panel_dark", kit::kWhite);
  for (int i = 0; i < 3; ++i) under(p.stars[i].get(), sky::str("StarSlot_", i + 1), "star_empty", kit::kWhite);
}

// Puts a panel's moving parts back over its background, the glow under the trophy.
void panelOnTop(const Panel& p, const sky::Ref<sky::GameObject>& glow) {
  if (p.bar) drawLast(p.bar->gameObject());
  for (const auto& s : p.stars)
    if (s) drawLast(*s);
  if (glow) drawLast(*glow);
  if (p.trophies) drawLast(*p.trophies);
}

// The panel the game scene lays out on a match screen ("<screen>/LeaguePanel").
Panel scenePanel(sky::World& w, const std::string& screen) {
  const std::string p = screen + "/LeaguePanel/";
  Panel out;
  out.bar = widget<sky::Image>(w, p + "ScrollBar");
  for (int i = 0; i < 3; ++i) out.stars[i] = ref(w, sky::str(p, "Star_", i + 1));
  out.trophies = ref(w, p + "Trofy");
  out.name = widget<sky::Text>(w, p + "TournamentNameText");
  if (out.name) out.name->color = kit::kInk;
  if (out.bar) out.bar->fillMethod = sky::FillMethod::Horizontal;
  return out;
}

namespace {

// The bar, the three stars (hidden) and the trophies (the first shown) of a league panel: the bar
// `barY` and the stars and trophies on a row `rowY` from the panel's middle.
Panel panelParts(sky::World& w, sky::GameObject& panel, float barY, float rowY) {
  Panel p;
  auto& bar = kit::rect(w, panel, "ScrollBar", {0.5f, 0.5f}, {0, barY}, {760, 50});
  p.bar = kit::image(bar, "gradient", kit::kGreen);
  p.bar->fillMethod = sky::FillMethod::Horizontal;
  for (int i = 0; i < 3; ++i) {
    auto& star = kit::rect(w, panel, sky::str("Star_", i + 1), {0.5f, 0.5f}, {-190.0f + 190 * i, rowY}, {120, 120});
    kit::image(star, "star", kit::kGold);
    star.setActive(false);
    p.stars[i] = &star;
  }
  auto& trophies = kit::rect(w, panel, "Trofy", {0.5f, 0.5f}, {330, rowY}, {140, 140});
  for (int l = 0; l < kLeagues; ++l) {
    auto& t = kit::rect(w, trophies, sky::str("Trophy_", l), {0.5f, 0.5f}, {0, 0}, {140, 140});
    kit::image(t, mesh::trophy(l));
    t.setActive(l == 0);
  }
  p.trophies = &trophies;
  return p;
}

}  // namespace

// The league progress panel of the match screens; their behaviours fill it in.
void leaguePanel(sky::World& w, sky::GameObject& screen, bool won) {
  // The name, the bar and the row evenly down the panel, with no empty band between them.
  auto& panel = kit::rect(w, screen, "LeaguePanel", {0.5f, 0.5f}, {0, 150}, {900, 440});
  kit::image(panel, "panel");
  kit::text(w, panel, "TournamentNameText", "", {0.5f, 1.0f}, {0, -60}, {800, 80}, 56)->bold = true;
  panelParts(w, panel, 20, -90);
  if (!won) return;
  auto& tint = kit::rect(w, panel, "trofyTint", {0.5f, 0.5f}, {330, -90}, {260, 260});
  kit::image(tint, "shadow", kit::kGold);
  tint.setActive(false);
  // The announcement fills the screen, so that its way on stands in the bottom row with the way to
  // the menu; its card holds the headline, the league's name and its trophy.
  auto& unlocked = kit::fill(w, screen, "NewTournamentUnlocked");
  kit::image(kit::rect(w, unlocked, "Card", {0.5f, 0.5f}, {0, 150}, {900, 560}), "panel", kit::kWhite, true);
  // Room on one line for the longer headline, "CHAMPIONS! DEFEND YOUR TITLE".
  kit::panelTitle(w, unlocked, "Text", "NEW LEAGUE UNLOCKED!", {0.5f, 0.5f}, {0, 350}, {840, 80}, 48);
  auto& newTrophies = kit::rect(w, unlocked, "NewTrofy", {0.5f, 0.5f}, {0, 80}, {260, 260});
  for (int l = 0; l < 8; ++l) {
    auto& t = kit::rect(w, newTrophies, sky::str("Trophy_", l), {0.5f, 0.5f}, {0, 0}, {260, 260});
    kit::image(t, l < 7 ? sky::meshes::trophy(l) : std::string("trophy_locked"));
    t.setActive(false);
  }
  unlocked.setActive(false);
}

void buildTournamentDetails(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kTournamentScreen, false);
  auto& panel = kit::rect(w, s, "LeaguePanel", {0.5f, 0.5f}, {0, 60}, {900, 720});
  kit::image(panel, "panel", kit::kWhite, true);
  kit::panelTitle(w, panel, "Title", "TOURNAMENT", {0.5f, 1.0f}, {0, -70}, {800, 100}, 70);
  auto* d = s.addComponent<TournamentDetails>();
  d->TournamentNameText = kit::text(w, panel, "TournamentNameText", "", {0.5f, 1.0f}, {0, -170}, {800, 80}, 56, kit::kInk);
  Panel drawn = panelParts(w, panel, 50, -60);
  drawn.name = d->TournamentNameText.get();
  wirePanel(*d, drawn);
  panelBackground(w, panel, drawn);
  panelOnTop(drawn, {});
  kit::button(w, panel, "CloseBtn", "CLOSE", {0.5f, 0.0f}, {0, 100}, {460, 130}, kit::kGrey, "icon_close");
}

}  // namespace screens

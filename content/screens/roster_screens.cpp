#include "content/screens/screens.h"

#include "content/balance_label.h"
#include "content/centred_row.h"
#include "content/reward_pop.h"
#include "content/screen_kit.h"
#include "base/game_enums.h"
#include "content/screens/screen_parts.h"
#include "content/humanoid.h"
#include "content/store_flow.h"
#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "store/avatar_rotation.h"
#include "store/character_selection_page.h"
#include "store/roster.h"

namespace screens {

namespace mesh = sky::meshes;

void buildRoster(sky::World& w) {
  sky::GameObject* screen = child(w, "CharacterSelection");
  if (!screen) return;
  // A clear middle band shows the 3D preview; the list and the details sit on panels above and below.
  if (auto* backdrop = screen->getComponent<sky::Image>()) backdrop->color = {0.0f, 0.0f, 0.0f, 0.0f};
  const std::vector<sky::Transform*> laidOut = screen->transform().children();
  // The two panels run the whole width of any window.
  auto& top = kit::rect(w, *screen, "ListPanel", {0.5f, 1.0f}, {0, -465}, {0, 930});
  kit::image(top, "white", {0.05f, 0.05f, 0.1f, 0.95f}, /*raycast=*/true);
  auto& bottom = kit::rect(w, *screen, "DetailPanel", {0.5f, 0.0f}, {0, 230}, {0, 460});
  kit::image(bottom, "white", {0.05f, 0.05f, 0.1f, 0.95f}, /*raycast=*/true);
  for (sky::GameObject* panel : {&top, &bottom}) {
    auto* r = panel->getComponent<sky::UIRect>();
    r->anchorMin.x = 0.0f;
    r->anchorMax.x = 1.0f;
  }
  for (sky::Transform* t : laidOut) drawLast(t->gameObject());

  auto* page = screen->addComponent<CharacterSelectionPage>();
  auto& list = kit::rect(w, *screen, "AllCharactersList", {0.5f, 1.0f}, {0, -580}, {860, 720});
  for (int k = 0; k < roster::kCharacters; ++k) {
    const float x = -350.0f + 140.0f * static_cast<float>(k % 6), y = 280.0f - 140.0f * static_cast<float>(k / 6);
    auto& entry = kit::rect(w, list, sky::str("Character_", k), {0.5f, 0.5f}, {x, y}, {130, 130});
    kit::image(entry, "panel", kit::kWhite, /*raycast=*/true);
    entry.addComponent<sky::Button>();
    kit::image(kit::rect(w, entry, "Portrait", {0.5f, 0.5f}, {0, 0}, {118, 118}), mesh::portrait(k));
    auto& lock = kit::rect(w, entry, "Lock", {0.5f, 0.5f}, {0, 0}, {130, 130});
    kit::image(lock, "white", {0.0f, 0.0f, 0.0f, 0.55f});
    kit::image(kit::rect(w, lock, "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60}), "lock");
  }
  page->AllCharactersList = &list;
  // A gold ring over the character the team plays with, on a layer laid like the list.
  auto& layer = kit::rect(w, *screen, "SelectionLayer", {0.5f, 1.0f}, {0, -580}, {860, 720});
  // The character looked at (the one the details below are about) in a white frame, the ring inside
  // the tile over it.
  auto& looked = kit::rect(w, layer, "LookedAt", {0.5f, 0.5f}, {0, 0}, {136, 136});
  kit::image(looked, "frame", kit::kWhite);
  auto* lookedAt = screen->addComponent<SelectedMarker>();
  lookedAt->index = [] { return CharacterSelectionPage::ClickedCharacter; };
  lookedAt->list = &list;
  lookedAt->marker = &looked;
  auto& ring = kit::rect(w, layer, "Selected", {0.5f, 0.5f}, {0, 0}, {124, 124});
  kit::image(ring, "ring", kit::kGold);
  auto* selected = screen->addComponent<SelectedMarker>();
  selected->key = GameEnums::SELECTEDCHARACTER;
  selected->list = &list;
  selected->marker = &ring;
  // Unlocking rings and pops the character.
  auto* pop = screen->addComponent<RewardPop>();
  for (sky::Transform* entry : list.transform().children())
    if (sky::Transform* lock = entry->find("Lock")) pop->watched.push_back({&lock->gameObject(), false, {}});
  pop->clip = "unlock_fanfare";

  auto& stage = kit::fill(w, *screen, "AllCharactersOnStage");
  page->AllCharactersOnStage = &stage;
  auto& stand = w.createObject("PreviewStand", &screen->transform());
  stand.addComponent<PreviewStand>();
  stand.transform().setLocalScale(glm::vec3(0.5f));
  auto& model = w.createObject(avatarRotation::kAvatarName, &stand.transform());
  humanoid::Look look;
  look.jersey.texture = mesh::jerseyTeam(1);
  const humanoid::Body body = humanoid::build(w, model, look);
  page->MaterialRenderer = body.jersey;
  page->JerseyArray = humanoid::jerseys(false);
  stage.addComponent<avatarRotation>()->y_speed = 1.5f;

  auto& select = kit::button(w, *screen, "SelectBtn", "", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kGreen, "check");
  page->SelectBtn = &select;
  page->SelectedText = kit::onFace(kit::text(w, select, "Label", "Select", {0.5f, 0.5f}, {40, 0}, {400, 140}, 60), kit::kGreen);
  auto& buy = kit::button(w, *screen, "BuyBtn", "", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kGold, kit::kCashIcon);
  page->BuyBtn = &buy;
  page->PriceText = kit::onFace(kit::text(w, buy, "PriceText", "0", {0.5f, 0.5f}, {40, 0}, {400, 140}, 60), kit::kGold);
  kit::addAffordLook(buy, page->PriceText.get(), kit::kGold);
  page->WatchVideoBtn =
      &kit::button(w, *screen, "WatchVideoBtn", "UNLOCK", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kBlue, "icon_video");
  auto& tournament = kit::rect(w, *screen, "CompleteTournament", {0.5f, 0.0f}, {0, 340}, {800, 140});
  kit::image(tournament, "panel_dark");
  kit::text(w, tournament, "Text", "WIN TOURNAMENT GAMES TO UNLOCK", {0.5f, 0.5f}, {0, 0}, {780, 140}, 42);
  page->CompleteTournament = &tournament;
  // Hidden until the screen shows: each opening shows the previewed character's own control.
  for (auto* c : {&page->SelectBtn, &page->WatchVideoBtn, &page->BuyBtn, &page->CompleteTournament})
    if (*c) (*c)->setActive(false);
  // The bottom row, the free-cash video beside the way back, centred as one row.
  auto& freeCash = kit::button(w, *screen, "FreeCashBtn", "+50", {0.5f, 0.0f}, {0, 140}, {300, 150}, kit::kBlue,
                               "icon_video");
  auto* row = screen->addComponent<CentredRow>();
  row->members = {&freeCash, ref(w, "CharacterSelection/CloseBtn")};
  row->gap = 40;
}

}  // namespace screens

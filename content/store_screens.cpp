/*
 * Assembles the store's user interface in code: it adds scripts and extra widgets to screens the
 * game scene already has, and creates the prize, unlock, shop and tournament screens under the
 * canvas. buildStoreScreens at the end runs the builders in turn; each makes its widgets and hands
 * pointers to them to the script that drives the screen. Sibling order decides what covers what,
 * so several steps move widgets to the end once their background exists. Widget names are a
 * contract with the navigation table and with the bone names of the animation sets.
 */
#include "content/store_screens.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/humanoid.h"
#include "content/navigation.h"
#include "content/screen_kit.h"
#include "content/store_flow.h"
#include "engine/anim/animation_set.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/meshes.h"
#include "progress/chest_box_sctipt.h"
#include "progress/game_lost_script.h"
#include "progress/game_won_script.h"
#include "progress/penality_loose_script.h"
#include "progress/penality_won_script.h"
#include "progress/tournament_details.h"
#include "store/animate_ui.h"
#include "store/avatar_rotation.h"
#include "store/best_prize_script.h"
#include "store/char_unlock_tour.h"
#include "store/character_selection_page.h"
#include "store/chest_box_parent.h"
#include "store/chest_boxes_script.h"
#include "store/clothes_shop_menu.h"
#include "store/disk_rotation.h"
#include "store/hand_animation_script.h"
#include "store/help_text.h"
#include "store/random_emoji_script.h"
#include "store/roster.h"
#include "store/rotate_me.h"
#include "store/shop_menu.h"
#include "store/text_animation_script.h"

namespace {

namespace mesh = sky::meshes;
using glm::vec2;
using glm::vec3;

// Sets the number of trophy bones in trophyRock and of trophies in the tournament panel, so the
// two stay in step.
constexpr int kLeagues = 7;
// These words form object names (Tab_Shirt), preference keys (SelectedShirt) and bought keys. They
// must agree with the words in content/store_navigation.cpp, and a change would also lose sight of
// what players have already stored.
const char* const kClothesWords[ClothesShopMenu::kTabs] = {"Shirt", "Trouser", "Cap", "Gloves", "Shoes"};
// Sprite names use this lower-case form: tab 1, item 3 shows icon_trouser_3. The index is the tab
// number, as in the arrays beside it.
const char* const kClothesSprites[ClothesShopMenu::kTabs] = {"shirt", "trouser", "cap", "gloves", "shoes"};
const char* const kClothesTitles[ClothesShopMenu::kTabs] = {"SHIRTS", "TROUSERS", "CAPS", "GLOVES", "SHOES"};
// Full-screen panels hide what lies under them.
const glm::vec4 kOpaque{0.05f, 0.05f, 0.1f, 1.0f};

// Used for objects the scene is expected to have: a missing one is logged and comes back as null,
// and callers skip that part. Where absence is acceptable the code calls findControl directly,
// which keeps the log quiet.
sky::GameObject* child(sky::World& w, const std::string& path) {
  sky::GameObject* go = findControl(w, path);
  if (!go) sky::log::error(sky::str("store screens: the game scene has no \"", path, "\""));
  return go;
}

template <class T>
T* widget(sky::World& w, const std::string& path) {
  // Null has two causes here: the object is missing, which child has logged, or it lacks a T,
  // which is not logged. Callers have to test the result either way.
  sky::GameObject* go = child(w, path);
  return go ? go->getComponent<T>() : nullptr;
}

sky::Ref<sky::GameObject> ref(sky::World& w, const std::string& path) { return sky::Ref<sky::GameObject>(child(w, path)); }

// The store the scene is built over: owned items show as owned from the start.
int stored(sky::World& w, const std::string& key, int fallback = 0) {
  // Preferences belong to the engine, so a world that is not a sky::Engine gives a null cast and
  // the fallback. With the default of 0 that reads as nothing bought and item 0 equipped.
  auto* e = dynamic_cast<sky::Engine*>(&w);
  return e ? e->prefs().getInt(key, fallback) : fallback;
}

// Moves a widget to the end of its parent's children, so it draws over its siblings.
void drawLast(sky::GameObject& go) {
  // The parent is read before the detach, which clears it. Attaching again appends the object as
  // the last child, which is what changes the drawing order.
  sky::Transform* parent = go.transform().parent();
  go.transform().setParent(nullptr, false);
  go.transform().setParent(parent, false);
}

glm::quat zTurn(float degrees) { return sky::Transform::fromEuler({0.0f, 0.0f, degrees}); }

// --- animation sets of the screens (data)

// The chest lid wobbles, then the closed look makes way for the open one.
std::shared_ptr<const sky::AnimationSet> chestOpening() {
  // Both looks stay active and are swapped by position: -6000 parks one far off the screen. The
  // keys at 0.4 and 0.41 make the exchange a jump rather than a visible slide, after which the
  // open chest settles from 30 down to 0. The bones are found by name, so an animated object needs
  // children called Closed and Open, as buildPenaltyChest makes them. The set is built on first
  // use and shared by every chest.
  static const auto set = sky::AnimationSetBuilder()
                              .state("Open", 0.6f, sky::Loop::No)
                              .bone("Closed")
                              .rotationKey(0.0f, zTurn(0))
                              .rotationKey(0.1f, zTurn(8))
                              .rotationKey(0.2f, zTurn(-8))
                              .rotationKey(0.3f, zTurn(6))
                              .rotationKey(0.4f, zTurn(0))
                              .positionKey(0.0f, {0, 0, 0})
                              .positionKey(0.4f, {0, 0, 0})
                              .positionKey(0.41f, {0, -6000, 0})
                              .bone("Open")
                              .positionKey(0.0f, {0, -6000, 0})
                              .positionKey(0.4f, {0, -6000, 0})
                              .positionKey(0.41f, {0, 30, 0})
                              .positionKey(0.6f, {0, 0, 0})
                              .build();
  return set;
}

// Every trophy child rocks while the league's trophy is presented.
std::shared_ptr<const sky::AnimationSet> trophyRock() {
  // One bone per league, named like the Trophy_ children, lets a single state serve whichever
  // trophy is showing. The rotation is 0 at both 0.0 and 0.8, so the loop closes without a jerk.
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

// The unlock celebration: a ring of stars turns and bounces in.
std::shared_ptr<const sky::AnimationSet> celebrationSet() {
  // The last turn key is 359, only 179 degrees past the one before, so a blend that takes the
  // shorter way keeps turning forwards. The restart at 0 then moves the ring by a single degree.
  // The bounce is over by 0.6, and the ring only turns for the rest of the loop.
  static const auto set = sky::AnimationSetBuilder()
                              .state("Celebrate", 1.2f, sky::Loop::Yes)
                              .bone("Stars")
                              .rotationKey(0.0f, zTurn(0))
                              .rotationKey(0.6f, zTurn(180))
                              .rotationKey(1.2f, zTurn(359))
                              .positionKey(0.0f, {0, 0, 0})
                              .positionKey(0.3f, {0, 25, 0})
                              .positionKey(0.6f, {0, 0, 0})
                              .build();
  return set;
}

// The animator is left disabled, so nothing plays while the screens are being built. Enabling it
// starts the animation, and restartOnEnable makes each later enabling begin from the first key
// instead of where it stopped.
sky::Animator* addAnimator(sky::GameObject& go, std::shared_ptr<const sky::AnimationSet> set) {
  auto* a = go.addComponent<sky::Animator>(std::move(set));
  a->restartOnEnable = true;
  a->setEnabled(false);
  return a;
}

// --- the league panel

struct Panel {
  // One form for the parts of a league panel, so that panels laid out by the scene and panels made
  // here pass through the same helpers. Any part may be null when its object was not found, and
  // the helpers test for that.
  sky::Image* bar = nullptr;
  sky::Ref<sky::GameObject> stars[3];
  sky::Ref<sky::GameObject> trophies;
  sky::Text* name = nullptr;
};

// What the panel shows before anything is won: the bar's empty track and three empty star slots,
// drawn under the bar and the stars.
void panelBackground(sky::World& w, sky::GameObject& panel, const Panel& p) {
  // Copies the anchor, position and size of the part that will lie over it, so the track and the
  // star slots fit whatever layout the scene uses. A part without a UIRect gets a centred anchor
  // and a size of 100 by 100. The new widgets are added after the existing children and would
  // cover them, so panelOnTop has to follow.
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
  // Each call puts its object above those moved before it, so this sequence is the order from back
  // to front: bar, stars, glow, trophies. Changing it would let the glow cover the trophy. Panels
  // without a glow pass an empty reference.
  if (p.bar) drawLast(p.bar->gameObject());
  for (const auto& s : p.stars)
    if (s) drawLast(*s);
  if (glow) drawLast(*glow);
  if (p.trophies) drawLast(*p.trophies);
}


// The panel the game scene lays out on a match screen ("<screen>/LeaguePanel").
Panel scenePanel(sky::World& w, const std::string& screen) {
  // Only looks up what the scene holds, creating nothing. Stars are numbered from 1 in the names
  // and from 0 in the array, so stars[0] is GameWonUI/LeaguePanel/Star_1 for the won screen.
  const std::string p = screen + "/LeaguePanel/";
  Panel out;
  out.bar = widget<sky::Image>(w, p + "ScrollBar");
  for (int i = 0; i < 3; ++i) out.stars[i] = ref(w, sky::str(p, "Star_", i + 1));
  out.trophies = ref(w, p + "Trofy");
  out.name = widget<sky::Text>(w, p + "TournamentNameText");
  if (out.name) out.name->color = kit::kInk;
  // With a horizontal fill, fillAmount shortens the bar from one side instead of scaling the
  // picture.
  if (out.bar) out.bar->fillMethod = sky::FillMethod::Horizontal;
  return out;
}

template <class Screen>
void wirePanel(Screen& s, const Panel& p) {
  // A template, because the won and lost scripts share these field names but are passed as their
  // own types. A screen script that lacks one of the fields fails to compile.
  s.ScrollBar = p.bar;
  s.Star_1 = p.stars[0];
  s.Star_2 = p.stars[1];
  s.Star_3 = p.stars[2];
  s.Trofy = p.trophies;
  s.TournamentNameText = p.name;
}

// --- the match and penalty screens of the game scene

void wireMatchScreens(sky::World& w) {
  // Each screen is handled on its own, so one missing from the scene costs only its own wiring and
  // the rest are still set up.
  if (sky::GameObject* won = child(w, "GameWonUI")) {
    auto* s = won->addComponent<GameWonScript>();
    const Panel panel = scenePanel(w, "GameWonUI");
    wirePanel(*s, panel);
    // Looked up before the panel is reordered, since panelOnTop needs it to place the glow between
    // the stars and the trophy.
    s->trofyTint = ref(w, "GameWonUI/LeaguePanel/trofyTint");
    if (sky::GameObject* root = child(w, "GameWonUI/LeaguePanel")) panelBackground(w, *root, panel);
    panelOnTop(panel, s->trofyTint);
    s->NewTournamentUnlocked = ref(w, "GameWonUI/NewTournamentUnlocked");
    s->NextMatch = ref(w, "GameWonUI/NextMatch");
    // It leads to the chest boxes first; the next match comes after the rewards.
    if (auto* label = widget<sky::Text>(w, "GameWonUI/NextMatch/Label")) label->text = "CONTINUE";
    s->NewTrofy = ref(w, "GameWonUI/NewTournamentUnlocked/NewTrofy");
    s->AnnouncementText = widget<sky::Text>(w, "GameWonUI/NewTournamentUnlocked/Text");
    // The animator goes on the trophies' parent because the bones are named after its children.
    if (s->Trofy) s->TrofyAnimation = addAnimator(*s->Trofy, trophyRock());
    if (s->trofyTint) s->trofyTint->addComponent<rotateMe>()->rotateThis = {0.0f, 0.0f, 2.0f};
    // Child k of the announcement shows the trophy of league k, the league that has just opened.
    if (s->NewTrofy)
      for (int k = 1; k < s->NewTrofy->transform().childCount() && k <= kLeagues; ++k)
        if (auto* img = s->NewTrofy->transform().child(k)->gameObject().getComponent<sky::Image>())
          img->sprite = mesh::trophy(k - 1);
    // Placed inside the announcement, so it appears and goes with it. The navigation table binds
    // it by this path to OpenChestBoxes.
    if (s->NewTournamentUnlocked)
      kit::button(w, *s->NewTournamentUnlocked, "ContinueBtn", "CONTINUE", {0.5f, 0.0f}, {0, 110}, {560, 140},
                  kit::kGreen, "icon_next");
    if (sky::GameObject* title = child(w, "GameWonUI/Title")) title->addComponent<animateUI>()->ScaleThis = true;
    // The script sits on the outer object and the label is its child, created empty because the
    // wording is chosen from Texts.
    auto& pop = kit::rect(w, *won, "PopText", {0.5f, 0.5f}, {0, 0}, {800, 120});
    kit::text(w, pop, "Text", "", {0.5f, 0.5f}, {0, 0}, {800, 120}, 70, kit::kGold)->bold = true;
    auto* popText = pop.addComponent<TextAnimationScript>();
    popText->Duration = 1.5f;
    popText->ReplayOnShow = true;  // on every won match
    popText->Texts = {"GREAT WIN!", "BRILLIANT!", "WHAT A MATCH!", "UNSTOPPABLE!"};
  }
  if (sky::GameObject* lost = child(w, "GameLostUI")) {
    const Panel panel = scenePanel(w, "GameLostUI");
    wirePanel(*lost->addComponent<GameLostScript>(), panel);
    if (sky::GameObject* root = child(w, "GameLostUI/LeaguePanel")) panelBackground(w, *root, panel);
    // The lost screen has no tint object, hence the empty glow.
    panelOnTop(panel, {});
  }

  if (sky::GameObject* pw = child(w, "PenalityWonUI")) {
    auto* s = pw->addComponent<PenalityWonScript>();
    // The script gets a template name, not an object. buildStoreScreens registers
    // buildPenaltyChest under the same name, and the two must stay equal for the chest to be
    // found.
    s->ChestBoxPrefab = kPenaltyChestTemplate;
    s->TapBtn = ref(w, "PenalityWonUI/TapBtn");
    s->NextBtn = ref(w, "PenalityWonUI/NextBtn");
    // The chest copy takes the place of the button's own picture; the button stays as the tap area.
    if (sky::GameObject* pic = findControl(w, "PenalityWonUI/TapBtn/Chest")) pic->setActive(false);
    if (auto* face = s->TapBtn ? s->TapBtn->getComponent<sky::Image>() : nullptr) face->color.a = 0.0f;
    // The chest is 320 high around y 40, so its lower edge is at -120; the label's centre at -300
    // leaves it readable underneath.
    if (sky::GameObject* label = findControl(w, "PenalityWonUI/TapBtn/Label"))
      label->transform().setLocalPosition({0.0f, -300.0f, 0.0f});
  }
  if (sky::GameObject* pl = child(w, "PenalityLostUI")) pl->addComponent<PenalityLooseScript>();
}

// The factory behind the penalty chest template: each call builds a complete chest and returns its
// root, so nothing here may rely on there being only one.
sky::GameObject& buildPenaltyChest(sky::World& w) {
  auto& root = w.createObject(kPenaltyChestTemplate);
  auto* r = root.addComponent<sky::UIRect>();
  r->sizeDelta = {380, 320};
  root.transform().setLocalPosition({0, 40, 0});
  auto& closed = kit::rect(w, root, "Closed", {0.5f, 0.5f}, {0, 0}, {380, 320});
  kit::image(closed, "chest_closed");
  // Starts at -6000, the same value as the first key of chestOpening, so the open look is out of
  // sight even before the disabled animator has run.
  auto& open = kit::rect(w, root, "Open", {0.5f, 0.5f}, {0, -6000}, {380, 320});
  kit::image(open, "chest_open");
  auto& coins = kit::rect(w, root, "Coins", {0.5f, 0.5f}, {0, 240}, {300, 120});
  // The three coins stand at x -90, 0 and 90, exactly their own width apart.
  for (int i = 0; i < 3; ++i) kit::image(kit::rect(w, coins, sky::str("Coin_", i), {0.5f, 0.5f}, {-90.0f + 90 * i, 0}, {90, 90}), "coin");
  // The text is made from the script's prize constant, so changing the prize changes the label
  // too.
  kit::text(w, coins, "Amount", sky::str("+", PenalityWonScript::kPrize), {0.5f, 0.5f}, {0, 90}, {300, 80}, 64, kit::kGold)->bold = true;
  auto* parts = root.addComponent<ChestBoxSctipt>();
  // Closed and Open are direct children of the root, where the animator looks for its bones.
  parts->ChestAnim = addAnimator(root, chestOpening());
  parts->CoinsImage = &coins;
  return root;
}

// --- the chest boxes

void buildChestBoxes(sky::World& w) {
  sky::GameObject* screen = child(w, kChestScreen);
  if (!screen) return;
  // The scene's own backdrop is recoloured here because this screen is not created by kit::screen,
  // which takes the colour as an argument for the others.
  if (auto* backdrop = screen->getComponent<sky::Image>()) backdrop->color = kOpaque;
  auto& title = *kit::text(w, *screen, "Title", "PICK 3 CHESTS", {0.5f, 1.0f}, {0, -260}, {1000, 150}, 100, kit::kGold);
  title.bold = true;
  auto* slide = title.gameObject().addComponent<animateUI>();
  slide->PositionY = true;
  slide->MoveFromY = 2200;
  slide->time = 0.4f;
  auto& grid = kit::rect(w, *screen, "ChestBoxes", {0.5f, 0.5f}, {0, 120}, {960, 960});
  auto* boxes = grid.addComponent<ChestBoxesScript>();
  for (int i = 0; i < ChestBoxesScript::kBoxes; ++i) {
    // Column is i % 3 and row is i / 3, filled from the top left. Box 5 is column 2, row 1, so it
    // lies at x 310, y 0. Boxes are 280 wide on a pitch of 310, which leaves a gap of 30.
    const float x = -310.0f + 310.0f * static_cast<float>(i % 3), y = 310.0f - 310.0f * static_cast<float>(i / 3);
    auto& box = kit::rect(w, grid, sky::str("Box_", i), {0.5f, 0.5f}, {x, y}, {280, 280});
    // The box's own image is the raycast target, which gives the Button on the same object an area
    // to be pressed.
    kit::image(box, "panel", kit::kWhite, /*raycast=*/true);
    box.addComponent<sky::Button>();
    kit::image(kit::rect(w, box, "Closed", {0.5f, 0.5f}, {0, 0}, {240, 210}), "chest_closed");
    // Everything seen after opening hangs under this one object, so a single switch reveals the
    // chest and its amount together.
    auto& opened = kit::rect(w, box, "Opened", {0.5f, 0.5f}, {0, 0}, {280, 280});
    kit::image(kit::rect(w, opened, "Chest", {0.5f, 0.5f}, {0, 20}, {240, 210}), "chest_open");
    // The amount sits on a dark badge, so it still reads once the locked grid is greyed.
    auto& badge = kit::rect(w, opened, "Badge", {0.5f, 0.0f}, {0, 44}, {200, 76});
    kit::image(badge, "panel_dark");
    auto* amount = kit::text(w, badge, "Amount", "0", {0.5f, 0.5f}, {0, 0}, {200, 76}, 60, kit::kGold);
    amount->bold = true;
    // Bonus_Text and Box_Parent are filled in the same pass, so index i means the same box in
    // both. It is also the argument the navigation table sends for Box_i, so the creation order
    // must not change.
    boxes->Bonus_Text.push_back(amount);
    opened.setActive(false);
    boxes->Box_Parent.emplace_back(&box);
  }
  boxes->get3xBtn = &kit::button(w, *screen, "get3xBtn", "3 MORE", {0.5f, 0.0f}, {-250, 300}, {440, 150}, kit::kBlue,
                                 "icon_video");
  boxes->NoThanksBtn =
      &kit::button(w, *screen, "NoThanksBtn", "NO THANKS", {0.5f, 0.0f}, {250, 300}, {440, 150}, kit::kGrey);
  auto* parent = screen->addComponent<chestBoxParent>();
  parent->chestBoxes = &grid;
}

// --- the prize cards and the unlock panel

void buildPrizeCards(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kPrizeCardsScreen, false, kOpaque);
  kit::text(w, s, "Title", "BEST PRIZE", {0.5f, 1.0f}, {0, -260}, {1000, 150}, 100, kit::kGold)->bold = true;
  auto* p = s.addComponent<bestPrizeScript>();
  // The script has separately numbered fields, and these arrays of pointers let one loop fill
  // them. For n = 2 the slot is Card_3 at x 330, and its parts go to card3, CardOpen3, open3 and
  // video3.
  sky::Ref<sky::GameObject>* open[] = {&p->open1, &p->open2, &p->open3};
  sky::Ref<sky::GameObject>* video[] = {&p->video1, &p->video2, &p->video3};
  sky::Ref<sky::GameObject>* down[] = {&p->card1, &p->card2, &p->card3};
  sky::Ref<sky::GameObject>* up[] = {&p->CardOpen1, &p->CardOpen2, &p->CardOpen3};
  for (int n = 0; n < 3; ++n) {
    auto& slot = kit::rect(w, s, sky::str("Card_", n + 1), {0.5f, 0.5f}, {-330.0f + 330.0f * n, 150}, {300, 440});
    auto& back = kit::rect(w, slot, "FaceDown", {0.5f, 0.5f}, {0, 0}, {300, 440});
    kit::image(back, "card_back");
    *down[n] = &back;
    auto& face = kit::rect(w, slot, "FaceUp", {0.5f, 0.5f}, {0, 0}, {300, 440});
    kit::image(face, "card");
    kit::image(kit::rect(w, face, "Coin", {0.5f, 0.5f}, {0, 60}, {120, 120}), "coin");
    p->Bonus_Text.push_back(kit::text(w, face, "Amount", "0", {0.5f, 0.5f}, {0, -80}, {280, 100}, 80, kit::kGold));
    // Both faces have the same place and size, so the front stays off until the card is turned.
    face.setActive(false);
    *up[n] = &face;
    *open[n] = &kit::button(w, s, sky::str("open", n + 1), "FREE", {0.5f, 0.5f}, {-330.0f + 330.0f * n, -170},
                            {280, 130}, kit::kGreen);
    // The video button lies exactly over the free one and starts hidden. The two must not be shown
    // together, as the later one would cover the other.
    auto& v = kit::button(w, s, sky::str("video", n + 1), "", {0.5f, 0.5f}, {-330.0f + 330.0f * n, -170}, {280, 130},
                          kit::kBlue, "icon_video");
    v.setActive(false);
    *video[n] = &v;
  }
  kit::button(w, s, "ContinueBtn", "CONTINUE", {0.5f, 0.0f}, {0, 250}, {560, 150}, kit::kGrey, "icon_next");
}

void buildUnlockPanel(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kUnlockScreen, false, kOpaque);
  kit::text(w, s, "Title", "TOURNAMENT REWARD", {0.5f, 1.0f}, {0, -260}, {1000, 150}, 90, kit::kGold)->bold = true;
  kit::text(w, s, "Hint", "WIN MATCHES TO UNLOCK THIS CHARACTER", {0.5f, 1.0f}, {0, -380}, {1000, 80}, 40);
  // Stars and Portrait are siblings here because only Stars is a bone of celebrationSet: the ring
  // turns and bounces while the portrait in its middle stays still.
  auto& celebration = kit::rect(w, s, "Celebration", {0.5f, 0.5f}, {0, 260}, {500, 500});
  auto& stars = kit::rect(w, celebration, "Stars", {0.5f, 0.5f}, {0, 0}, {500, 500});
  for (int i = 0; i < 8; ++i) {
    // Eight stars at steps of 45 degrees on a circle of radius 220. Star 2 is at 90 degrees, which
    // puts it at (0, 220), straight above the centre.
    const float a = glm::radians(45.0f * static_cast<float>(i));
    kit::image(kit::rect(w, stars, sky::str("Star_", i), {0.5f, 0.5f}, {220 * std::cos(a), 220 * std::sin(a)}, {70, 70}),
               "star", kit::kGold);
  }
  auto* portrait = kit::image(kit::rect(w, celebration, "Portrait", {0.5f, 0.5f}, {0, 0}, {300, 300}), "question");
  auto& bar = kit::rect(w, s, "Bar", {0.5f, 0.5f}, {0, -80}, {800, 70});
  kit::image(bar, "panel_dark");
  // The fill is 780 by 54 inside a bar of 800 by 70, so a dark rim of 10 at the sides and 8 above
  // and below remains visible when it is full.
  auto* fill = kit::image(kit::rect(w, bar, "Fill", {0.5f, 0.5f}, {0, 0}, {780, 54}), "white", kit::kGold);
  fill->fillMethod = sky::FillMethod::Horizontal;
  // An empty bar matches the 0 % label created below, so the panel is consistent before the script
  // first writes to it.
  fill->fillAmount = 0;
  auto* tour = s.addComponent<CharUnlockTour>();
  tour->barFill = fill;
  tour->barPercent = kit::text(w, s, "Percent", "0 %", {0.5f, 0.5f}, {0, -180}, {400, 90}, 64);
  // ClaimBtn and NextBtn take the same place, so only one of them can usefully be visible. The
  // script receives both in order to switch between them.
  tour->ClaimBtn = &kit::button(w, s, "ClaimBtn", "CLAIM", {0.5f, 0.0f}, {0, 480}, {560, 150}, kit::kGold, "icon_gift");
  tour->NextBtn = &kit::button(w, s, "NextBtn", "NEXT MATCH", {0.5f, 0.0f}, {0, 480}, {560, 150}, kit::kGreen, "icon_next");
  kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.0f}, {0, 290}, {560, 140}, kit::kGrey, "icon_home");
  // Goes on the celebration object, the parent of the Stars bone, and waits disabled like the
  // other animators.
  tour->CharUnlockAnim = addAnimator(celebration, celebrationSet());
  tour->Portrait = portrait;
}

// --- the roster

void buildRoster(sky::World& w) {
  sky::GameObject* screen = child(w, "CharacterSelection");
  if (!screen) return;
  // A clear middle band shows the 3D preview; the list and the details sit on panels above and below.
  if (auto* backdrop = screen->getComponent<sky::Image>()) backdrop->color = {0.0f, 0.0f, 0.0f, 0.0f};
  // A copy of the child list, taken before the two panels are added. It holds only the scene's own
  // widgets, and it stays steady while drawLast changes the real list.
  const std::vector<sky::Transform*> laidOut = screen->transform().children();
  // The panel is 930 high with its centre 465 below the top edge, so it covers exactly the top 930
  // units. The lower one, 460 high and 230 up, covers the bottom 460. What remains between them is
  // the window for the preview.
  auto& top = kit::rect(w, *screen, "ListPanel", {0.5f, 1.0f}, {0, -465}, {1080, 930});
  kit::image(top, "white", {0.05f, 0.05f, 0.1f, 0.95f}, /*raycast=*/true);
  auto& bottom = kit::rect(w, *screen, "DetailPanel", {0.5f, 0.0f}, {0, 230}, {1080, 460});
  kit::image(bottom, "white", {0.05f, 0.05f, 0.1f, 0.95f}, /*raycast=*/true);
  // Moving the widgets one after another in their old order puts them above the new panels and
  // keeps their order among themselves.
  for (sky::Transform* t : laidOut) drawLast(t->gameObject());

  auto* page = screen->addComponent<CharacterSelectionPage>();
  auto& list = kit::rect(w, *screen, "AllCharactersList", {0.5f, 1.0f}, {0, -580}, {860, 720});
  for (int k = 0; k < roster::kCharacters; ++k) {
    // Six entries to a row on a pitch of 140. Character 13 is column 1, row 2, so it lies at x
    // -210, y 0.
    const float x = -350.0f + 140.0f * static_cast<float>(k % 6), y = 280.0f - 140.0f * static_cast<float>(k / 6);
    auto& entry = kit::rect(w, list, sky::str("Character_", k), {0.5f, 0.5f}, {x, y}, {130, 130});
    kit::image(entry, "panel", kit::kWhite, /*raycast=*/true);
    entry.addComponent<sky::Button>();
    kit::image(kit::rect(w, entry, "Portrait", {0.5f, 0.5f}, {0, 0}, {118, 118}), mesh::portrait(k));
    // Added after the portrait so that it lies over it: a black sheet at 55 percent dims the
    // picture, and the icon, its child, is hidden along with it.
    auto& lock = kit::rect(w, entry, "Lock", {0.5f, 0.5f}, {0, 0}, {130, 130});
    kit::image(lock, "white", {0.0f, 0.0f, 0.0f, 0.55f});
    kit::image(kit::rect(w, lock, "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60}), "lock");
  }
  page->AllCharactersList = &list;

  // An object without a picture that fills the screen; it carries the script that turns the
  // avatar, apart from the model itself.
  auto& stage = kit::fill(w, *screen, "AllCharactersOnStage");
  page->AllCharactersOnStage = &stage;
  // The stand is a child of the screen, so closing the roster disables it too and its onDisable
  // gives the hidden team-mates back. Placed elsewhere, it would go on following the camera with
  // the roster closed.
  auto& stand = w.createObject("PreviewStand", &screen->transform());
  stand.addComponent<PreviewStand>();
  // Scales the stand, not the model, so the whole figure below it is drawn at half size.
  stand.transform().setLocalScale(glm::vec3(0.5f));
  // The name comes from avatarRotation's own constant. Keep using it here, so that the script and
  // the model agree on one name.
  auto& model = w.createObject(avatarRotation::kAvatarName, &stand.transform());
  humanoid::Look look;
  look.jersey.texture = mesh::jerseyTeam(1);
  const humanoid::Body body = humanoid::build(w, model, look);
  // The page gets the jersey's renderer and the list of jerseys, which is what it needs to dress
  // the preview; team jersey 1 is just the starting look.
  page->MaterialRenderer = body.jersey;
  page->JerseyArray = humanoid::jerseys(false);
  stage.addComponent<avatarRotation>()->y_speed = 1.5f;

  // The select, buy and video buttons and the tournament notice all lie at {0, 340}. They are
  // alternatives for the chosen character, and two shown at once would overlap.
  auto& select = kit::button(w, *screen, "SelectBtn", "", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kGreen, "check");
  page->SelectBtn = &select;
  page->SelectedText = kit::text(w, select, "Label", "Select", {0.5f, 0.5f}, {40, 0}, {400, 140}, 60);
  auto& buy = kit::button(w, *screen, "BuyBtn", "", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kGold, "cash");
  page->BuyBtn = &buy;
  page->PriceText = kit::text(w, buy, "PriceText", "0", {0.5f, 0.5f}, {40, 0}, {400, 140}, 60);
  page->WatchVideoBtn =
      &kit::button(w, *screen, "WatchVideoBtn", "UNLOCK", {0.5f, 0.0f}, {0, 340}, {560, 140}, kit::kBlue, "icon_video");
  auto& tournament = kit::rect(w, *screen, "CompleteTournament", {0.5f, 0.0f}, {0, 340}, {800, 140});
  kit::image(tournament, "panel_dark");
  kit::text(w, tournament, "Text", "WIN TOURNAMENT GAMES TO UNLOCK", {0.5f, 0.5f}, {0, 0}, {780, 140}, 42);
  page->CompleteTournament = &tournament;
  // No detail control until an entry is tapped: the first opening shows the preview only.
  for (auto* c : {&page->SelectBtn, &page->WatchVideoBtn, &page->BuyBtn, &page->CompleteTournament})
    if (*c) (*c)->setActive(false);
  kit::button(w, *screen, "FreeCashBtn", "+50", {0.0f, 0.0f}, {145, 140}, {250, 130}, kit::kBlue, "icon_video");
}

// --- the shops

void buildClothesShop(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kClothesShopScreen, false, kOpaque);
  kit::text(w, s, "Title", "CLOTHES", {0.5f, 1.0f}, {0, -150}, {900, 150}, 100, kit::kGold)->bold = true;
  auto* shop = s.addComponent<ClothesShopMenu>();
  shop->TabSelected = "tab_selected";
  shop->UnSelected = "tab_unselected";
  shop->Amount = kit::text(w, s, "Amount", "0$", {1.0f, 1.0f}, {-220, -80}, {400, 90}, 54, kit::kGold);
  auto& tabBar = kit::rect(w, s, "TabBar", {0.5f, 1.0f}, {0, -320}, {1060, 130});
  // The order has to follow kClothesWords, because index t picks the image list, the words, the
  // sprites and the titles alike.
  std::vector<sky::Image*>* images[] = {&shop->ShirtsImages, &shop->TrouserImages, &shop->CapImages,
                                        &shop->GlovesImages, &shop->ShoesImages};
  for (int t = 0; t < ClothesShopMenu::kTabs; ++t) {
    // Five tabs on a pitch of 212 run from x -424 to 424, which centres the row on the bar.
    auto& tab = kit::rect(w, tabBar, sky::str("TabBtn_", t), {0.5f, 0.5f}, {-424.0f + 212.0f * t, 0}, {200, 120});
    // Tab 0 is drawn as selected, to agree with the panels below, where only panel 0 starts
    // active.
    shop->TabBtn.push_back(kit::image(tab, t == 0 ? "tab_selected" : "tab_unselected", kit::kWhite, true));
    tab.addComponent<sky::Button>();
    kit::text(w, tab, "Label", kClothesTitles[t], {0.5f, 0.5f}, {0, 0}, {200, 120}, 34, kit::kInk)->bold = true;

    const std::string word = kClothesWords[t];
    auto& panel = kit::rect(w, s, sky::str("Tab_", word), {0.5f, 0.5f}, {0, 80}, {1000, 1000});
    // Reads a key such as SelectedShirt. If nothing is stored the result is 0, so the ring starts
    // on the first item.
    const int equipped = stored(w, "Selected" + word);
    auto& marker = kit::rect(w, panel, "Selection", {0.5f, 0.5f}, {0, 0}, {300, 300});
    kit::image(marker, "ring", kit::kGold);
    for (int i = 0; i < kClothesItems; ++i) {
      // Three items to a row: item 4 is column 1, row 1, which gives (0, -170).
      const vec2 at{-320.0f + 320.0f * static_cast<float>(i % 3), 170.0f - 340.0f * static_cast<float>(i / 3)};
      auto& item = kit::rect(w, panel, sky::str("Item_", i), {0.5f, 0.5f}, at, {280, 280});
      images[t]->push_back(kit::image(item, sky::str("icon_", kClothesSprites[t], "_", i), kit::kWhite, true));
      item.addComponent<sky::Button>();
      // Child 0 shows once the item is owned, child 1 while it is not.
      const bool owned = stored(w, ClothesShopMenu::BoughtKey(i, word)) != 0;
      // The item's picture is a component of the item itself, so this is child 0 and Price becomes
      // child 1. A child created ahead of them would shift both indices.
      auto& ownedLook = kit::rect(w, item, "Owned", {1.0f, 0.0f}, {-40, 40}, {70, 70});
      kit::image(ownedLook, "check", kit::kGreen);
      ownedLook.setActive(owned);
      auto& price = kit::rect(w, item, "Price", {0.5f, 0.0f}, {0, 30}, {200, 60});
      kit::image(price, "panel_dark");
      kit::text(w, price, "Text", sky::str(ClothesShopMenu::kPrice, "$"), {0.5f, 0.5f}, {0, 0}, {200, 60}, 40, kit::kGold);
      // Always the opposite of the owned mark, so an item starts with either its check or its
      // price.
      price.setActive(!owned);
      // Ring and item share the panel as parent, so the local position can be copied as it is.
      if (i == equipped) marker.transform().setLocalPosition(item.transform().localPosition());
    }
    // The ring had to exist before the loop in order to be placed, which left it beneath the
    // items; this brings it over them.
    drawLast(marker);
    // Panels and rings are stored once per pass, so entry t of each belongs to tab t.
    shop->Tabs.emplace_back(&panel);
    shop->SelectionImg.emplace_back(&marker);
    panel.setActive(t == 0);
  }
  kit::button(w, s, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");
}

void buildDiscShop(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kDiscShopScreen, false, kOpaque);
  kit::text(w, s, "Title", "DISCS", {0.5f, 1.0f}, {0, -150}, {900, 150}, 100, kit::kGold)->bold = true;
  auto* shop = s.addComponent<ShopMenu>();
  shop->PlaceHolder = "placeholder";
  auto& showcase = kit::rect(w, s, "Showcase", {0.5f, 1.0f}, {0, -420}, {300, 300});
  const int equipped = stored(w, "SelectedDisc");
  // The stored number may lie outside the skins this shop has, for instance if it is negative, so
  // it is checked before use as an index; icon 0 stands in.
  kit::image(showcase, mesh::discIcon(equipped >= 0 && equipped < kShopDiscSkins ? equipped : 0));
  auto& grid = kit::rect(w, s, "Skins", {0.5f, 0.5f}, {0, -180}, {1000, 900});
  auto& marker = kit::rect(w, grid, "Selection", {0.5f, 0.5f}, {0, 0}, {250, 250});
  shop->Selection = kit::image(marker, "ring", kit::kGold);
  for (int i = 0; i < kShopDiscSkins; ++i) {
    // Four skins to a row: skin 5 is column 1, row 1, which gives (-120, 0).
    const vec2 at{-360.0f + 240.0f * static_cast<float>(i % 4), 260.0f - 260.0f * static_cast<float>(i / 4)};
    auto& b = kit::rect(w, grid, sky::str("Skin_", i), {0.5f, 0.5f}, at, {220, 220});
    // Every button starts with the placeholder picture. The real icon goes into Icons below at the
    // same index, for the script to put in its place.
    shop->ButtonImages.push_back(kit::image(b, "placeholder", kit::kWhite, true));
    b.addComponent<sky::Button>();
    auto& q = kit::rect(w, b, "QuestionMark", {0.5f, 0.5f}, {0, 0}, {120, 120});
    shop->QuestionMarks.push_back(kit::image(q, "question"));
    // The price hangs under the question mark, so hiding the mark hides the price with it.
    auto& price = kit::rect(w, q, "Price", {0.5f, 0.5f}, {0, -80}, {180, 50});
    kit::text(w, price, "Text", sky::str(ShopMenu::kPrice, "$"), {0.5f, 0.5f}, {0, 0}, {180, 50}, 36, kit::kGold);
    shop->Icons.push_back(mesh::discIcon(i));
  }
  // As in the clothes shop, the ring was created before the buttons and has to be lifted above
  // them.
  drawLast(marker);
  showcase.addComponent<diskRotation>()->disk = &showcase;
  kit::button(w, s, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");
}

// --- the tournament details

void buildTournamentDetails(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kTournamentScreen, false);
  auto& panel = kit::rect(w, s, "LeaguePanel", {0.5f, 0.5f}, {0, 100}, {900, 700});
  kit::image(panel, "panel", kit::kWhite, true);
  kit::text(w, panel, "Title", "TOURNAMENT", {0.5f, 1.0f}, {0, -70}, {800, 100}, 70, kit::kGold)->bold = true;
  auto* d = s.addComponent<TournamentDetails>();
  d->TournamentNameText = kit::text(w, panel, "TournamentNameText", "", {0.5f, 1.0f}, {0, -170}, {800, 80}, 56, kit::kInk);
  auto& bar = kit::rect(w, panel, "ScrollBar", {0.5f, 0.5f}, {0, 20}, {760, 50});
  d->ScrollBar = kit::image(bar, "gradient", kit::kGreen);
  d->ScrollBar->fillMethod = sky::FillMethod::Horizontal;
  // Lets the loop fill the three separate star fields; stars[0] is Star_1.
  sky::Ref<sky::GameObject>* stars[] = {&d->Star_1, &d->Star_2, &d->Star_3};
  for (int i = 0; i < 3; ++i) {
    auto& star = kit::rect(w, panel, sky::str("Star_", i + 1), {0.5f, 0.5f}, {-190.0f + 190 * i, -110}, {120, 120});
    kit::image(star, "star", kit::kGold);
    // Hidden from the start, which leaves the empty slots that panelBackground draws in the same
    // places visible.
    star.setActive(false);
    *stars[i] = &star;
  }
  auto& trophies = kit::rect(w, panel, "Trofy", {0.5f, 0.5f}, {330, -110}, {140, 140});
  // All trophies lie on the same spot with only the first active, so showing another league means
  // switching one off and another on.
  for (int l = 0; l < kLeagues; ++l) {
    auto& t = kit::rect(w, trophies, sky::str("Trophy_", l), {0.5f, 0.5f}, {0, 0}, {140, 140});
    kit::image(t, mesh::trophy(l));
    t.setActive(l == 0);
  }
  d->Trofy = &trophies;
  // Gathers the finished widgets into the form the shared helpers take. This has to wait until all
  // the fields are set, since panelBackground reads positions and sizes from them and skips empty
  // ones.
  Panel drawn;
  drawn.bar = d->ScrollBar;
  drawn.stars[0] = d->Star_1;
  drawn.stars[1] = d->Star_2;
  drawn.stars[2] = d->Star_3;
  drawn.trophies = d->Trofy;
  panelBackground(w, panel, drawn);
  // Needed here too: the track and the slots were just added on top of the bar and the stars.
  panelOnTop(drawn, {});
  kit::button(w, s, "CloseBtn", "CLOSE", {0.5f, 0.5f}, {0, -400}, {500, 140}, kit::kGrey, "icon_close");
}

// --- the menu's ways into the store, and the hints of the match

void addMenuButtons(sky::World& w) {
  // Without the menu there is nothing to attach to, and child has already logged it. The button
  // names are the ones the navigation table binds to the Open operation.
  sky::GameObject* menu = child(w, "MainMenuUI");
  if (!menu) return;
  kit::button(w, *menu, "ClothesBtn", "", {0.5f, 0.0f}, {-200, 150}, {180, 180}, kit::kBlue, "icon_shirt");
  kit::button(w, *menu, "DiscShopBtn", "", {0.5f, 0.0f}, {0, 150}, {180, 180}, kit::kBlue, "icon_shop");
  kit::button(w, *menu, "LeagueBtn", "", {0.5f, 0.0f}, {200, 150}, {180, 180}, kit::kGold, "trophy_3");
  // A menu without a play button is accepted, so this uses the lookup that does not log.
  if (sky::GameObject* play = findControl(w, "MainMenuUI/PlayBtn")) {
    auto* pulse = play->addComponent<animateUI>();
    pulse->loop = true;
    pulse->time = 0.6f;
  }
}

void addMatchHints(sky::World& w) {
  if (sky::GameObject* help = child(w, "GameUI/HelpNew")) {
    auto* hint = help->addComponent<HelpText>();
    // The first hint is the text the scene already has; the second is created below and starts
    // hidden, so that the two do not overlap at first.
    hint->HelpTxt1 = ref(w, "GameUI/HelpNew/Text");
    auto& second = kit::rect(w, *help, "Text2", {0.5f, 0.5f}, {0, 0}, {900, 120});
    kit::text(w, second, "Text", "LET GO TO THROW", {0.5f, 0.5f}, {0, 0}, {900, 120}, 40, kit::kGold);
    second.setActive(false);
    hint->HelpTxt2 = &second;
    auto& hand = kit::rect(w, *help, "HandSymbol", {0.5f, 0.5f}, {0, 0}, {110, 110});
    kit::image(hand, "icon_play", {1, 1, 1, 0.9f});
    hint->HandSymbol = &hand;
  }
  if (sky::GameObject* awesome = child(w, "GameUI/AwesomeTextAnim")) {
    auto* pop = awesome->addComponent<TextAnimationScript>();
    pop->Duration = 1.2f;
    pop->Texts = {"AWESOME!", "NICE CATCH!", "WOW!", "SUPER!"};
  }
  if (sky::GameObject* banner = child(w, "BonusLevelImg")) {
    auto& hand = kit::rect(w, *banner, "SwipeHand", {0.5f, 0.0f}, {-110, -90}, {100, 100});
    kit::image(hand, "icon_play");
    // The script moves the object it sits on, so the hand needs no further wiring than its
    // duration.
    hand.addComponent<HandAnimationScript>()->Duration = 0.8f;
  }
  if (sky::GameObject* won = child(w, "WonUI")) {
    auto& pic = kit::rect(w, *won, "RewardPicture", {0.5f, 0.5f}, {0, 420}, {140, 140});
    kit::image(pic, "star");
    pic.addComponent<RandomEmojiScript>()->Sprites = {"star", "coin", "check", "icon_gift", "trophy_3"};
  }
}

}  // namespace

// The template is registered first, and no chest is built until one is asked for by name. The
// StoreFlow object must carry exactly this name, because navigation rows address it. Screens made
// here are added to the canvas in call order, later ones over earlier ones. The closing loop comes
// last for that reason, and within it SettingsPopup is moved after CharacterSelection, so the
// settings end up over the roster.
void buildStoreScreens(sky::World& w, sky::GameObject& canvas) {
  w.registerTemplate(kPenaltyChestTemplate, buildPenaltyChest);
  w.createObject(kStoreFlowObject).addComponent<StoreFlow>();
  wireMatchScreens(w);
  buildChestBoxes(w);
  buildPrizeCards(w, canvas);
  buildUnlockPanel(w, canvas);
  buildClothesShop(w, canvas);
  buildDiscShop(w, canvas);
  buildTournamentDetails(w, canvas);
  buildRoster(w);
  addMenuButtons(w);
  addMatchHints(w);
  // The roster and the settings draw over every other screen.
  for (const char* top : {"CharacterSelection", "SettingsPopup"})
    if (sky::GameObject* go = findControl(w, top)) drawLast(*go);
}

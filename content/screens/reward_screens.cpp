#include "content/screens/screens.h"

#include "content/reward_pop.h"
#include "content/screen_kit.h"
#include "content/show_with.h"
#include "content/screens/screen_parts.h"
#include <cmath>

#include "engine/anim/animation_set.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "store/animate_ui.h"
#include "store/best_prize_script.h"
#include "store/char_unlock_tour.h"
#include "store/chest_box_parent.h"
#include "store/chest_boxes_script.h"

namespace screens {

namespace {

// The unlock celebration: a ring of stars turns and bounces in.
std::shared_ptr<const sky::AnimationSet> celebrationSet() {
  // Built on the first call and shared afterwards. The last turn key is 359 because 360 degrees is
  // the same orientation as 0; the loop closes with a step of one degree. The height keys end at
  // 0.6 s, so the hop fills the first half of the turn. The bone name must match the "Stars" child
  // that buildUnlockPanel creates under the animated object.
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

}  // namespace

void buildChestBoxes(sky::World& w) {
  sky::GameObject* screen = child(w, kChestScreen);
  if (!screen) return;
  if (auto* backdrop = screen->getComponent<sky::Image>()) backdrop->color = kOpaque;
  cashWallet(w, *screen);
  auto& title = *kit::title(w, *screen, "Title", "PICK 3 CHESTS", {0.5f, 1.0f}, {0, -260}, {1000, 150}, 100);
  auto* slide = title.gameObject().addComponent<animateUI>();
  slide->PositionY = true;
  slide->MoveFromY = 2200;
  slide->time = 0.4f;
  // What an opened box shows lives outside its button, in a gold frame under the grid and a face
  // over it: the grid is greyed once the picks are used up, and the chests the player opened (with
  // what they held) must stay bright, never alike with the closed ones.
  auto& frames = kit::rect(w, *screen, "OpenedFrames", {0.5f, 0.5f}, {0, 120}, {960, 960});
  auto& grid = kit::rect(w, *screen, "ChestBoxes", {0.5f, 0.5f}, {0, 120}, {960, 960});
  auto& faces = kit::rect(w, *screen, "OpenedFaces", {0.5f, 0.5f}, {0, 120}, {960, 960});
  auto* boxes = grid.addComponent<ChestBoxesScript>();
  auto* pop = screen->addComponent<RewardPop>();
  for (int i = 0; i < ChestBoxesScript::kBoxes; ++i) {
    const float x = -310.0f + 310.0f * static_cast<float>(i % 3), y = 310.0f - 310.0f * static_cast<float>(i / 3);
    auto& frame = kit::rect(w, frames, sky::str("Frame_", i), {0.5f, 0.5f}, {x, y}, {304, 304});
    kit::image(frame, "button", kit::kGold);
    frame.setActive(false);
    auto& box = kit::rect(w, grid, sky::str("Box_", i), {0.5f, 0.5f}, {x, y}, {280, 280});
    kit::image(box, "panel", kit::kWhite, /*raycast=*/true);
    box.addComponent<sky::Button>();
    kit::image(kit::rect(w, box, "Closed", {0.5f, 0.5f}, {0, 0}, {240, 210}), "chest_closed");
    // The box's own "opened" state; what it looks like is the face.
    auto& opened = kit::rect(w, box, "Opened", {0.5f, 0.5f}, {0, 0}, {280, 280});
    opened.setActive(false);
    // An opened box glows gold, with the open chest and what it held on a dark badge.
    auto& face = kit::rect(w, faces, sky::str("Face_", i), {0.5f, 0.5f}, {x, y}, {280, 280});
    kit::image(kit::rect(w, face, "Glow", {0.5f, 0.5f}, {0, 0}, {280, 280}), "panel", kit::kGold);
    kit::image(kit::rect(w, face, "Chest", {0.5f, 0.5f}, {0, 40}, {210, 180}), "chest_open");
    auto& badge = kit::rect(w, face, "Badge", {0.5f, 0.0f}, {0, 44}, {230, 76});
    kit::image(badge, "panel_dark");
    boxes->Bonus_Text.push_back(kit::amount(w, badge, "0", kit::kCashIcon, {230, 76}, 56));
    face.setActive(false);
    for (sky::GameObject* follower : {&frame, &face}) {
      auto* shown = screen->addComponent<ShowWith>();
      shown->leaders = {&opened};
      shown->follower = follower;
    }
    pop->watched.push_back({&opened, true, &face});
    boxes->Box_Parent.emplace_back(&box);
  }
  boxes->get3xBtn = &kit::button(w, *screen, "get3xBtn", "3 MORE", {0.5f, 0.0f}, {-250, 300}, {440, 150}, kit::kBlue,
                                 "icon_video");
  boxes->NoThanksBtn =
      &kit::button(w, *screen, "NoThanksBtn", "NO THANKS", {0.5f, 0.0f}, {250, 300}, {440, 150}, kit::kGrey);
  pop->clip = "reward_coins";
  auto* parent = screen->addComponent<chestBoxParent>();
  parent->chestBoxes = &grid;
}

void buildPrizeCards(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kPrizeCardsScreen, false, kOpaque);
  kit::title(w, s, "Title", "BEST PRIZE", {0.5f, 1.0f}, {0, -260}, {1000, 150}, 100);
  cashWallet(w, s);
  auto& freePick = kit::rect(w, s, "FreePick", {0.5f, 1.0f}, {0, -380}, {900, 70});
  kit::text(w, freePick, "Text", "ONE CARD IS FREE", {0.5f, 0.5f}, {0, 0}, {900, 70}, 48)->bold = true;
  auto* p = s.addComponent<bestPrizeScript>();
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
    sky::Text* amount = kit::text(w, face, "Amount", "0", {0.5f, 0.5f}, {0, -80}, {280, 100}, 80, kit::kDeepGold);
    amount->bold = true;
    p->Bonus_Text.push_back(amount);
    face.setActive(false);
    *up[n] = &face;
    // Any card may be the free one, only one is: the picks read PICK under the line that says so.
    *open[n] = &kit::button(w, s, sky::str("open", n + 1), "PICK", {0.5f, 0.5f}, {-330.0f + 330.0f * n, -170},
                            {300, 130}, kit::kGreen);
    auto& v = kit::button(w, s, sky::str("video", n + 1), "OPEN", {0.5f, 0.5f}, {-330.0f + 330.0f * n, -170}, {300, 130},
                          kit::kBlue, "icon_video");
    v.setActive(false);
    *video[n] = &v;
  }
  kit::button(w, s, "ContinueBtn", "CONTINUE", {0.5f, 0.0f}, {0, 250}, {560, 150}, kit::kGrey, "icon_next");
  // The line about the free card goes with the free picks.
  auto* freeShown = s.addComponent<ShowWith>();
  freeShown->leaders = {p->open1, p->open2, p->open3};
  freeShown->follower = &freePick;
  auto* pop = s.addComponent<RewardPop>();
  for (auto* face : up) pop->watched.push_back({*face, true, {}});
  pop->clip = "reward_coins";
}

void buildUnlockPanel(sky::World& w, sky::GameObject& canvas) {
  auto& s = kit::screen(w, canvas, kUnlockScreen, false, kOpaque);
  kit::title(w, s, "Title", "TOURNAMENT REWARD", {0.5f, 1.0f}, {0, -250}, {1000, 110}, 76);
  auto& hint = kit::text(w, s, "Hint", "WIN MATCHES TO UNLOCK THIS CHARACTER", {0.5f, 1.0f}, {0, -370}, {1000, 70}, 40)
                    ->gameObject();
  auto& ready = kit::text(w, s, "ReadyHint", "READY! CLAIM YOUR REWARD", {0.5f, 1.0f}, {0, -370}, {1000, 70}, 40,
                           kit::kGold)->gameObject();
  ready.setActive(false);
  auto& celebration = kit::rect(w, s, "Celebration", {0.5f, 0.5f}, {0, 260}, {500, 500});
  auto& stars = kit::rect(w, celebration, "Stars", {0.5f, 0.5f}, {0, 0}, {500, 500});
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i));
    kit::image(kit::rect(w, stars, sky::str("Star_", i), {0.5f, 0.5f}, {220 * std::cos(a), 220 * std::sin(a)}, {70, 70}),
               "star", kit::kGold);
  }
  auto* portrait = kit::image(kit::rect(w, celebration, "Portrait", {0.5f, 0.5f}, {0, 0}, {300, 300}), "question");
  auto& bar = kit::rect(w, s, "Bar", {0.5f, 0.5f}, {0, -80}, {800, 70});
  kit::image(bar, "panel_dark");
  auto* fill = kit::image(kit::rect(w, bar, "Fill", {0.5f, 0.5f}, {0, 0}, {780, 54}), "white", kit::kGold);
  fill->fillMethod = sky::FillMethod::Horizontal;
  fill->fillAmount = 0;
  auto* tour = s.addComponent<CharUnlockTour>();
  tour->barFill = fill;
  tour->barPercent = kit::text(w, s, "Percent", "0 %", {0.5f, 0.5f}, {0, -180}, {400, 90}, 64);
  // The way on (the claim, green as every way on, while it waits) beside the way to the menu, in one
  // row low on the screen. The places are fixed: MENU shows from the start and must not move under
  // a finger when the way on appears beside it.
  tour->ClaimBtn = &kit::button(w, s, "ClaimBtn", "CLAIM", {0.5f, 0.0f}, {-215, 290}, {540, 140}, kit::kGreen, "icon_gift");
  tour->NextBtn = &kit::button(w, s, "NextBtn", "NEXT MATCH", {0.5f, 0.0f}, {-215, 290}, {540, 140}, kit::kGreen, "icon_next");
  kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.0f}, {285, 290}, {400, 140}, kit::kGrey, "icon_home");
  // A full bar no longer asks for wins: the hint says the reward waits while CLAIM shows.
  for (const bool whileHidden : {true, false}) {
    auto* follow = s.addComponent<ShowWith>();
    follow->leaders = {tour->ClaimBtn};
    follow->follower = whileHidden ? &hint : &ready;
    follow->whileHidden = whileHidden;
  }
  tour->CharUnlockAnim = addAnimator(celebration, celebrationSet());
  tour->Portrait = portrait;
  // The claim rings and the portrait pops.
  auto* pop = s.addComponent<RewardPop>();
  pop->watched.push_back({tour->ClaimBtn, false, &portrait->gameObject()});
  pop->clip = "unlock_fanfare";
}

}  // namespace screens

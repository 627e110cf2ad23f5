#include "content/screens/screens.h"

#include "content/reward_pop.h"
#include "content/screen_kit.h"
#include "content/navigation.h"
#include "content/screens/screen_parts.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "progress/chest_box_sctipt.h"
#include "progress/penality_loose_script.h"
#include "progress/penality_won_script.h"

namespace screens {

sky::GameObject& buildPenaltyScreen(sky::World& w, sky::GameObject& canvas, bool won) {
  auto& s = kit::screen(w, canvas, won ? "PenalityWonUI" : "PenalityLostUI", false);
  kit::title(w, s, "Title", won ? "GOAL!" : "SAVED!", {0.5f, 0.5f}, {0, 520}, {900, 160}, 120, won ? kit::kGold : kit::kRed);
  if (won) {
    cashWallet(w, s);
    auto& tap = kit::button(w, s, "TapBtn", "TAP TO OPEN", {0.5f, 0.5f}, {0, 0}, {500, 500}, kit::kWhite);
    kit::image(kit::rect(w, tap, "Chest", {0.5f, 0.5f}, {0, 40}, {360, 300}), "chest_closed");
    // The face goes clear (see below): the label lies on the dimmed scene, outlined as words over the field.
    if (sky::Transform* label = tap.transform().find("Label"))
      kit::outlined(label->gameObject().getComponent<sky::Text>())->color = kit::kWhite;
  }
  // The way on at the foot of the screen, in thumb reach as on every result screen.
  kit::button(w, s, "NextBtn", "CONTINUE", {0.5f, 0.0f}, {0, 150}, {620, 150}, kit::kGreen, "icon_next");
  return s;
}

// The root is created without a parent, so it belongs to no screen; the win script gets it by name
// through ChestBoxPrefab.
sky::GameObject& buildPenaltyChest(sky::World& w) {
  auto& root = w.createObject(kPenaltyChestTemplate);
  auto* r = root.addComponent<sky::UIRect>();
  r->sizeDelta = {380, 320};
  root.transform().setLocalPosition({0, 40, 0});
  auto& closed = kit::rect(w, root, "Closed", {0.5f, 0.5f}, {0, 0}, {380, 320});
  kit::image(closed, "chest_closed");
  // Both chests are active from the start. The open one is parked 6000 pixels down, far outside
  // the 1920 high screen, so only the closed one is seen at first.
  auto& open = kit::rect(w, root, "Open", {0.5f, 0.5f}, {0, -6000}, {380, 320});
  kit::image(open, "chest_open");
  auto& coins = kit::rect(w, root, "Coins", {0.5f, 0.5f}, {0, 240}, {300, 120});
  for (int i = 0; i < 3; ++i) kit::image(kit::rect(w, coins, sky::str("Coin_", i), {0.5f, 0.5f}, {-90.0f + 90 * i, 0}, {90, 90}), "coin");
  // The text is made from the script's constant, so the amount shown follows a change of the
  // prize.
  kit::text(w, coins, "Amount", sky::str("+", PenalityWonScript::kPrize), {0.5f, 0.5f}, {0, 90}, {300, 80}, 64, kit::kGold)->bold = true;
  auto* parts = root.addComponent<ChestBoxSctipt>();
  parts->ChestAnim = addAnimator(root, chestOpening());
  parts->CoinsImage = &coins;
  return root;
}

void wirePenaltyScreens(sky::World& w) {
  if (sky::GameObject* pw = child(w, "PenalityWonUI")) {
    auto* s = pw->addComponent<PenalityWonScript>();
    s->ChestBoxPrefab = kPenaltyChestTemplate;
    s->TapBtn = ref(w, "PenalityWonUI/TapBtn");
    s->NextBtn = ref(w, "PenalityWonUI/NextBtn");
    // The chest copy takes the place of the button's own picture; the button stays as the tap area.
    if (sky::GameObject* pic = findControl(w, "PenalityWonUI/TapBtn/Chest")) pic->setActive(false);
    // Only the opacity goes to zero; the image itself stays on, because it is the raycast target
    // that receives the tap.
    if (auto* face = s->TapBtn ? s->TapBtn->getComponent<sky::Image>() : nullptr) face->color.a = 0.0f;
    // The label on one line under the chest, not the button's own 200 px wrapping behind it.
    if (sky::GameObject* label = findControl(w, "PenalityWonUI/TapBtn/Label")) {
      // The label now covers 155 to 245 pixels below the button's middle, while the chest, 320
      // high and centred 40 above it, ends at 120 below.
      label->transform().setLocalPosition({0.0f, -200.0f, 0.0f});
      label->getComponent<sky::UIRect>()->sizeDelta = {500, 90};
      label->getComponent<sky::Text>()->fontSize = 64;
    }
    // Opening the chest rings.
    auto* pop = pw->addComponent<RewardPop>();
    // `false` greets the button going: it was active, is now hidden, and that matches whenShown.
    // With no object named to pop, the button's parent does, here the whole won screen, which is
    // still visible when the button is not.
    pop->watched.push_back({s->TapBtn, false, {}});
    pop->clip = "reward_chime";
  }
  if (sky::GameObject* pl = child(w, "PenalityLostUI")) pl->addComponent<PenalityLooseScript>();
}

}  // namespace screens

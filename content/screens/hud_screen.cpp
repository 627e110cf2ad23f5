#include "content/screens/screens.h"

#include "content/loss_callout.h"
#include "content/screen_kit.h"
#include "content/screens/screen_parts.h"
#include "engine/core/world.h"
#include "match/hand_animation_script.h"
#include "store/help_text.h"
#include "store/text_animation_script.h"

namespace screens {

Hud buildHud(sky::World& w, sky::GameObject& canvas) {
  Hud h{};
  auto& hud = kit::fill(w, canvas, "GameUI");
  h.root = &hud;
  auto& bar = kit::rect(w, hud, "ScoreBar", {0.5f, 1.0f}, {0, -110}, {1000, 170});
  kit::image(bar, "panel_dark", {1, 1, 1, 0.85f});
  h.teamName = kit::text(w, bar, "PlayerNameText", "MY TEAM", {0.5f, 0.5f}, {-300, 40}, {380, 60}, 40);
  h.enemyName = kit::text(w, bar, "EnemyNameText", "", {0.5f, 0.5f}, {300, 40}, {380, 60}, 40);
  h.playerScore = kit::text(w, bar, "PlayerScoreText", "0", {0.5f, 0.5f}, {-70, 10}, {100, 100}, 80, kit::kGold);
  h.aiScore = kit::text(w, bar, "AIScoreText", "0", {0.5f, 0.5f}, {70, 10}, {100, 100}, 80, kit::kGold);
  for (int i = 0; i < 3; ++i) {
    auto& pd = kit::rect(w, bar, sky::str("PlayerDot_", i + 1), {0.5f, 0.5f}, {-380.0f + 60 * i, -45}, {40, 40});
    kit::image(pd, "dot", kit::kGreen);
    pd.setActive(false);
    h.playerDots.emplace_back(&pd);
    auto& ad = kit::rect(w, bar, sky::str("AIDot_", i + 1), {0.5f, 0.5f}, {260.0f + 60 * i, -45}, {40, 40});
    kit::image(ad, "dot", kit::kRed);
    ad.setActive(false);
    h.aiDots.emplace_back(&ad);
  }
  // What a match takes, there from before the first point.
  kit::text(w, bar, "FirstTo", "FIRST TO 3", {0.5f, 0.5f}, {0, -55}, {280, 40}, 30, kit::kWhite)->bold = true;
  // Under the score bar, clear of the field: the player's level and the hammer charge on one row,
  // the passes of this point on the next; the team-mates near the camera stay free below.
  h.levelNumber = kit::outlined(kit::text(w, hud, "LevelNumberText", "LEVEL 1", {0.5f, 1.0f}, {-230, -232}, {320, 56}, 42));
  h.levelNumber->bold = true;
  kit::image(h.levelNumber->gameObject(), "panel_dark", {1, 1, 1, 0.7f});  // a dark pill behind the words
  // The pause control at the row's left end (phones have no Escape): two bars on a round face.
  auto& pause = kit::button(w, hud, "PauseBtn", "", {0.5f, 1.0f}, {-440, -250}, {100, 100}, kit::kGrey);
  pause.getComponent<sky::Image>()->sprite = "button_round";
  for (float x : {-16.0f, 16.0f}) kit::image(kit::rect(w, pause, x < 0 ? "BarLeft" : "BarRight", {0.5f, 0.5f}, {x, 0}, {16, 46}), "white");

  auto& meter = kit::rect(w, hud, "ChargeMeter", {0.5f, 1.0f}, {250, -232}, {440, 56});
  kit::image(meter, "panel_dark");
  auto& fillObj = kit::rect(w, meter, "Fill", {0.5f, 0.5f}, {0, 0}, {424, 40});
  h.charge = kit::image(fillObj, "gradient", {1.0f, 0.45f, 0.1f, 1.0f});
  h.charge->fillMethod = sky::FillMethod::Horizontal;
  h.charge->fillAmount = 0;
  kit::text(w, meter, "ChargeLabel", "HAMMER", {0.5f, 0.5f}, {0, 0}, {424, 40}, 30)->bold = true;

  sky::Text* passes = kit::outlined(kit::text(w, hud, "PassesLabel", "PASSES", {0.5f, 1.0f}, {-400, -326}, {200, 44}, 30));
  passes->bold = true;
  kit::image(passes->gameObject(), "panel_dark", {1, 1, 1, 0.7f});
  auto& progress = kit::rect(w, hud, "ProgressSlider", {0.5f, 1.0f}, {80, -326}, {720, 24});
  kit::image(progress, "panel_dark");
  h.slider = progress.addComponent<sky::Slider>();
  h.slider->interactable = false;

  // The hint lies on a dark band over the grass, its words outlined.
  auto& help = kit::rect(w, hud, "HelpNew", {0.5f, 0.0f}, {0, 330}, {960, 120});
  kit::image(help, "panel_dark", {1, 1, 1, 0.8f});
  kit::outlined(kit::text(w, help, "Text", "PRESS, DRAG SIDEWAYS AND LET GO TO PASS", {0.5f, 0.5f}, {0, 0}, {900, 120}, 40))
      ->bold = true;
  h.help = &help;
  // The praise floats up from the middle of the screen each time, where the thrower stands: its
  // words sit above the field's far end, clear of him and of the aim.
  auto& awesome = kit::rect(w, hud, "AwesomeTextAnim", {0.5f, 0.5f}, {0, 0}, {700, 160});
  // On a dark banner like the loss callout's: the praise floats over the bright sky.
  sky::Text* praise = kit::title(w, awesome, "Text", "AWESOME!", {0.5f, 0.5f}, {0, 470}, {760, 170}, 110);
  kit::image(praise->gameObject(), "panel_dark", {1, 1, 1, 0.8f});
  awesome.setActive(false);
  h.awesome = &awesome;
  // Why the pass was lost, the moment it is.
  auto& loss = kit::rect(w, hud, "LossCallout", {0.5f, 0.5f}, {0, 480}, {620, 170});
  kit::image(loss, "panel_dark", {1, 1, 1, 0.85f});
  sky::Text* lossText = kit::title(w, loss, "Text", LossCallout::kCaught, {0.5f, 0.5f}, {0, 0}, {600, 150}, 110, kit::kRed);
  loss.setActive(false);
  auto* callout = hud.addComponent<LossCallout>();
  callout->callout = &loss;
  callout->text = lossText;
  hud.setActive(false);
  return h;
}

void addMatchHints(sky::World& w) {
  if (sky::GameObject* help = child(w, "GameUI/HelpNew")) {
    auto* hint = help->addComponent<HelpText>();
    hint->HelpTxt1 = ref(w, "GameUI/HelpNew/Text");
    auto& second = kit::rect(w, *help, "Text2", {0.5f, 0.5f}, {0, 0}, {900, 120});
    kit::outlined(kit::text(w, second, "Text", "LET GO TO THROW", {0.5f, 0.5f}, {0, 0}, {900, 120}, 44, kit::kGold))->bold = true;
    second.setActive(false);
    hint->HelpTxt2 = &second;
    // The hand sweeps on its own line above the first words and goes with them once the player
    // presses (it stops where it is, hidden with them).
    sky::GameObject* first = child(w, "GameUI/HelpNew/Text");
    auto& track = kit::rect(w, first ? *first : *help, "HandTrack", {0.5f, 0.5f}, {0, 110}, {900, 110});
    auto& hand = kit::rect(w, track, "HandSymbol", {0.5f, 0.5f}, {0, 0}, {110, 110});
    kit::image(hand, "icon_hand", {1, 1, 1, 0.9f});
    hint->HandSymbol = &hand;
  }
  if (sky::GameObject* awesome = child(w, "GameUI/AwesomeTextAnim")) {
    auto* pop = awesome->addComponent<TextAnimationScript>();
    pop->Duration = 1.2f;
    pop->Texts = {"AWESOME!", "NICE CATCH!", "WOW!", "SUPER!"};
  }
  if (sky::GameObject* banner = child(w, "BonusLevelImg")) {
    auto& hand = kit::rect(w, *banner, "SwipeHand", {0.5f, 0.0f}, {-110, -90}, {100, 100});
    kit::image(hand, "icon_hand");
    hand.addComponent<HandAnimationScript>()->Duration = 0.8f;
  }
}

}  // namespace screens

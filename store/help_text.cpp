/*
 * Sweeps a hand symbol sideways until ShowHelp2 stops it and swaps the first text for the second.
 */
#include "store/help_text.h"

const sky::OpTable* HelpText::operations() const {
  static const sky::OpTable ops{sky::op<&HelpText::ShowHelp2>("ShowHelp2"), sky::op<&HelpText::HideHelp>("HideHelp")};
  return &ops;
}

void HelpText::onEnable() {
  show(HelpTxt1, true);
  show(HelpTxt2, false);
}

void HelpText::update() {
  if (StopAnimation || !HandSymbol) return;
  sky::Transform& hand = HandSymbol->transform();
  const float x = hand.localPosition().x;
  // The direction is settled before the step: at 255 moving right, the flag drops and the hand
  // goes to 250 in the same frame.
  if (x >= kEdge && MoveRight)
    MoveRight = false;
  else if (x <= -kEdge)
    MoveRight = true;
  hand.setLocalPosition({MoveRight ? x + kStep : x - kStep, 0.0f, 0.0f});
}

void HelpText::ShowHelp2() {
  StopAnimation = true;
  show(HelpTxt1, false);
  show(HelpTxt2, true);
}

void HelpText::HideHelp() { gameObject().setActive(false); }

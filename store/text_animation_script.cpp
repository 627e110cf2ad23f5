#include "store/text_animation_script.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui.h"

namespace {
// The end of the float, as a delayed self-call.
const sky::OpLink<TextAnimationScript> kDisable{"Disable"};
}  // namespace

const sky::OpTable* TextAnimationScript::operations() const {
  static const sky::OpTable ops{sky::op<&TextAnimationScript::Disable>("Disable")};
  return &ops;
}

void TextAnimationScript::onEnable() {
  sky::Transform& t = transform();
  t.setPosition(glm::vec3(0.0f));
  startPos = t.position();
  // The text widget on the object, or on the first child that carries one.
  if (auto* text = gameObject().getComponentInChildren<sky::Text>(true); text && !Texts.empty())
    text->text = Texts[static_cast<size_t>(engine().random().range(0, static_cast<int>(Texts.size())))];
  showText(true);
  engine().tweens().move(t, t.position() + glm::vec3(0.0f, 20.0f, 0.0f), Duration).ease(sky::Ease::Linear);
  invoke(kDisable, Duration);
}

void TextAnimationScript::onDisable() {
  cancelInvoke(kDisable);
  engine().tweens().kill(transform());  // a float cut short must not go on while hidden
  transform().setPosition(startPos);
  // Hidden with its screen before its end: this showing is over, the next activation plays anew.
  if (!ReplayOnShow) gameObject().setActive(false);
}

void TextAnimationScript::Disable() {
  if (ReplayOnShow)
    showText(false);
  else
    gameObject().setActive(false);
}

void TextAnimationScript::showText(bool on) {
  for (sky::Text* text : gameObject().getComponentsInChildren<sky::Text>(true)) text->setEnabled(on);
}

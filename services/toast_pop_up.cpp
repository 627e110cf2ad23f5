/*
 * Shows a panel for a span of real time and fits its place, text and icon to the message. The text
 * must be written before Show is called, because showIcon reads the words at that moment; update
 * hides the panel when the time is up.
 */
#include "services/toast_pop_up.h"

#include "engine/core/world.h"
#include "engine/ui/ui.h"

void ToastPopUp::awake() {
  gameObject().keepOnLoad = true;  // toasts are shown from every scene
  if (!panel) return;
  // Place and text width are noted before anything changes them. Later toasts are laid out from
  // these values, so repeated changes do not add up.
  ownPlace_ = panel->transform().localPosition();
  if (auto* text = panel->getComponentInChildren<sky::Text>(true))
    if (auto* r = text->gameObject().getComponent<sky::UIRect>()) textWidth_ = r->sizeDelta.x;
  panel->setActive(false);
}

void ToastPopUp::place() {
  const bool under = below && below->activeInHierarchy();
  panel->transform().setLocalPosition(under ? glm::vec3(belowAt, 0.0f) : ownPlace_);
}

void ToastPopUp::Show() {
  if (!panel) return;
  panel->setActive(true);
  place();
  showIcon();
  // Each call starts the span anew: with 2 seconds, a toast shown 1 second into another hides 3
  // seconds after the first began.
  hideAt_ = world().time().unscaledTime + showSeconds;
}

void ToastPopUp::update() {
  if (!panel || !panel->activeSelf()) return;
  if (world().time().unscaledTime >= hideAt_) panel->setActive(false);
  else place();  // play may start or end while it shows
}

void ToastPopUp::showIcon() {
  if (!icon) return;
  auto* text = panel->getComponentInChildren<sky::Text>(true);
  std::string sprite;
  for (const auto& [word, name] : iconWords)
    if (text && text->text.find(word) != std::string::npos) {
      sprite = name;
      break;
    }
  icon->setActive(!sprite.empty());
  if (auto* image = icon->getComponent<sky::Image>(); image && !sprite.empty()) image->sprite = sprite;
  // The words move right of the icon while it shows.
  if (auto* r = text ? text->gameObject().getComponent<sky::UIRect>() : nullptr) {
    const float room = sprite.empty() ? 0.0f : iconRoom_;
    // A width delta of -40 becomes -130 beside an icon. Moving right by half of the 90 keeps the
    // right edge where it was.
    r->sizeDelta.x = textWidth_ - room;
    text->gameObject().transform().setLocalPosition({room * 0.5f, 0.0f, 0.0f});
  }
}

bool ToastPopUp::showing() const { return panel && panel->activeSelf(); }

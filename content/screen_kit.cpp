/*
 * Builds screen widgets in layers: rect or fill makes an object with its UIRect, image and text
 * add what is drawn, and the larger builders such as button, wallet and amount combine these. Each
 * returns the object or component it made, so that the caller can adjust it or add children. No
 * click is bound and no balance is read here; a button or wallet needs that from elsewhere.
 * lightFace settles both the label colour in onFace and the greyed face in addAffordLook, which
 * keeps the two matched.
 */
#include "content/screen_kit.h"

#include "content/afford_look.h"

#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"

namespace kit {

sky::GameObject& canvas(sky::World& w, const std::string& name, int sortOrder) {
  auto& go = w.createObject(name);
  go.addComponent<sky::Canvas>()->sortOrder = sortOrder;
  return go;
}

// Both anchors sit on one point, so a change in the parent's size moves the rectangle but does not
// stretch it, and sizeDelta is its whole size.
sky::GameObject& rect(sky::World& w, sky::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                      glm::vec2 size) {
  auto& go = w.createObject(name, &parent.transform());
  auto* r = go.addComponent<sky::UIRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = {0.5f, 0.5f};
  r->sizeDelta = size;
  go.transform().setLocalPosition({at.x, at.y, 0.0f});
  return go;
}

// Anchors on opposite corners with a zero sizeDelta make the rectangle follow the parent's size.
sky::GameObject& fill(sky::World& w, sky::GameObject& parent, const std::string& name) {
  auto& go = w.createObject(name, &parent.transform());
  auto* r = go.addComponent<sky::UIRect>();
  r->anchorMin = {0.0f, 0.0f};
  r->anchorMax = {1.0f, 1.0f};
  r->sizeDelta = {0.0f, 0.0f};
  return go;
}

sky::Image* image(sky::GameObject& go, const std::string& sprite, glm::vec4 color, bool raycast) {
  auto* i = go.addComponent<sky::Image>();
  i->sprite = sprite;
  i->color = color;
  i->raycastTarget = raycast;
  return i;
}

sky::Text* text(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, glm::vec4 color) {
  auto& go = rect(w, parent, name, anchor, at, size);
  auto* t = go.addComponent<sky::Text>();
  t->text = value;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// Passes null through, and keeps an outline that is already there rather than adding a second.
sky::Text* outlined(sky::Text* t) {
  if (t && !t->gameObject().getComponent<sky::TextOutline>()) t->gameObject().addComponent<sky::TextOutline>();
  return t;
}

sky::Text* title(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                 glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, glm::vec4 color) {
  sky::Text* t = text(w, parent, name, value, anchor, at, size, fontSize, color);
  t->bold = true;
  return outlined(t);
}

// The ribbon is a sibling of the title, as wide as it and 1.45 times the font size high: 87 pixels
// for size 60.
sky::Text* panelTitle(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize) {
  image(rect(w, parent, name + "Ribbon", anchor, at, {size.x, fontSize * 1.45f}), "panel_dark");
  return title(w, parent, name, value, anchor, at, size, fontSize);
}

namespace {
// Weighs the channels by perceived brightness and ignores alpha. kGold comes to about 0.79 and
// counts as light; kGreen, at about 0.34, counts as deep.
bool lightFace(glm::vec4 face) { return glm::dot(glm::vec3(face), glm::vec3(0.3f, 0.59f, 0.11f)) > 0.6f; }
}  // namespace

// The text must not be null. An outline component already on it is reused and restyled for a deep
// face.
sky::Text* onFace(sky::Text* t, glm::vec4 face) {
  t->bold = true;
  if (lightFace(face)) {
    t->color = kGoldInk;
    return t;
  }
  t->color = kWhite;
  auto* shadow = t->gameObject().getComponent<sky::TextOutline>();
  if (!shadow) shadow = t->gameObject().addComponent<sky::TextOutline>();
  shadow->color = {0.0f, 0.03f, 0.08f, 0.55f};
  // Zero width drops the outline and leaves just the drop shadow.
  shadow->width = 0.0f;
  shadow->shadow = 0.06f;
  return t;
}

sky::GameObject& screen(sky::World& w, sky::GameObject& canvas, const std::string& name, bool shown, glm::vec4 backdrop) {
  auto& go = fill(w, canvas, name);
  image(go, sky::meshes::kWhiteSprite, backdrop, /*raycast=*/true);
  go.setActive(shown);
  return go;
}

sky::GameObject& button(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& label,
                        glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 color, const std::string& icon) {
  auto& go = rect(w, parent, name, anchor, at, size);
  image(go, "button", color, /*raycast=*/true);
  go.addComponent<sky::Button>();
  // With an icon, the label is centred in the room right of it.
  float labelX = 0, labelW = size.x;
  if (!icon.empty()) {
    auto& ic = rect(w, go, "Icon", {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, {size.y * 0.6f, size.y * 0.6f});
    image(ic, icon);
    // Distances here run from the button's left edge, while labelX is measured from its centre.
    // For a 400 x 100 button the icon spans 25 to 85, left is 95, labelW is 295 and labelX is
    // 42.5, so the label spans 95 to 390 and keeps 10 pixels free on the right.
    const float left = size.y * 0.85f + 10.0f;
    labelW = size.x - left - 10.0f;
    labelX = left + labelW * 0.5f - size.x * 0.5f;
  }
  // An empty label makes no text object, which leaves the face free for other content such as an
  // amount.
  if (!label.empty()) {
    onFace(text(w, go, "Label", label, {0.5f, 0.5f}, {labelX, 0.0f}, {labelW, size.y}, size.y * 0.4f), color);
  }
  return go;
}

// The button must already carry its Image, as the face is looked up once, here. A light colour
// gets kPaleGrey, which is itself light, so the dark ink still reads; a deep one keeps
// AffordLook's own grey.
void addAffordLook(sky::GameObject& button, sky::Text* price, glm::vec4 colour) {
  auto* look = button.addComponent<AffordLook>();
  look->purse = Purse::Cash;
  look->price = price;
  look->face = button.getComponent<sky::Image>();
  look->colour = colour;
  // Greyed, the face stays as light or as deep as its label needs.
  if (lightFace(colour)) look->greyed = kPaleGrey;
}

// The box's right edge stays 20 pixels from the parent's right edge whatever the width: at 340 its
// centre lies at -190. The "0" stands until the caller sets the returned text.
sky::Text* wallet(sky::World& w, sky::GameObject& parent, const std::string& textName, const std::string& icon,
                  float width) {
  auto& box = rect(w, parent, "Wallet", {1.0f, 1.0f}, {-20 - width * 0.5f, -75}, {width, 100});
  image(box, "panel_dark");
  image(rect(w, box, "Icon", {0.0f, 0.5f}, {55, 0}, {70, 70}), icon);
  sky::Text* t = text(w, box, textName, "0", {0.5f, 0.5f}, {35, 0}, {width - 100, 90}, 54, kGold);
  t->bold = true;
  return t;
}

// The size should be that of the parent, because the icon hangs from the parent's left edge and
// the text from its middle. For 300 x 100 the icon spans 8 to 88 and the text 88 to 292, so they
// meet without overlapping.
sky::Text* amount(sky::World& w, sky::GameObject& parent, const std::string& value, const std::string& icon,
                  glm::vec2 size, float fontSize) {
  const float iconSize = size.y * 0.8f;
  image(rect(w, parent, "Icon", {0.0f, 0.5f}, {iconSize * 0.5f + 8, 0}, {iconSize, iconSize}), icon);
  sky::Text* t = text(w, parent, "Text", value, {0.5f, 0.5f}, {iconSize * 0.5f, 0}, {size.x - iconSize - 16, size.y}, fontSize, kGold);
  t->bold = true;
  return t;
}

}  // namespace kit

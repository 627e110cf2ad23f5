#include "content/screen_kit.h"

#include "engine/core/world.h"
#include "engine/render/meshes.h"

namespace kit {

sky::GameObject& canvas(sky::World& w, const std::string& name, int sortOrder) {
  auto& go = w.createObject(name);
  go.addComponent<sky::Canvas>()->sortOrder = sortOrder;
  return go;
}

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
  float labelX = 0;
  if (!icon.empty()) {
    auto& ic = rect(w, go, "Icon", {0.0f, 0.5f}, {size.y * 0.55f, 0.0f}, {size.y * 0.6f, size.y * 0.6f});
    image(ic, icon);
    labelX = size.y * 0.3f;
  }
  if (!label.empty()) {
    sky::Text* t = text(w, go, "Label", label, {0.5f, 0.5f}, {labelX, 0.0f}, size, size.y * 0.4f);
    t->bold = true;
  }
  return go;
}

}  // namespace kit

#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

void Button::bind(GameObject& target, std::string op, OpArg arg) { onClick.push_back({&target, std::move(op), std::move(arg)}); }

bool Button::click() {
  if (!interactable || !gameObject().activeInHierarchy()) return false;
  world().ui().setSelected(&gameObject());
  const std::vector<Binding> bindings = onClick;  // a binding may rebind the button
  for (const Binding& b : bindings) {
    GameObject* target = b.target.get();
    // A target that has gone, or one without the operation, costs only its own binding; the
    // remaining ones still run and click still returns true.
    if (!target) {
      log::error(str("control \"", gameObject().name(), "\" is bound to an object that is gone"));
      continue;
    }
    Component* receiver = nullptr;
    // The first component whose table lists the operation receives the call; a later one with the
    // same operation is not called.
    for (auto& c : target->components()) {
      const OpTable* ops = c->operations();
      if (ops && ops->find(b.op)) {
        receiver = c.get();
        break;
      }
    }
    if (!receiver) {
      log::error(str("control \"", gameObject().name(), "\": no operation \"", b.op, "\" on \"", target->name(), "\""));
      continue;
    }
    receiver->call(b.op, b.arg);
  }
  return true;
}

namespace {

// A widget's placement: screen = offset + scale * local, and its rectangle in local coordinates.
struct Frame {
  glm::vec2 offset{0.0f}, scale{1.0f};
  Rect local;
  Rect screen() const { return {offset + scale * local.min, offset + scale * local.max}; }
};

Frame screenFrame(const Ui& ui) {
  Frame f;
  f.local = {{0.0f, 0.0f}, ui.canvasSize()};
  return f;
}

Frame childFrame(const Ui& ui, const Frame& parent, const GameObject& go) {
  if (go.getComponent<Canvas>() && !go.transform().parent()) return screenFrame(ui);
  const UIRect* r = go.getComponent<UIRect>();
  const glm::vec2 anchorMin = r ? r->anchorMin : glm::vec2(0.0f);
  const glm::vec2 anchorMax = r ? r->anchorMax : glm::vec2(1.0f);
  const glm::vec2 pivot = r ? r->pivot : glm::vec2(0.5f);
  const glm::vec2 sizeDelta = r ? r->sizeDelta : glm::vec2(0.0f);
  // Along an axis where it is anchored at a point, a widget goes in the parent's part clear of the
  // insets at the canvas's edges (in the parent's units); along one where it stretches (a backdrop)
  // it covers the parent whole. Without insets that is the parent whole. When the part is shorter or
  // narrower than the screen was laid out for (a banner on a 9:16 window), the widgets in it shrink
  // together to fit, about its centre.
  Rect area = parent.local;
  float fit = 1.0f;
  const glm::bvec2 point = glm::equal(anchorMin, anchorMax);
  if ((point.x || point.y) && parent.scale.x > 0 && parent.scale.y > 0) {
    const Rect safe = ui.safeRect();
    const glm::vec2 canvas = ui.canvasSize();
    const Rect mine = parent.screen();
    const glm::vec2 on{point.x ? 1.0f : 0.0f, point.y ? 1.0f : 0.0f};
    const glm::vec2 cutLow = on * glm::max(safe.min - glm::max(mine.min, glm::vec2(0.0f)), glm::vec2(0.0f));
    const glm::vec2 cutHigh = on * glm::max(glm::min(mine.max, canvas) - safe.max, glm::vec2(0.0f));
    if (mine.max.x - cutHigh.x > mine.min.x + cutLow.x && mine.max.y - cutHigh.y > mine.min.y + cutLow.y &&
        (cutLow != glm::vec2(0.0f) || cutHigh != glm::vec2(0.0f))) {
      area = {parent.local.min + cutLow / parent.scale, parent.local.max - cutHigh / parent.scale};
      // The room the screen was laid out for, against the room left (the part cut off both axes).
      const glm::vec2 designed = glm::min(parent.local.size(), glm::vec2(kReferenceWidth, kReferenceHeight));
      const glm::vec2 left = parent.local.size() - (cutLow + cutHigh) / parent.scale;
      fit = std::min({1.0f, left.x / designed.x, left.y / designed.y});
      const glm::vec2 c = area.center(), half = area.size() * 0.5f / fit;
      area = {c - half, c + half};
    }
  }
  const glm::vec2 psize = area.size();
  const glm::vec2 a0 = area.min + psize * anchorMin;
  const glm::vec2 a1 = area.min + psize * anchorMax;
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  const glm::vec3 lp = go.transform().localPosition();
  const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + glm::vec2(lp.x, lp.y);
  const glm::vec3 ls = go.transform().localScale();
  // With a fit below 1, the point is drawn in towards the area's centre.
  const glm::vec2 placed = area.center() + (pivotPoint - area.center()) * fit;
  Frame f;
  f.offset = parent.offset + parent.scale * placed;
  f.scale = parent.scale * fit * glm::vec2(ls.x, ls.y);
  f.local = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
  return f;
}

Frame frameOf(const Ui& ui, const GameObject& go) {
  const Transform* p = go.transform().parent();
  const Frame parent = p ? frameOf(ui, p->gameObject()) : screenFrame(ui);
  return childFrame(ui, parent, go);
}

bool isWidget(const GameObject& go) {
  return go.getComponent<UIRect>() || go.getComponent<Canvas>() || go.getComponent<Text>() ||
         go.getComponent<Image>();
}

void collect(const GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(const_cast<GameObject*>(&go));
  for (Transform* c : go.transform().children()) {
    const GameObject& child = c->gameObject();
    if (!child.activeInHierarchy() || child.destroyPending()) continue;
    collect(child, out);
  }
}

bool isRaycastTarget(const GameObject& go) {
  if (go.getComponent<Button>()) return true;
  if (auto* i = go.getComponent<Image>(); i && i->raycastTarget) return true;
  if (auto* t = go.getComponent<Text>(); t && t->raycastTarget) return true;
  return false;
}

}  // namespace

Rect Ui::rectOf(const GameObject& go) const { return frameOf(*this, go).screen(); }

glm::vec2 Ui::scaleOf(const GameObject& go) const { return frameOf(*this, go).scale; }

glm::vec2 canvasSizeFor(glm::vec2 window) {
  constexpr float kW = kReferenceWidth, kH = kReferenceHeight;
  if (window.x <= 0 || window.y <= 0) return {kW, kH};
  const float aspect = std::clamp(window.x / window.y, kTallestAspect, kWidestAspect);
  return aspect < kW / kH ? glm::vec2(kW, kW / aspect) : glm::vec2(kH * aspect, kH);
}

std::vector<GameObject*> Ui::drawOrder() const {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : world_.roots())
    if (auto* c = r->getComponent<Canvas>(); c && r->activeInHierarchy()) canvases.push_back({c->sortOrder, r});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (auto& [order, root] : canvases) collect(*root, out);
  std::erase_if(out, [](GameObject* g) { return !isWidget(*g); });
  return out;
}

// Outside a rectangle that clips its children, a child is neither drawn nor pressed.
static bool insideClips(const Ui& ui, const GameObject& go, glm::vec2 p) {
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    if (const UIRect* r = t->gameObject().getComponent<UIRect>(); r && r->clipChildren && !ui.rectOf(t->gameObject()).contains(p))
      return false;
  return true;
}

GameObject* Ui::hitTest(glm::vec2 p) const {
  GameObject* hit = nullptr;
  for (GameObject* go : drawOrder())
    if (isRaycastTarget(*go) && rectOf(*go).contains(p) && insideClips(*this, *go, p)) hit = go;
  return hit;
}

Button* Ui::buttonAt(glm::vec2 p) const {
  GameObject* hit = hitTest(p);
  Button* b = hit ? hit->getComponentInParent<Button>() : nullptr;
  return b && b->interactable && b->enabled() ? b : nullptr;
}

// A raycast target with no Button above it hides a button beneath: the press returns false and is
// not passed down to that button.
bool Ui::press(glm::vec2 p) {
  GameObject* hit = hitTest(p);
  Button* b = hit ? hit->getComponentInParent<Button>() : nullptr;
  if (!b) return false;
  if (b->interactable && b->enabled()) b->click();
  return true;  // a greyed control swallows the press
}

}  // namespace sky

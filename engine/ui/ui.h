// The screen-widget model: canvases in reference units (origin bottom left, y up), rectangles with
// anchors, text, images, sliders and buttons. The canvas always holds the 1080 x 1920 portrait
// reference and grows on its long side to the window's shape (canvasSizeFor); headless it is the
// reference itself. Headless it is plain data; the front end draws it, and every finger (a player's
// or the bot's) reaches its controls through the PointerRouter (engine/ui/pointer_router.h).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace sky {

class World;

struct Rect {
  glm::vec2 min{0.0f}, max{0.0f};
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
};

// A root of widgets covering the whole reference screen; higher sortOrder draws on top.
class Canvas : public Component {
 public:
  int sortOrder = 0;
};

// The widget's rectangle. anchorMin/anchorMax are fractions of the parent rectangle; the rectangle is
// the anchor area grown by sizeDelta, placed so that its pivot sits at the anchor point plus the
// transform's local position (x, y). The transform's local scale scales it about the pivot.
// A widget anchored at a point is placed in the part of its parent inside the canvas's safe area
// (clear of a notch, the home bar and an advert banner); one that stretches over its parent (a
// backdrop) covers the parent whole.
class UIRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  bool clipChildren = false;  // children (and their children) are drawn only inside this rectangle
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 48;
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool raycastTarget = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
 public:
  std::string sprite;  // a sprite id the front end draws procedurally; empty = a plain rectangle
  glm::vec4 color{1.0f};
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1, used when fillMethod is not None
  bool raycastTarget = true;
};

class Slider : public Component {
 public:
  float value = 0, minValue = 0, maxValue = 1;
  bool interactable = true;
  void setValue(float v) { value = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
  float normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }
};

// A control: pressing it makes it the control under focus, then calls its bound operations.
class Button : public Component {
 public:
  struct Binding {
    Ref<GameObject> target;
    std::string op;
    OpArg arg;
  };
  bool interactable = true;
  std::vector<Binding> onClick;

  void bind(GameObject& target, std::string op, OpArg arg = {});
  // Runs the bindings if the control is active and interactable; false otherwise.
  bool click();
};

// The portrait the screens are laid out for, in reference units.
inline constexpr float kReferenceWidth = 1080.0f, kReferenceHeight = 1920.0f;
// The window shapes the game fills, from a tall phone upright to one turned sideways.
inline constexpr float kTallestAspect = 9.0f / 21.0f, kWidestAspect = 21.0f / 9.0f;

// The canvas for a window of that shape: 1080 units across a portrait window, 1920 up a wider one,
// the other side grown to the window's aspect (kept between 9:21 and 21:9).
glm::vec2 canvasSizeFor(glm::vec2 window);

// Room kept free at each edge of the canvas, in canvas units.
struct Insets {
  float left = 0, right = 0, bottom = 0, top = 0;
  Insets operator+(const Insets& o) const { return {left + o.left, right + o.right, bottom + o.bottom, top + o.top}; }
  bool operator==(const Insets&) const = default;
};

class Ui {
 public:
  explicit Ui(World& world) : world_(world) {}

  // The canvas every root lays out on, in reference units.
  glm::vec2 canvasSize() const { return canvas_; }
  void setCanvasSize(glm::vec2 size) { canvas_ = size; }
  // The room the front end keeps free at the edges (the device's safe area and any advert banner).
  const Insets& insets() const { return insets_; }
  void setInsets(const Insets& insets) { insets_ = insets; }
  Rect safeRect() const { return {{insets_.left, insets_.bottom}, {canvas_.x - insets_.right, canvas_.y - insets_.top}}; }

  // The control under focus (the one pressed last), or null.
  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* go) { selected_ = go; }

  // Screen rectangle of a widget object (walks up to its canvas); the whole screen for a canvas.
  Rect rectOf(const GameObject& go) const;
  // How much a widget is drawn scaled: its transforms' scales, and any fit into a short safe area
  // (text sizes follow it).
  glm::vec2 scaleOf(const GameObject& go) const;
  // Every active widget object in drawing order (canvases by sortOrder, then depth first).
  std::vector<GameObject*> drawOrder() const;
  // The topmost raycast target under p, and the button it belongs to (null when it belongs to none
  // or the button is not interactable).
  GameObject* hitTest(glm::vec2 p) const;
  Button* buttonAt(glm::vec2 p) const;
  // A tap straight into the controls, for tests of the widgets: clicks the button under p and
  // returns true, or returns false when no control is there. The game's fingers, the bot's among
  // them, go through the PointerRouter (engine/ui/pointer_router.h), which acts on the release.
  bool press(glm::vec2 p);

 private:
  World& world_;
  Ref<GameObject> selected_;
  glm::vec2 canvas_{1080.0f, 1920.0f};
  Insets insets_;
};

}  // namespace sky

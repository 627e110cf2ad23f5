/*
 * Finds layout faults in the user interface as it stands now, by arithmetic on rectangles and
 * tables of character widths. A first pass, judge, walks the widgets in drawing order, clips them,
 * drops what a backdrop hides, measures each text and reports the faults that concern one widget.
 * checkLayout then compares the remaining widgets in pairs, while shownTexts runs the same first
 * pass just for the text rectangles. Drawing order matters throughout: a later entry in the list
 * is drawn over an earlier one.
 */
#include "engine/ui/layout_check.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sky {

// Greedy wrap: a line takes words for as long as the joined text still fits. Line breaks in the
// text are kept, so an empty text gives one empty line, and a trailing break adds an empty last
// line that counts towards the height.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& lineWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    // A width of zero or less turns wrapping off. A paragraph that fits keeps its spaces, while
    // the wrapping branch below drops leading ones.
    if (maxWidth <= 0 || lineWidth(para) <= maxWidth) {
      lines.emplace_back(para);
    } else {
      std::string line;
      size_t w = 0;
      while (w < para.size()) {
        size_t sp = para.find(' ', w);
        if (sp == std::string_view::npos) sp = para.size();
        const std::string_view word = para.substr(w, sp - w);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The check for an empty line lets a word wider than maxWidth stand alone, unsplit,
        // without an empty line pushed before it. With maxWidth 10, a space of 1 and words 4, 5
        // and 3 wide, the first two fill a line (4 + 1 + 5) and the third starts the next.
        if (!line.empty() && lineWidth(candidate) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        w = sp + 1;
      }
      lines.push_back(line);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

namespace {

// Advance widths of the printable ASCII characters (32..126) of DejaVu Sans and DejaVu Sans Bold,
// as fractions of the font size (ascent 1901 + descent 483 font units).
constexpr float kRegular[95] = {
    0.2731f, 0.3444f, 0.3951f, 0.7198f, 0.5466f, 0.8163f, 0.6699f, 0.2362f, 0.3352f, 0.3352f, 0.4295f, 0.7198f,
    0.2731f, 0.3100f, 0.2731f, 0.2894f, 0.5466f, 0.5466f, 0.5466f, 0.5466f, 0.5466f, 0.5466f, 0.5466f, 0.5466f,
    0.5466f, 0.5466f, 0.2894f, 0.2894f, 0.7198f, 0.7198f, 0.7198f, 0.4560f, 0.8591f, 0.5877f, 0.5893f, 0.5998f,
    0.6615f, 0.5428f, 0.4941f, 0.6657f, 0.6460f, 0.2534f, 0.2534f, 0.5633f, 0.4786f, 0.7412f, 0.6426f, 0.6762f,
    0.5180f, 0.6762f, 0.5969f, 0.5453f, 0.5247f, 0.6288f, 0.5877f, 0.8494f, 0.5885f, 0.5247f, 0.5885f, 0.3352f,
    0.2894f, 0.3352f, 0.7198f, 0.4295f, 0.4295f, 0.5264f, 0.5453f, 0.4723f, 0.5453f, 0.5285f, 0.3024f, 0.5453f,
    0.5445f, 0.2387f, 0.2387f, 0.4975f, 0.2387f, 0.8368f, 0.5445f, 0.5256f, 0.5453f, 0.5453f, 0.3532f, 0.4476f,
    0.3368f, 0.5445f, 0.5084f, 0.7026f, 0.5084f, 0.5084f, 0.4509f, 0.5466f, 0.2894f, 0.5466f, 0.7198f};
constexpr float kBold[95] = {
    0.2991f, 0.3918f, 0.4476f, 0.7198f, 0.5977f, 0.8607f, 0.7492f, 0.2630f, 0.3926f, 0.3926f, 0.4492f, 0.7198f,
    0.3263f, 0.3565f, 0.3263f, 0.3138f, 0.5977f, 0.5977f, 0.5977f, 0.5977f, 0.5977f, 0.5977f, 0.5977f, 0.5977f,
    0.5977f, 0.5977f, 0.3435f, 0.3435f, 0.7198f, 0.7198f, 0.7198f, 0.4983f, 0.8591f, 0.6648f, 0.6548f, 0.6305f,
    0.7131f, 0.5868f, 0.5868f, 0.7051f, 0.7190f, 0.3196f, 0.3196f, 0.6657f, 0.5474f, 0.8549f, 0.7190f, 0.7303f,
    0.6296f, 0.7303f, 0.6615f, 0.6187f, 0.5860f, 0.6976f, 0.6648f, 0.9476f, 0.6623f, 0.6221f, 0.6229f, 0.3926f,
    0.3138f, 0.3926f, 0.7198f, 0.4295f, 0.4295f, 0.5797f, 0.6149f, 0.5092f, 0.6149f, 0.5826f, 0.3737f, 0.6149f,
    0.6116f, 0.2945f, 0.2945f, 0.5713f, 0.2945f, 0.8951f, 0.6116f, 0.5902f, 0.6149f, 0.6149f, 0.4237f, 0.5113f,
    0.4107f, 0.6116f, 0.5600f, 0.7936f, 0.5541f, 0.5600f, 0.5000f, 0.6116f, 0.3138f, 0.6116f, 0.7198f};
// Any other character (stars, arrows, ticks, accented letters) is measured as wide as the font size:
// wider than all of those the game uses.
constexpr float kOther = 1.0f;
// The least room between a control's label and the control's edge, as a part of its shorter side.
constexpr float kControlMargin = 0.15f;

// One widget that is drawn or can be pressed. Several flags may hold at once, as for a button with
// its own picture. The pointer is borrowed from the world, so these must not outlive its objects.
struct Judged {
  GameObject* go;
  Rect rect;     // the widget's rectangle
  Rect visible;  // its part inside the clips above it
  Rect ink;      // text: where the lines fall; otherwise the visible rectangle
  bool text = false, image = false, control = false, overlay = false;
};

// Rectangles that lie apart give a max below the min on some axis, which empty and meets rely on.
Rect intersect(const Rect& a, const Rect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }
// The shared part must exceed tol on both axes, so widgets that just touch do not meet: with tol
// 1, an overlap of 40 x 0.5 does not count.
bool meets(const Rect& a, const Rect& b, float tol) {
  const glm::vec2 s = intersect(a, b).size();
  return s.x > tol && s.y > tol;
}
bool inside(const Rect& inner, const Rect& outer, float tol) {
  return inner.min.x >= outer.min.x - tol && inner.min.y >= outer.min.y - tol && inner.max.x <= outer.max.x + tol &&
         inner.max.y <= outer.max.y + tol;
}
bool empty(const Rect& r) { return r.max.x <= r.min.x || r.max.y <= r.min.y; }

// The walk starts at b's parent, so an object is not its own ancestor.
bool isAncestor(const GameObject& a, const GameObject& b) {  // a above b
  for (const Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &a) return true;
  return false;
}
bool related(const GameObject& a, const GameObject& b) { return isAncestor(a, b) || isAncestor(b, a); }

std::string pathOf(const GameObject& go) {
  std::string p = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

const GameObject& rootOf(const GameObject& go) {
  const Transform* t = &go.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

}  // namespace

// Works on UTF-8 bytes: continuation bytes (0x80 to 0xBF) add nothing, so a two-byte letter counts
// once. "Hi" in the regular face at size 100 is (0.6460 + 0.2387) * 100 * 1.002, about 88.65.
float textLineWidth(std::string_view text, float size, bool bold) {
  const float* table = bold ? kBold : kRegular;
  float w = 0;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) w += table[c - 32];
    else if (c >= 0xC0 || c < 0x80) w += kOther;  // the first byte of any other character
  }
  return w * size * 1.002f;  // the table is rounded to four places: round up
}

// The texts are indexed by the number of the kind, so their order must follow LayoutFault::Kind
// and a new kind needs an entry here.
std::string LayoutFault::describe() const {
  static const char* const kinds[] = {"text wider than its box", "text taller than its box", "overlaps",
                                      "text covered by", "outside the canvas", "overlay over the control",
                                      "text crowding the edge of its control", "control under the advert banner"};
  return str(widget, ": ", kinds[static_cast<int>(kind)], other.empty() ? "" : " ", other);
}

namespace {

// What is on screen now, in drawing order, with where each text's lines fall.
std::vector<Judged> judge(const World& world, const LayoutOptions& options, std::vector<LayoutFault>* faults) {
  const Ui& ui = const_cast<World&>(world).ui();
  const Rect canvas{{0.0f, 0.0f}, ui.canvasSize()};
  const float tol = options.tolerance;
  std::vector<Judged> all;
  for (GameObject* go : ui.drawOrder()) {
    Judged j{go, ui.rectOf(*go), {}, {}};
    j.visible = j.rect;
    // Clips add up over all ancestors. The widget's own clipChildren is not applied, since it
    // concerns only what lies below it.
    for (const Transform* t = go->transform().parent(); t; t = t->parent())
      if (const auto* r = t->gameObject().getComponent<UIRect>(); r && r->clipChildren)
        j.visible = intersect(j.visible, ui.rectOf(t->gameObject()));
    // A widget wholly off the canvas leaves here, so OffCanvas is reported only for one that is
    // partly on it.
    if (empty(j.visible) || empty(intersect(j.visible, canvas))) continue;  // nothing of it is drawn
    const Image* img = go->getComponent<Image>();
    const Text* txt = go->getComponent<Text>();
    j.image = img && img->enabled() && img->color.a > 0.05f;
    j.text = txt && txt->enabled() && !txt->text.empty() && txt->color.a > 0.05f;
    j.control = go->getComponent<Button>() != nullptr;
    j.overlay = std::find(options.overlays.begin(), options.overlays.end(), rootOf(*go).name()) != options.overlays.end();
    // A button with neither picture nor text stays in the list, because a bare tap area can still
    // clash with other controls.
    if (!j.image && !j.text && !j.control) continue;
    j.ink = j.visible;
    all.push_back(j);
  }
  // A full-screen backdrop that takes presses hides what was drawn before it.
  size_t first = 0;
  // The last match wins: with backdrops at 3 and 7, entries 0 to 6 go and the one at 7 stays. With
  // no match, nothing is erased. This comes before the checks so that hidden widgets raise no
  // faults.
  for (size_t i = 0; i < all.size(); ++i) {
    const Image* img = all[i].go->getComponent<Image>();
    if (!all[i].overlay && img && img->enabled() && img->raycastTarget && inside(canvas, all[i].rect, 0.5f)) first = i;
  }
  all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first));

  // shownTexts passes no list; the loop below must still run for it, as it works out the ink.
  auto fault = [&](LayoutFault::Kind k, const Judged& a) {
    if (faults) faults->push_back({k, pathOf(*a.go), std::string()});
  };
  for (Judged& j : all) {
    // Tests the clipped part, so content that a scrolling area cuts off is not reported.
    if (!inside(j.visible, canvas, tol)) fault(LayoutFault::Kind::OffCanvas, j);
    if (j.control && !j.overlay)
      for (const Rect& banner : options.banners)
        if (meets(j.visible, banner, tol)) fault(LayoutFault::Kind::UnderBanner, j);
    if (!j.text) continue;
    const Text& t = *j.go->getComponent<Text>();
    // The widget's scale is applied to the font size so that the text compares with its box on the
    // canvas. The absolute value handles flipped widgets, and the floor keeps a scale of zero from
    // giving size zero.
    const float size = t.fontSize * std::max(std::abs(ui.scaleOf(*j.go).y), 1e-3f);
    const Rect box = j.rect;
    const auto width = [&](std::string_view s) { return textLineWidth(s, size, t.bold); };
    const std::vector<std::string> lines = wrapLines(t.text, box.size().x, width);
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, width(l));
    const float h = textLineHeight(size) * static_cast<float>(lines.size());
    // The lines were already wrapped to the box, so this means that a single word is wider than
    // the box.
    if (w > box.size().x + tol) fault(LayoutFault::Kind::TextTooWide, j);
    if (h > box.size().y + tol) fault(LayoutFault::Kind::TextTooTall, j);
    // The ink is one block as wide as the widest line and centred vertically. In a box from 0 to
    // 200, a width of 120 starts at 0, 80 or 40 for left, right or centre.
    const float x0 = t.align == TextAlign::Left ? box.min.x : t.align == TextAlign::Right ? box.max.x - w : box.center().x - w / 2;
    j.ink = intersect({{x0, box.center().y - h / 2}, {x0 + w, box.center().y + h / 2}}, j.visible);
    // A control's own label needs air inside it: the rounded ends take part of its box.
    const Transform* up = j.go->transform().parent();
    const Button* b = up ? up->gameObject().getComponent<Button>() : nullptr;
    const Image* face = b ? b->gameObject().getComponent<Image>() : nullptr;
    if (face && face->enabled() && face->color.a > 0.05f) {  // a drawn control, not a bare tap area
      const Rect c = ui.rectOf(b->gameObject());
      // A control of 200 x 60 gives a margin of 0.15 * 60 = 9, so its label must lie within 9 to
      // 191 across and 9 to 51 down, give or take the tolerance.
      const float margin = kControlMargin * std::min(c.size().x, c.size().y);
      const glm::vec2 mid = j.ink.center();
      const bool onIt = mid.x > c.min.x && mid.x < c.max.x && mid.y > c.min.y && mid.y < c.max.y;  // not a caption
      if (onIt && !inside(j.ink, {c.min + margin, c.max - margin}, tol)) fault(LayoutFault::Kind::Crowded, j);
    }
  }
  return all;
}

}  // namespace

// Text whose lines all fall outside the clips has empty ink and is left out.
std::vector<ShownText> shownTexts(const World& world, const LayoutOptions& options) {
  std::vector<ShownText> out;
  for (const Judged& j : judge(world, options, nullptr))
    if (j.text && !empty(j.ink)) out.push_back({j.go, pathOf(*j.go), j.ink});
  return out;
}

std::vector<LayoutFault> checkLayout(const World& world, const LayoutOptions& options) {
  const float tol = options.tolerance;
  std::vector<LayoutFault> faults;
  const std::vector<Judged> all = judge(world, options, &faults);
  auto fault = [&](LayoutFault::Kind k, const Judged& a, const Judged* b) {
    faults.push_back({k, pathOf(*a.go), b ? pathOf(*b->go) : std::string()});
  };
  for (size_t a = 0; a < all.size(); ++a) {
    const Judged& A = all[a];
    for (size_t b = a + 1; b < all.size(); ++b) {
      const Judged& B = all[b];  // drawn over A
      // A label on its own button, or a panel and its contents, overlap by design.
      if (related(*A.go, *B.go)) continue;
      // Between an overlay and a normal widget only a control matters, whichever of the two is
      // drawn on top.
      if (A.overlay != B.overlay) {
        const Judged& over = A.overlay ? A : B;
        const Judged& control = A.overlay ? B : A;
        if (control.control && meets(over.visible, control.visible, tol))
          fault(LayoutFault::Kind::OverlayOverControl, over, &control);
        continue;
      }
      // The chain yields at most one fault for a pair, and the first match decides its kind: two
      // overlapping buttons with their own texts are reported once, as controls.
      if (A.control && B.control && meets(A.visible, B.visible, tol)) fault(LayoutFault::Kind::Overlap, A, &B);
      else if (A.text && B.text && meets(A.ink, B.ink, tol)) fault(LayoutFault::Kind::Overlap, B, &A);
      else if (A.text && B.image && meets(A.ink, B.visible, tol)) fault(LayoutFault::Kind::Covered, A, &B);
      // Text over a picture belongs on it (a label on a panel) or clear of it, not across its edge.
      else if (A.image && B.text && meets(B.ink, A.visible, tol) && !inside(B.ink, A.visible, tol))
        fault(LayoutFault::Kind::Overlap, B, &A);
    }
  }
  return faults;
}

}  // namespace sky

// A check of a laid-out screen, on the widget model alone: text that does not fit its box, controls
// that overlap, widgets that leave the canvas, text that another widget covers or crosses, and an
// overlay (a toast) over a control, a control under an advert banner, and a control's label that
// runs to its edge. Text is measured with the advance widths of the DejaVu Sans
// faces the front end draws with (never narrower than the front end draws it, kerning left out)
// and wrapped by the same rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace sky {

class World;

// Splits text into lines no wider than maxWidth (words kept whole, explicit newlines kept) by the
// given line width; maxWidth <= 0 keeps each paragraph on one line.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth,
                                   const std::function<float(std::string_view)>& lineWidth);

// The width of one line of text at a font size (the front end's size: the font's ascent-to-descent
// height in pixels), and the height of a line.
float textLineWidth(std::string_view text, float size, bool bold);
inline float textLineHeight(float size) { return size; }  // DejaVu Sans has no line gap

struct LayoutFault {
  enum class Kind { TextTooWide, TextTooTall, Overlap, Covered, OffCanvas, OverlayOverControl, Crowded, UnderBanner };
  Kind kind;
  std::string widget, other;  // paths from the canvas ("Canvas/WonUI/Title"); other may be empty
  std::string describe() const;
};

struct LayoutOptions {
  // Root canvases whose widgets are overlays that must leave every control free (toasts).
  std::vector<std::string> overlays;
  // Where the front end draws advert banners over the screens (canvas units): no control may lie
  // under one, since a tap there reaches only the banner.
  std::vector<Rect> banners = {};
  float tolerance = 2.0f;  // pixels a box may be missed by before it counts
};

// The faults of what is on screen now. Widgets below the topmost full-screen backdrop that takes
// presses are hidden by it and left out; a widget under a clipping rectangle is judged by its part
// inside the clip, and not at all when nothing of it is inside.
std::vector<LayoutFault> checkLayout(const World& world, const LayoutOptions& options = {});

// The texts the check sees on screen now (below no full-screen backdrop), each with where its lines
// fall on the canvas: what a look at the rendered frame measures.
struct ShownText {
  GameObject* go;
  std::string path;
  Rect ink;
};
std::vector<ShownText> shownTexts(const World& world, const LayoutOptions& options = {});

}  // namespace sky

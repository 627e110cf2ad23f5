// Draws the screens: every widget of engine.ui().drawOrder() (images with their sprites and fills,
// text, sliders, the pressed and greyed looks of buttons), plus the primitives the front end's own
// overlays use. Coordinates are canvas units, y up. Needs a current GL context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/input_mapping.h"
#include "engine/ui/ui.h"

namespace sky {

class World;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  // Loads the fonts (the game's face from assetsDir/fonts, DejaVu for what it lacks, DejaVu alone
  // when assetsDir is empty or its face cannot be read) and compiles the shader; false with a
  // message (a missing DejaVu names the files looked for).
  bool init(std::string* error, const std::string& assetsDir = "");

  // The screens' leading full-screen plain layers (a dimming or tinting rectangle straight over
  // the 3D scene) composed into one premultiplied colour, to be folded into the scene's shading
  // (a software rasteriser then blends no extra full-screen layer); fully transparent when there
  // is none. The next drawWidgets of this world leaves those layers out.
  glm::vec4 takeVeil(const World& world);

  // Draws into the viewport, which spans `canvas` units.
  void begin(const Viewport& viewport, glm::vec2 canvas);
  // The widgets of every active canvas; pressed is the control held down now (drawn pushed in).
  void drawWidgets(const World& world, const Button* pressed);
  void sprite(std::string_view name, const Rect& r, glm::vec4 color, float degrees = 0, FillMethod fill = FillMethod::None,
              float amount = 1);
  void text(std::string_view s, const Rect& r, float size, glm::vec4 color, TextAlign align = TextAlign::Center,
            bool bold = false, float degrees = 0);
  float textWidth(std::string_view s, float size, bool bold) const;
  void end();

  int drawCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky

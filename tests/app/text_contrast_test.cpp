// Every text of the screen walk, rendered offscreen at three window shapes, read against what lies
// right around its letters in the picture: the scene, a panel, or the outline drawn with it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "app/input_mapping.h"
#include "autoplay/screen_walk.h"
#include "content/afford_look.h"
#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/ui/layout_check.h"
#include "services/plugin_host.h"
#include "tests/content/content_fixture.h"

namespace {

// A picture read back from GL: rows from the bottom, as the canvas's y.
struct Picture {
  std::vector<unsigned char> rgba;
  glm::ivec2 size{0};
  glm::vec3 at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

float luminance(glm::vec3 c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The contrast of a text in its pixel box: its letters are the pixels the text changed most
// (between the frame with texts and the one without), and what they are read against is the ring
// two pixels out from them, in the frame with texts (an outline or shadow drawn with the text counts).
// The median over the ring; 1 when the text changed nothing (it is hidden).
float textContrast(const Picture& with, const Picture& without, glm::ivec2 lo, glm::ivec2 hi) {
  lo = glm::clamp(lo, glm::ivec2(0), with.size - 1);
  hi = glm::clamp(hi, glm::ivec2(0), with.size - 1);
  const glm::ivec2 n = hi - lo + 1;
  if (n.x < 3 || n.y < 3) return 1.0f;
  std::vector<float> diff(static_cast<size_t>(n.x * n.y));
  float most = 0;
  for (int y = 0; y < n.y; ++y)
    for (int x = 0; x < n.x; ++x) {
      const glm::vec3 d = glm::abs(with.at(lo.x + x, lo.y + y) - without.at(lo.x + x, lo.y + y));
      most = std::max(most, diff[y * n.x + x] = std::max({d.r, d.g, d.b}));
    }
  if (most < 0.1f) return 1.0f;
  std::vector<char> core(diff.size());
  std::vector<float> letters;
  for (size_t i = 0; i < diff.size(); ++i)
    if ((core[i] = diff[i] >= 0.7f * most)) letters.push_back(luminance(with.at(lo.x + static_cast<int>(i) % n.x, lo.y + static_cast<int>(i) / n.x)));
  std::nth_element(letters.begin(), letters.begin() + letters.size() / 2, letters.end());
  const float letter = letters[letters.size() / 2];
  // Chebyshev distance to the nearest letter pixel, up to 2.
  auto near = [&](int x, int y, int r) {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < n.x && v < n.y && core[v * n.x + u]) return true;
      }
    return false;
  };
  std::vector<float> ring;
  for (int y = 0; y < n.y; ++y)
    for (int x = 0; x < n.x; ++x)
      if (!near(x, y, 1) && near(x, y, 2)) ring.push_back(contrast(letter, luminance(with.at(lo.x + x, lo.y + y))));
  if (ring.empty()) return 1.0f;
  std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
  return ring[ring.size() / 2];
}

constexpr float kLeast = 4.5f;

// The lowest contrast of each text over the walk at one window shape, and the stops where it read
// under kLeast; false when no GL context can be had.
bool walkAt(glm::ivec2 shape, std::map<std::string, float>& worst, std::vector<std::string>& faint) {
  std::string error;
  std::unique_ptr<sky::GlWindow> window = sky::GlWindow::open(shape.x, shape.y, false, 4, &error);
  if (!window) return false;
  auto renderer = std::make_unique<sky::FrameRenderer>();
  if (!renderer->init(&error)) {
    ADD_FAILURE() << error;
    return false;
  }

  const glm::ivec2 drawable = window->drawableSize();
  const sky::CanvasFit fit = sky::fitCanvas(drawable);
  content_test::OfflineGame game(sky::str("skydisc_contrast_", shape.x, "x", shape.y), 3, fit.canvas);
  sky::Engine* engine = game.engine.get();
  const sky::Viewport& vp = fit.viewport;
  const glm::vec2 canvas = fit.canvas;
  auto toPixels = [&](glm::vec2 p) { return glm::vec2(vp.x, vp.y) + p / canvas * glm::vec2(vp.width, vp.height); };
  sky::Toasts toasts;
  sky::AdvertOverlay adverts;
  auto picture = [&] {
    renderer->draw(*engine, drawable, engine->time().unscaledTime, nullptr, toasts, adverts);
    Picture p;
    p.rgba = window->readPixels(&p.size);
    window->swap();
    return p;
  };
  WalkOptions options;
  options.seed = 3;
  walkScreens(*engine, [&](const std::string& stop) {
    const Picture with = picture();
    std::vector<sky::Text*> texts;
    for (sky::GameObject* go : engine->ui().drawOrder())
      if (auto* t = go->getComponent<sky::Text>(); t && t->enabled()) texts.push_back(t);
    for (sky::Text* t : texts) t->setEnabled(false);
    const Picture without = picture();
    for (sky::Text* t : texts) t->setEnabled(true);
    for (const sky::ShownText& s : sky::shownTexts(*engine, {{"ToastPopUp"}})) {
      const sky::Text* t = s.go->getComponent<sky::Text>();
      const glm::vec2 a = toPixels(s.ink.min), b = toPixels(s.ink.max);
      const float c = textContrast(with, without, glm::ivec2(glm::floor(a)), glm::ivec2(glm::ceil(b)) - 1);
      const std::string key = sky::str(s.path, " \"", t->text, "\"");
      if (c < kLeast) faint.push_back(sky::str(shape.x, "x", shape.y, " ", stop, ": ", key, " ", std::round(c * 100) / 100, ":1"));
      worst[s.path] = worst.count(s.path) ? std::min(worst[s.path], c) : c;
    }
  }, options);
  return true;
}

// The measure on made-up pictures: a stroke of "text" on a background, with and without an outline.
TEST(TextContrast, IsReadFromTheLettersAndTheRingAroundThem) {
  auto picture = [](glm::vec3 bg, glm::vec3 ink, float outline, glm::vec3 edge) {
    Picture p;
    p.size = {40, 20};
    p.rgba.resize(40 * 20 * 4);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const float d = std::max(std::max(10.0f - x, x - 29.0f), std::max(8.0f - y, y - 11.0f));  // outside the stroke
        const glm::vec3 c = d <= 0 ? ink : d <= outline ? edge : bg;
        unsigned char* px = &p.rgba[(static_cast<size_t>(y) * 40 + x) * 4];
        for (int k = 0; k < 3; ++k) px[k] = static_cast<unsigned char>(std::lround(c[k] * 255));
        px[3] = 255;
      }
    return p;
  };
  const glm::vec3 white(1.0f), black(0.0f), grey(0.46f);
  const Picture bg = picture(white, white, 0, white);
  EXPECT_NEAR(textContrast(picture(white, black, 0, white), bg, {0, 0}, {39, 19}), 21.0f, 0.1f);
  EXPECT_NEAR(textContrast(picture(white, grey, 0, white), bg, {0, 0}, {39, 19}), 4.5f, 0.3f);
  EXPECT_FLOAT_EQ(textContrast(bg, bg, {0, 0}, {39, 19}), 1.0f) << "a text that changed nothing is not read";
  // White letters on white read only with their outline.
  EXPECT_NEAR(textContrast(picture(white, white, 3, black), bg, {0, 0}, {39, 19}), 21.0f, 0.1f);
}

// The walk shows each button in one state; a label must also read on the faces it is not shown
// with there: a purchase greyed or not, the roster's buy and select buttons.
TEST(TextContrast, EveryButtonLabelReadsOnEachFaceItsButtonCanShow) {
  content_test::OfflineGame game("skydisc_contrast_faces", 3, {1080, 1920});
  game.engine->step();  // the scene's screens are built
  int read = 0;
  for (sky::Button* b : game.engine->findObjectsOfType<sky::Button>(true)) {
    const sky::Image* face = b->gameObject().getComponent<sky::Image>();
    if (!face || face->sprite != "button" || face->color.a < 0.5f) continue;  // no face of the kit's, or a clear one
    std::vector<glm::vec4> faces{face->color};
    if (const AffordLook* look = b->gameObject().getComponent<AffordLook>()) faces.push_back(look->greyed);
    const sky::Transform& t = b->gameObject().transform();
    for (int k = 0; k < t.childCount(); ++k)
      if (const sky::Text* label = t.child(k)->gameObject().getComponent<sky::Text>())
        for (glm::vec4 f : faces) {
          ++read;
          EXPECT_GE(contrast(luminance(glm::vec3(label->color)), luminance(glm::vec3(f))), kLeast)
              << b->gameObject().name() << "/" << t.child(k)->gameObject().name() << " \"" << label->text << "\" on "
              << testing::PrintToString(std::vector<float>{f.r, f.g, f.b});
        }
  }
  EXPECT_GT(read, 20) << "the menu's buttons were all read";
}

TEST(TextContrast, EveryTextOfTheWalkReadsAgainstWhatIsAroundItAtThreeWindowShapes) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::map<std::string, float> worst;  // by text, over the stops and shapes
  std::vector<std::string> faint;
  for (glm::ivec2 shape : {glm::ivec2(540, 1170), glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
    const bool drawn = walkAt(shape, worst, faint);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!drawn) GTEST_SKIP() << "no OpenGL context can be created here";
  }
  std::ostringstream report;
  for (const std::string& f : faint) report << f << "\n";
  EXPECT_TRUE(faint.empty()) << "texts under " << kLeast << ":1 against what lies around them:\n" << report.str();
  EXPECT_GT(worst.size(), 100u) << "the walk's texts were all measured";
}

}  // namespace

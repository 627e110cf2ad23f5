// Every text of the screen walk, rendered offscreen at three window shapes, read against what lies
// right around its letters in the picture: the scene, a panel, or the outline drawn with it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "app/input_mapping.h"
#include "autoplay/screen_walk.h"
#include "base/game_statics.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/ui/layout_check.h"
#include "services/plugin_host.h"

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

// Texts over the play and the result screens that read too faintly until they are drawn with an
// outline; an entry that reads well must go from here.
const std::set<std::string> kFaintUntilOutlined{};

constexpr float kLeast = 4.5f;

class TextContrast : public testing::TestWithParam<glm::ivec2> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_P(TextContrast, EveryTextOfTheWalkReadsAgainstWhatIsAroundIt) {
  const glm::ivec2 shape = GetParam();
  std::string error;
  std::unique_ptr<sky::GlWindow> window = sky::GlWindow::open(shape.x, shape.y, false, &error);
  if (!window) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
  auto renderer = std::make_unique<sky::FrameRenderer>();
  ASSERT_TRUE(renderer->init(&error)) << error;

  resetGameStatics();
  const std::filesystem::path data = std::filesystem::temp_directory_path() / sky::str("skydisc_contrast_", shape.x, "x", shape.y);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  auto engine = std::make_unique<sky::Engine>();
  engine->random().setSeed(3);
  GameSettings settings;
  settings.assetsDir = SKY_SOURCE_DIR "/assets";
  settings.dataDir = data;
  settings.services = "offline";
  settings.headless = true;
  std::unique_ptr<services::PluginHost> host = registerGameContent(*engine, settings);
  engine->loadSceneNow(engine->sceneNames().front());

  const glm::ivec2 drawable = window->drawableSize();
  const sky::CanvasFit fit = sky::fitCanvas(drawable);
  const sky::Viewport& vp = fit.viewport;
  const glm::vec2 canvas = fit.canvas;
  engine->ui().setCanvasSize(canvas);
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
  std::vector<std::string> faint, readsWell;
  std::map<std::string, float> worst;  // by text, over the stops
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
      if (c < kLeast) faint.push_back(sky::str(stop, ": ", key, " ", std::round(c * 100) / 100, ":1"));
      worst[s.path] = worst.count(s.path) ? std::min(worst[s.path], c) : c;
    }
  }, options);
  engine.reset();
  host.reset();
  renderer.reset();
  window.reset();
  std::filesystem::remove_all(data);

  std::vector<std::string> unexpected;
  for (const std::string& f : faint) {
    const std::string path = f.substr(f.find(": ") + 2, f.find(" \"") - f.find(": ") - 2);
    if (!kFaintUntilOutlined.count(path)) unexpected.push_back(f);
  }
  for (const std::string& path : kFaintUntilOutlined)
    if (worst.count(path) && worst[path] >= kLeast) readsWell.push_back(path);
  std::ostringstream report;
  for (const std::string& f : unexpected) report << f << "\n";
  EXPECT_TRUE(unexpected.empty()) << "texts under " << kLeast << ":1 against what lies around them:\n" << report.str();
  EXPECT_TRUE(readsWell.empty()) << "read well now, so no longer listed as faint: " << testing::PrintToString(readsWell);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, TextContrast, testing::Values(glm::ivec2(540, 1170), glm::ivec2(540, 960), glm::ivec2(1280, 720)),
                         [](const testing::TestParamInfo<glm::ivec2>& i) { return sky::str(i.param.x, "x", i.param.y); });

}  // namespace

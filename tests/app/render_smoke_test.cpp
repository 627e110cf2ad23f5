// Renders a moment of play and a menu with SDL's offscreen driver and checks the pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/frame_renderer.h"
#include "app/gl_window.h"
#include "content/screen_kit.h"
#include "engine/core/world.h"
#include "demo_scene.h"
#include "engine/log/log.h"

namespace {

struct Picture {
  std::vector<unsigned char> rgba;
  glm::ivec2 size{0};
  glm::ivec3 at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * size.x + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

class RenderSmoke : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void SetUp() override {
    std::string error;
    window_ = sky::GlWindow::open(540, 960, false, &error);
    if (!window_) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    renderer_ = std::make_unique<sky::FrameRenderer>();
    ASSERT_TRUE(renderer_->init(&error)) << error;
  }
  void TearDown() override {
    renderer_.reset();  // its GL objects go while the context is still there
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Picture render(sky::World& world, const std::string& file) {
    sky::Toasts toasts;
    sky::AdvertOverlay adverts;
    for (int i = 0; i < 2; ++i) renderer_->draw(world, window_->drawableSize(), 1.0, nullptr, toasts, adverts);
    Picture p;
    p.rgba = window_->readPixels(&p.size);
    const auto dir = std::filesystem::temp_directory_path() / "skydisc_test_app";
    std::filesystem::create_directories(dir);
    sky::writePng((dir / file).string(), p.rgba, p.size);
    return p;
  }

  std::unique_ptr<sky::GlWindow> window_;
  std::unique_ptr<sky::FrameRenderer> renderer_;
};

int distinctColours(const Picture& p) {
  std::set<int> seen;
  for (size_t i = 0; i < p.rgba.size(); i += 4 * 97) seen.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
  return static_cast<int>(seen.size());
}

TEST_F(RenderSmoke, PlayMomentShowsTheGrassAndIsNotOneColour) {
  sky::World world;
  sky::log::Capture cap;
  demo::buildPlayMoment(world);
  const Picture p = render(world, "play.png");
  ASSERT_EQ(p.size, glm::ivec2(540, 960));
  EXPECT_GT(distinctColours(p), 200);
  // Grass green fills much of the lower half, where the camera looks down the field.
  int green = 0, total = 0;
  for (int y = p.size.y / 2; y < p.size.y; y += 3)
    for (int x = 0; x < p.size.x; x += 3) {
      const glm::ivec3 c = p.at(x, y);
      green += c.g > c.r + 25 && c.g > c.b + 25;
      ++total;
    }
  EXPECT_GT(green, total / 3);
  // The sky is at the top and is blue, not green.
  const glm::ivec3 sky = p.at(p.size.x / 2, 5);
  EXPECT_GT(sky.b, sky.g);
  EXPECT_EQ(cap.errorCount(), 0) << "every mesh and texture of the scene is one the front end knows";
}

TEST_F(RenderSmoke, MenuShowsItsTextAndControls) {
  sky::World withTitle, without;
  demo::buildMenu(withTitle, "SKYDISC");
  demo::buildMenu(without, "");
  const Picture a = render(withTitle, "menu.png"), b = render(without, "menu_untitled.png");
  EXPECT_GT(distinctColours(a), 20);
  // The title's glyphs change the pixels of its band (top of the screen, reference y 1520..1720).
  int changed = 0, yellow = 0;
  for (int y = 200 * 960 / 1920; y < 400 * 960 / 1920; ++y)
    for (int x = 0; x < a.size.x; ++x) {
      const glm::ivec3 ca = a.at(x, y), cb = b.at(x, y);
      changed += glm::any(glm::notEqual(ca, cb));
      yellow += ca.r > 200 && ca.g > 160 && ca.b < 100;
    }
  EXPECT_GT(changed, 2000);
  EXPECT_GT(yellow, 1000);
  // Play stays green; the greyed Penalty control below it is drawn grey (reference (290, 860) and (290, 630)).
  const glm::ivec3 play = a.at(290 / 2, (1920 - 860) / 2), greyed = a.at(290 / 2, (1920 - 630) / 2);
  EXPECT_GT(play.g, play.r + 40);
  EXPECT_LT(std::abs(greyed.r - greyed.g) + std::abs(greyed.g - greyed.b), 40);
}

// A strip taller than its clipping window shows only inside the window; unclipped, it spills.
TEST_F(RenderSmoke, ClippingRectangleKeepsItsChildrenInside) {
  for (bool clip : {true, false}) {
    sky::World world;
    auto& canvas = kit::canvas(world, "Canvas", 0);
    auto& window = kit::rect(world, canvas, "Window", {0.5f, 0.5f}, {0, 0}, {200, 200});
    window.getComponent<sky::UIRect>()->clipChildren = clip;
    kit::image(kit::rect(world, window, "Strip", {0.5f, 0.5f}, {0, 0}, {200, 800}), "white", {1, 0, 0, 1});
    const Picture p = render(world, clip ? "clipped.png" : "unclipped.png");
    const glm::ivec3 inside = p.at(540 / 2, 960 / 2), outside = p.at(540 / 2, 960 / 2 - 150);  // 300 reference pixels up
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 60);
    EXPECT_EQ(outside.r > 200 && outside.g < 60, !clip) << (clip ? "clipped" : "unclipped");
  }
}

}  // namespace

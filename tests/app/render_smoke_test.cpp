// Renders a moment of play and a menu with SDL's offscreen driver and checks the pictures.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/frame_renderer.h"
#include "base/game_statics.h"
#include "content/game_content.h"
#include "content/navigation.h"
#include "engine/engine.h"
#include "match/disc_script.h"
#include "match/player_script.h"
#include "app/gl_window.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "demo_scene.h"
#include "engine/log/log.h"
#include "shown_rewarded.h"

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
    window_ = sky::GlWindow::open(540, 960, false, 0, &error);
    if (!window_) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    renderer_ = std::make_unique<sky::FrameRenderer>();
    ASSERT_TRUE(renderer_->init(&error, SKY_SOURCE_DIR "/assets")) << error;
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

// A full advert covers the play: the scene under it is not drawn at all, and the screen shows the
// advert's backdrop where the advert has nothing of its own.
TEST_F(RenderSmoke, AFullAdvertHidesThePlayUnderIt) {
  sky::World world;
  demo::buildPlayMoment(world);
  ShownRewarded shown;
  sky::Toasts toasts;
  sky::AdvertOverlay adverts;
  adverts.update(&shown.net, 0.0);
  ASSERT_TRUE(adverts.full());
  renderer_->draw(world, window_->drawableSize(), 1.0, nullptr, toasts, adverts);
  EXPECT_EQ(renderer_->scene().drawCalls(), 0);
  Picture p;
  p.rgba = window_->readPixels(&p.size);
  // Reference (100, 300): below the product's glow and left of its INSTALL control.
  const glm::ivec3 c = p.at(100 / 2, (1920 - 300) / 2);
  EXPECT_NEAR(c.r, 23, 2);
  EXPECT_NEAR(c.g, 13, 2);
  EXPECT_NEAR(c.b, 51, 2);
  // Without the advert the same frame draws the play again.
  renderer_->draw(world, window_->drawableSize(), 1.0, nullptr, toasts, sky::AdvertOverlay{});
  EXPECT_GT(renderer_->scene().drawCalls(), 0);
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

// A widget that clips its children: a tall strip in a box shows only inside the box, and a clip
// inside a clip shows only where both rectangles overlap.
TEST_F(RenderSmoke, ClippedChildrenDrawOnlyInsideTheirRectangles) {
  auto build = [](sky::World& w, bool clip) {
    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<sky::Canvas>();
    auto rect = [&](const char* name, sky::GameObject& parent, glm::vec2 at, glm::vec2 size, glm::vec4 colour) -> sky::GameObject& {
      auto& go = w.createObject(name, &parent.transform());
      auto* r = go.addComponent<sky::UIRect>();
      r->sizeDelta = size;
      go.transform().setLocalPosition({at.x, at.y, 0});
      go.addComponent<sky::Image>()->color = colour;
      return go;
    };
    // The box spans reference x 340..740, y 760..1160; the strip runs far above and below it.
    auto& box = rect("Box", canvas, {0, 0}, {400, 400}, {0.1f, 0.1f, 0.2f, 1});
    box.getComponent<sky::UIRect>()->clipChildren = clip;
    rect("Strip", box, {0, 0}, {100, 1400}, {1, 0, 0, 1});
    // A second clip, x 540..940 (its right half outside the box): its child shows on x 540..740.
    auto& inner = rect("Inner", box, {200, -100}, {400, 100}, {0, 0, 0, 0});
    inner.getComponent<sky::UIRect>()->clipChildren = clip;
    rect("Bar", inner, {0, 0}, {1000, 60}, {0, 1, 0, 1});
  };
  sky::World clipped, open;
  build(clipped, true);
  build(open, false);
  const Picture a = render(clipped, "clipped.png"), b = render(open, "unclipped.png");
  // Picture pixels are half the reference units, rows from the top.
  auto at = [](const Picture& p, float x, float y) { return p.at(static_cast<int>(x / 2), static_cast<int>((1920 - y) / 2)); };
  auto red = [](glm::ivec3 c) { return c.r > 200 && c.g < 60 && c.b < 60; };
  auto green = [](glm::ivec3 c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  EXPECT_TRUE(red(at(a, 540, 1100)) && red(at(a, 540, 800))) << "inside the box";
  EXPECT_FALSE(red(at(a, 540, 1200)) || red(at(a, 540, 700))) << "above and below the box";
  EXPECT_TRUE(red(at(b, 540, 1200)) && red(at(b, 540, 700))) << "without the flag the strip spills";
  EXPECT_TRUE(green(at(a, 700, 860)));
  EXPECT_FALSE(green(at(a, 800, 860))) << "inside the inner clip but outside the box";
  EXPECT_FALSE(green(at(a, 500, 860))) << "inside the box but left of the inner clip";
  EXPECT_TRUE(green(at(b, 800, 860)) && green(at(b, 300, 860)));
}

// A mesh whose colour is not opaque lets the grass show through (the zone rings are 35 %).
TEST_F(RenderSmoke, TranslucentMeshesShowWhatLiesBehind) {
  auto build = [](sky::World& w, float alpha) {
    auto& cam = w.createObject("Camera");
    cam.addComponent<sky::Camera>();
    cam.transform().setLocalPosition({0, 4, -8});
    cam.transform().setLocalEulerAngles({25, 0, 0});
    auto& field = w.createObject("Field");
    field.transform().setLocalScale({30, 1, 100});
    field.addComponent<sky::MeshRenderer>()->mesh = sky::meshes::kField;
    if (alpha <= 0) return;
    auto& mark = w.createObject("Mark");
    mark.transform().setLocalPosition({0, 0.05f, 0});
    mark.transform().setLocalScale({6, 1, 6});
    auto* r = mark.addComponent<sky::MeshRenderer>();
    r->mesh = sky::meshes::kPlane;
    r->material.color = {1, 0, 0, alpha};
  };
  sky::World none, opaque, translucent;
  build(none, 0);
  build(opaque, 1);
  build(translucent, 0.35f);
  const Picture n = render(none, "mark_none.png"), o = render(opaque, "mark_opaque.png"),
                t = render(translucent, "mark_translucent.png");
  int covered = 0, between = 0;
  for (int y = 0; y < n.size.y; y += 4)
    for (int x = 0; x < n.size.x; x += 4) {
      const glm::ivec3 cn = n.at(x, y), co = o.at(x, y), ct = t.at(x, y);
      if (co.r < cn.r + 60 || co.g > 60) continue;  // not under the mark
      ++covered;
      between += ct.r > cn.r + 10 && ct.r < co.r && ct.g > co.g + 40;
    }
  ASSERT_GT(covered, 100) << "the mark is in the picture";
  EXPECT_GT(between, covered * 9 / 10);
}

// The scene drawn at half the resolution and drawn up: the same picture, only softer, with the
// screens still drawn on top; and back at the full resolution it is the direct picture again.
TEST_F(RenderSmoke, SceneAtHalfResolutionMatchesTheFullPicture) {
  sky::World world;
  sky::log::Capture cap;
  demo::buildPlayMoment(world);
  const Picture full = render(world, "play_full.png");
  renderer_->setSceneScale(0.5f);
  const Picture half = render(world, "play_half.png");
  ASSERT_EQ(half.size, full.size);
  long diff = 0, far = 0, n = 0;
  for (int y = 0; y < full.size.y; y += 2)
    for (int x = 0; x < full.size.x; x += 2) {
      const glm::ivec3 d = glm::abs(full.at(x, y) - half.at(x, y));
      diff += d.x + d.y + d.z;
      far += d.x + d.y + d.z > 90;
      ++n;
    }
  EXPECT_LT(static_cast<double>(diff) / (3.0 * n), 6.0) << "the mean difference per channel";
  EXPECT_LT(static_cast<double>(far) / n, 0.04) << "pixels far from the full picture";
  EXPECT_GT(distinctColours(half), 200);
  renderer_->setSceneScale(1.0f);
  const Picture again = render(world, "play_again.png");
  EXPECT_EQ(again.rgba, full.rgba);
}

TEST(SceneScale, FollowsThePixelBudgetDownToOneScenePixelPerCssPixel) {
  struct Case { glm::ivec2 drawable; float ratio, budget, scale; };
  const Case cases[] = {
      {{540, 960}, 1, 600000, 1},            // within the budget
      {{1080, 1920}, 1, 600000, 1},          // a 1x screen never draws coarser than its pixels
      {{1170, 2532}, 3, 600000, 0.4500f},    // sqrt(600000 / 2962440)
      {{1170, 2532}, 3, 100000, 1.0f / 3},   // no coarser than a CSS pixel
      {{780, 1688}, 2, 600000, 0.6751f},
      {{0, 0}, 2, 600000, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(sky::sceneScaleFor(c.drawable, c.ratio, c.budget), c.scale, 1e-3) << c.drawable.x << "x" << c.drawable.y;
  // The renderer keeps any scale it is given within (0.1, 1], and a scale that is no number at 1.
  sky::FrameRenderer r;
  for (const auto& [given, kept] : {std::pair{0.5f, 0.5f}, {0.0f, 0.1f}, {-2.0f, 0.1f}, {4.0f, 1.0f}, {NAN, 1.0f}}) {
    r.setSceneScale(given);
    EXPECT_EQ(r.sceneScale(), kept) << given;
  }
}

}  // namespace

namespace {

int differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    n += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 24;
  return n;
}

// The game's own menu: the hero holding the disc stands clear of the menu's controls, so taking
// the controls away uncovers none of him.
TEST_F(RenderSmoke, TheMenuHeroIsNotCutByTheMenuButtons) {
  resetGameStatics();
  sky::Engine engine;
  GameSettings settings;
  settings.assetsDir = SKY_SOURCE_DIR "/assets";
  settings.headless = true;
  settings.withServices = false;
  (void)registerGameContent(engine, settings);
  engine.loadSceneNow(engine.sceneNames().front());
  engine.steps(3);
  DiscScript* disc = engine.findObjectOfType<DiscScript>();
  ASSERT_TRUE(disc && disc->transform().parent());
  sky::GameObject& hero = disc->transform().parent()->gameObject().getComponentInParent<PlayerScript>()->gameObject();
  std::vector<sky::GameObject*> controls;
  for (sky::Button* b : findControl(engine, "MainMenuUI")->getComponentsInChildren<sky::Button>()) controls.push_back(&b->gameObject());
  ASSERT_GE(controls.size(), 4u);
  const auto shot = [&](bool withHero, bool withControls, const char* file) {
    hero.setActive(withHero);
    for (sky::GameObject* c : controls) c->setActive(withControls);
    return render(engine, file);
  };
  const int seen = differing(shot(true, true, "hero.png"), shot(false, true, "hero_gone.png"));
  const int whole = differing(shot(true, false, "hero_alone.png"), shot(false, false, "hero_alone_gone.png"));
  ASSERT_GT(whole, 500);
  EXPECT_GE(seen, whole * 97 / 100) << "the menu's controls hide part of the hero";
}

}  // namespace

namespace {

// Words over the field: with an outline, the letters of a white word on mid-green grass sit on a
// dark ring, so the light pixels of the word meet dark ones, not the grass.
TEST_F(RenderSmoke, OutlinedWordsSitOnADarkRing) {
  auto build = [](sky::World& w, bool outline) {
    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<sky::Canvas>();
    auto& bg = w.createObject("Grass", &canvas.transform());
    bg.addComponent<sky::UIRect>()->sizeDelta = {1080, 1920};
    bg.addComponent<sky::Image>()->color = {0.3f, 0.62f, 0.28f, 1};
    auto& word = w.createObject("Word", &canvas.transform());
    word.addComponent<sky::UIRect>()->sizeDelta = {1000, 200};
    auto* t = word.addComponent<sky::Text>();
    t->text = "SUPER!";
    t->fontSize = 150;
    t->bold = true;
    if (outline) word.addComponent<sky::TextOutline>();
  };
  sky::World plain, outlined;
  build(plain, false);
  build(outlined, true);
  const Picture a = render(plain, "word.png"), b = render(outlined, "word_outlined.png");
  const auto dark = [](glm::ivec3 c) { return c.r + c.g + c.b < 150; };
  int darkPlain = 0, darkOutlined = 0;
  for (int y = 0; y < a.size.y; ++y)
    for (int x = 0; x < a.size.x; ++x) {
      darkPlain += dark(a.at(x, y));
      darkOutlined += dark(b.at(x, y));
    }
  EXPECT_EQ(darkPlain, 0);
  EXPECT_GT(darkOutlined, 1500);
}

}  // namespace

namespace {

// The pixels where two pictures of one frame differ, and how many of them lie on an edge of the
// first (a neighbour of another colour).
struct Change {
  int pixels = 0, onEdges = 0;
};
Change changeAtEdges(const Picture& hard, const Picture& smooth) {
  Change c;
  const auto far = [](glm::ivec3 a, glm::ivec3 b, int by) { return glm::abs(a - b).x + glm::abs(a - b).y + glm::abs(a - b).z > by; };
  for (int y = 1; y + 1 < hard.size.y; ++y)
    for (int x = 1; x + 1 < hard.size.x; ++x) {
      const glm::ivec3 h = hard.at(x, y);
      if (!far(h, smooth.at(x, y), 6)) continue;
      ++c.pixels;
      c.onEdges += far(h, hard.at(x - 1, y), 24) || far(h, hard.at(x + 1, y), 24) || far(h, hard.at(x, y - 1), 24) ||
                   far(h, hard.at(x, y + 1), 24);
    }
  return c;
}

// The window asks for 4 samples and gets them here: the frame then changes where edges are (they
// blend into what lies behind them).
TEST_F(RenderSmoke, FourSamplesSmoothTheEdgesOfTheScene) {
  sky::World world;
  demo::buildPlayMoment(world);
  const Picture hard = render(world, "play_aliased.png");
  renderer_.reset();
  window_.reset();
  std::string error;
  window_ = sky::GlWindow::open(540, 960, false, 4, &error);
  ASSERT_TRUE(window_) << error;
  if (window_->samples() == 0) GTEST_SKIP() << "this driver has no multisampled frame";
  EXPECT_EQ(window_->samples(), 4);
  renderer_ = std::make_unique<sky::FrameRenderer>();
  ASSERT_TRUE(renderer_->init(&error, SKY_SOURCE_DIR "/assets")) << error;
  const Picture smooth = render(world, "play_smooth.png");
  ASSERT_EQ(smooth.size, hard.size);
  const Change c = changeAtEdges(hard, smooth);
  EXPECT_GT(c.pixels, 1000);
  // Mostly at edges (the rest is the shading of the stands, whose detail follows the pixel's footprint).
  EXPECT_GT(c.onEdges, c.pixels * 2 / 3) << c.onEdges << " of " << c.pixels;
}

}  // namespace

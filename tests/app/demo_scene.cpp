/*
 * Fills a caller's world with objects placed by hand, so the drawing and input tests have known
 * things at known places. Small helpers create an object, attach its component and hand it back
 * for further set-up. The builders work parent first, because a child needs its parent's transform
 * when it is created, and they call flushNew once everything exists. Menu positions are in the
 * 1080 x 1920 reference units that the tests press and sample, so moving a widget here can break a
 * test elsewhere.
 */
#include "demo_scene.h"

#include <cmath>

#include "engine/render/meshes.h"
#include "engine/render/render.h"

namespace demo {

// The table is a function static, built on the first call and shared by every instance, so the
// returned pointer stays valid. Its "StartGame" must match the string that buildMenu binds to the
// Play button.
const sky::OpTable* MenuStub::operations() const {
  static const sky::OpTable ops{sky::op<&MenuStub::StartGame>("StartGame")};
  return &ops;
}

namespace {

// Position and scale are local: with a parent they are relative to it, without one they are world
// values.
sky::GameObject& meshObject(sky::World& w, const char* name, const char* mesh, glm::vec3 pos, glm::vec3 scale,
                            sky::Transform* parent = nullptr, const std::string& texture = "",
                            glm::vec4 color = glm::vec4(1.0f)) {
  sky::GameObject& go = w.createObject(name, parent);
  go.transform().setLocalPosition(pos);
  go.transform().setLocalScale(scale);
  auto* r = go.addComponent<sky::MeshRenderer>();
  r->mesh = mesh;
  r->material.texture = texture;
  r->material.color = color;
  return go;
}

// A low-poly player whose limbs hang from bone objects, as the animator moves them.
void humanoid(sky::World& w, glm::vec3 at, float yaw, const std::string& jersey, float armLift) {
  namespace m = sky::meshes;
  const glm::vec4 skin{0.93f, 0.76f, 0.62f, 1};
  sky::GameObject& root = w.createObject("Player");
  root.transform().setPosition(at);
  root.transform().setEulerAngles({0, yaw, 0});
  sky::Transform* r = &root.transform();
  meshObject(w, "Torso", m::kTorso, {0, 0.95f, 0}, {0.44f, 0.56f, 0.26f}, r, jersey);
  meshObject(w, "Shorts", m::kShorts, {0, 0.95f, 0}, {0.4f, 0.3f, 0.24f}, r, "", {0.1f, 0.1f, 0.2f, 1});
  meshObject(w, "Head", m::kHead, {0, 1.53f, 0}, glm::vec3(0.26f), r, "skin", skin);
  meshObject(w, "Cap", m::kCap, {0, 1.55f, 0}, glm::vec3(0.27f), r, "cap_2");
  // s is the side, -1 or 1. It mirrors the offsets and also swings the legs 15 degrees in opposite
  // directions, giving a stride.
  for (float s : {-1.0f, 1.0f}) {
    sky::GameObject& leg = w.createObject("Leg", r);
    leg.transform().setLocalPosition({s * 0.11f, 0.8f, 0});
    leg.transform().setLocalEulerAngles({s * 15.0f, 0, 0});
    meshObject(w, "Thigh", m::kLimb, {0, 0, 0}, {0.6f, 0.42f, 0.6f}, &leg.transform(), "skin", skin);
    // The shin starts 0.42 down, the thigh's y scale. Adding its own 0.38 gives the shoe's 0.8,
    // which equals the hip height, so an unswung leg ends at ground level.
    meshObject(w, "Shin", m::kLimb, {0, -0.42f, 0}, {0.5f, 0.38f, 0.5f}, &leg.transform(), "skin", skin);
    meshObject(w, "Shoe", m::kShoe, {0, -0.8f, -0.05f}, {0.13f, 0.12f, 0.26f}, &leg.transform(), "shoes_1");
    sky::GameObject& arm = w.createObject("Arm", r);
    arm.transform().setLocalPosition({s * 0.24f, 1.42f, 0});
    // Both arms get the same lift, only the sideways tilt is mirrored.
    arm.transform().setLocalEulerAngles({-armLift, 0, s * 20.0f});
    meshObject(w, "Sleeve", m::kLimb, {0, 0, 0}, {0.55f, 0.3f, 0.55f}, &arm.transform(), jersey);
    meshObject(w, "Forearm", m::kLimb, {0, -0.3f, 0}, {0.45f, 0.3f, 0.45f}, &arm.transform(), "skin", skin);
    meshObject(w, "Hand", m::kHand, {0, -0.62f, 0}, glm::vec3(0.1f), &arm.transform(), "skin", skin);
  }
}

sky::GameObject& widget(sky::World& w, const char* name, sky::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) {
  sky::GameObject& go = w.createObject(name, parent);
  auto* rect = go.addComponent<sky::UIRect>();
  // Both anchors share one point, so sizeDelta is the whole size and pos is the offset from that
  // point. Play, anchored at the centre (540, 960) with offset -100, lands at (540, 860), where
  // the routing test presses.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  go.transform().setLocalPosition({pos, 0});
  return go;
}

sky::Text* label(sky::World& w, sky::Transform* parent, const std::string& text, float size, glm::vec4 color) {
  sky::GameObject& go = w.createObject("Label", parent);
  auto* rect = go.addComponent<sky::UIRect>();
  // Anchors on opposite corners with a zero sizeDelta stretch the label over its parent's whole
  // rectangle.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  auto* t = go.addComponent<sky::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = true;
  return t;
}

}  // namespace

void buildPlayMoment(sky::World& w) {
  namespace m = sky::meshes;
  sky::GameObject& cam = w.createObject("Main Camera");
  cam.addComponent<sky::Camera>()->fieldOfView = 60;
  cam.transform().setPosition({0, 5.5f, -9});
  cam.transform().lookAt({0, 0, 14});
  meshObject(w, "Field", m::kField, {0, 0, 30}, {30, 1, 100});
  for (float s : {-1.0f, 1.0f}) {
    sky::GameObject& wall = meshObject(w, "Wall", m::kWall, {s * 15, 0, 30}, {1, 1.2f, 100});
    wall.setTag("Wall");
    sky::GameObject& stand = meshObject(w, "Stand", m::kStand, {s * 21, 0, 30}, {100, 6, 10});
    // The stand is long on its own x axis, so a quarter turn lays it along the field. The sign
    // differs so that the two sides mirror each other.
    stand.transform().setEulerAngles({0, s > 0 ? -90.0f : 90.0f, 0});
  }
  humanoid(w, {0, 0, 0}, 0, m::jerseyTeam(3), 80);
  humanoid(w, {-4, 0, 16}, 180, m::jerseyTeam(3), 20);
  humanoid(w, {3, 0, 30}, 180, m::jerseyTeam(3), 20);
  for (int i = 0; i < 3; ++i) humanoid(w, {-3.0f + 3.0f * i, 0, 8.0f + 2.0f * i}, 180, m::jerseyOpponent(5), 40);
  meshObject(w, "Spectator", m::kSpectator, {-12, 1.2f, 6}, glm::vec3(1.2f), nullptr, "", {0.9f, 0.2f, 0.2f, 1});
  sky::GameObject& disc = meshObject(w, "Frisbee", m::kDisc, {-1.2f, 2.2f, 5}, {0.3f, 0.3f, 0.3f}, nullptr, m::discSkin(2));
  // As a child of the disc the flame inherits its 0.3 scale, so 1.6 comes out as 0.48 in the
  // world.
  meshObject(w, "Flame", m::kFlame, {0, 0, 0}, glm::vec3(1.6f), &disc.transform());
  meshObject(w, "Firework", m::kFirework, {6, 8, 34}, glm::vec3(4.0f), nullptr, "", {1.0f, 0.8f, 0.3f, 1});
  // The aim curve from the thrower to the next receiver, bent to the left.
  auto* line = w.createObject("Trajectory").addComponent<sky::LineRenderer>();
  // A quadratic Bezier curve from a to b. It is pulled towards c without touching it: at t = 0.5
  // the point is (-5, 1.5, 8), though c has x = -8.
  const glm::vec3 a{0, 1.4f, 0.5f}, c{-8, 1.6f, 8}, b{-4, 1.4f, 15.5f};
  std::vector<glm::vec3> pts;
  // The inclusive bound gives 31 points, so t reaches exactly 1 and the line ends on b.
  for (int i = 0; i <= 30; ++i) {
    const float t = i / 30.0f;
    pts.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b);
  }
  line->setPositions(pts);
  line->startWidth = line->endWidth = 0.35f;
  line->material.texture = m::kLineTexture;
  line->material.color = {1, 0.95f, 0.4f, 1};
  line->material.setFloat("_Offset", 0.3f);
  // The score strip.
  sky::GameObject& canvas = w.createObject("Hud");
  canvas.addComponent<sky::Canvas>();
  sky::GameObject& strip = widget(w, "Score", &canvas.transform(), {0.5f, 1}, {0, -110}, {600, 130});
  strip.addComponent<sky::Image>()->sprite = "panel_dark";
  label(w, &strip.transform(), "1  -  0", 80, {1, 1, 1, 1});
  w.flushNew();
}

MenuStub& buildMenu(sky::World& w, const std::string& titleText) {
  sky::GameObject& canvas = w.createObject("Menu");
  canvas.addComponent<sky::Canvas>();
  // The stub sits on the canvas object itself because the Play button binds to that object. The
  // returned reference belongs to the world and must not outlive it.
  auto& stub = *canvas.addComponent<MenuStub>();
  sky::Transform* root = &canvas.transform();
  sky::GameObject& bg = widget(w, "Background", root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  bg.addComponent<sky::Image>()->color = {0.12f, 0.35f, 0.6f, 1};
  // Centred at y 1620 and 200 high, the title fills y 1520 to 1720, the band the render test
  // compares with and without text.
  sky::GameObject& title = widget(w, "Title", root, {0.5f, 1}, {0, -300}, {1000, 200});
  label(w, &title.transform(), titleText, 150, {1, 0.85f, 0.2f, 1});
  sky::GameObject& play = widget(w, "PlayBtn", root, {0.5f, 0.5f}, {0, -100}, {600, 180});
  auto* playImage = play.addComponent<sky::Image>();
  playImage->sprite = "button";
  playImage->color = {0.2f, 0.75f, 0.3f, 1};
  play.addComponent<sky::Button>()->bind(canvas, "StartGame");
  label(w, &play.transform(), "PLAY", 90, {1, 1, 1, 1});
  sky::GameObject& locked = widget(w, "PenaltyBtn", root, {0.5f, 0.5f}, {0, -330}, {600, 160});
  locked.addComponent<sky::Image>()->sprite = "button";
  // Only the flag is off. The button still takes up its place around (540, 630), and the routing
  // test expects it to swallow a press there.
  locked.addComponent<sky::Button>()->interactable = false;
  label(w, &locked.transform(), "PENALTY", 70, {1, 1, 1, 1});
  sky::GameObject& coin = widget(w, "Coin", root, {0, 1}, {90, -90}, {110, 110});
  coin.addComponent<sky::Image>()->sprite = "coin";
  sky::GameObject& cash = widget(w, "Cash", root, {0, 1}, {330, -90}, {360, 110});
  label(w, &cash.transform(), "1250", 70, {1, 1, 1, 1});
  sky::GameObject& bar = widget(w, "Charge", root, {0.5f, 0}, {0, 300}, {800, 60});
  auto* fill = bar.addComponent<sky::Image>();
  fill->fillMethod = sky::FillMethod::Horizontal;
  // Horizontal fill at 0.6 shows 480 of the bar's 800 units.
  fill->fillAmount = 0.6f;
  fill->color = {1, 0.5f, 0.1f, 1};
  sky::GameObject& slider = widget(w, "Progress", root, {0.5f, 0}, {0, 450}, {800, 60});
  slider.addComponent<sky::Slider>()->setValue(0.4f);
  // Spans y 1110 to 1410, so the routing test's empty spot (540, 1300) lies on it. It has no
  // Button, and that test expects the press to reach the game pointer.
  sky::GameObject& trophy = widget(w, "Trophy", root, {0.5f, 0.5f}, {0, 300}, {300, 300});
  trophy.addComponent<sky::Image>()->sprite = "trophy_3";
  w.flushNew();
  return stub;
}

}  // namespace demo

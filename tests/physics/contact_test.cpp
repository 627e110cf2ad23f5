#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "tests/physics/physics_fixture.h"

using namespace sky;
using sky::test::PhysicsTest;
using sky::test::Recorder;

namespace {

// The disc flown by a tween into a wall: a kinematic body moved frame by frame.
struct WallCase {
  const char* name;
  bool colliderOnChild;  // the disc's collider sits on a child of the body's object
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }  // the case's name in test lists

class WallHit : public PhysicsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallHit, KinematicDiscMovedIntoStaticWallRaisesOneCollisionEnter) {
  GameObject& wall = object("wall", "Wall", {0, 1, 5});
  box(wall, {4, 2, 1});  // front face at z = 4.5
  auto* wallRec = wall.addComponent<Recorder>();

  GameObject& disc = object("disc", "Frisbee", {0, 1, 0});
  body(disc, true);
  GameObject& shapeHolder = GetParam().colliderOnChild ? object("skin", "Skin", {0, 1, 0}, &disc.transform()) : disc;
  sphere(shapeHolder, 0.25f);
  auto* discRec = disc.addComponent<Recorder>();

  // Up to 0.05 short of the wall: no contact.
  for (float z = 0; z <= 4.2f + 1e-4f; z += 0.1f) {
    disc.transform().setPosition({0, 1, z});
    frame();
  }
  disc.transform().setPosition({0, 1, 4.2f});
  frame(5);
  EXPECT_TRUE(discRec->events.empty());
  EXPECT_TRUE(wallRec->events.empty());

  // Into the wall and on through it for a few frames: exactly one enter on each side.
  for (float z = 4.3f; z <= 5.0f; z += 0.1f) {
    disc.transform().setPosition({0, 1, z});
    frame();
  }
  EXPECT_EQ(discRec->events, std::vector<std::string>{"hit Wall"});
  // The wall meets the collider itself, the body's object hears of it too.
  EXPECT_EQ(wallRec->events, std::vector<std::string>{GetParam().colliderOnChild ? "hit Skin" : "hit Frisbee"});
}

INSTANTIATE_TEST_SUITE_P(Physics, WallHit,
                         ::testing::Values(WallCase{"ColliderOnBody", false}, WallCase{"ColliderOnChild", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sphere resting in a trigger zone, moved there either as a kinematic body or as a plain
// (static) collider moved by script.
class TriggerZone : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerZone, EnterOnceStayEveryFrameNothingAfterDisable) {
  GameObject& zone = object("zone", "Zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  auto* zoneRec = zone.addComponent<Recorder>();

  GameObject& mate = object("mate", "Player", {0, 0, 3});
  if (GetParam()) body(mate, true);
  SphereCollider* col = sphere(mate, 0.5f);
  auto* mateRec = mate.addComponent<Recorder>();
  frame(3);
  EXPECT_TRUE(zoneRec->events.empty());

  mate.transform().setPosition({0, 0, 1.2f});  // overlaps the zone's face at z = 1
  frame(4);
  EXPECT_EQ(zoneRec->events, (std::vector<std::string>{"enter Player", "stay Player", "stay Player", "stay Player",
                                                       "stay Player"}));
  EXPECT_EQ(mateRec->count("enter Zone"), 1);
  EXPECT_EQ(mateRec->count("stay Zone"), 4);
  EXPECT_EQ(mateRec->count("hit"), 0);  // a trigger never raises a collision

  col->setEnabled(false);
  frame(3);
  EXPECT_EQ(zoneRec->count("stay"), 4);
  EXPECT_EQ(physics.colliderCount(), 1);

  // Switched on again inside the zone: a new overlap begins.
  col->setEnabled(true);
  frame();
  EXPECT_EQ(zoneRec->count("enter"), 2);
  EXPECT_EQ(zoneRec->count("stay"), 5);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerZone, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "KinematicBody" : "MovedStatic"); });

TEST_F(PhysicsTest, KinematicTriggersMeetEachOtherButNotTheirOwnObject) {
  // An opponent: a solid sphere and a larger trigger on the same kinematic object.
  GameObject& opp = object("opp", "Opponent", {0, 0, 0});
  body(opp, true);
  sphere(opp, 0.4f);
  sphere(opp, 1.0f, true);
  auto* oppRec = opp.addComponent<Recorder>();
  GameObject& other = object("other", "Opponent", {5, 0, 0});
  body(other, true);
  sphere(other, 0.5f, true);
  frame(3);
  EXPECT_TRUE(oppRec->events.empty());

  other.transform().setPosition({1.3f, 0, 0});  // meets the big trigger only
  frame();
  EXPECT_EQ(oppRec->events, (std::vector<std::string>{"enter Opponent", "stay Opponent"}));
}

// Hooks that tear things down while the contacts of the same step are still being raised. The
// counts live outside the objects, which may be gone when they are read.
int breakerCalls = 0;
std::vector<std::string> heard;

class Breaker : public Behaviour {
 public:
  enum class Mode { DestroyOther, DestroySelf, DisableOther } mode = Mode::DestroyOther;
  void onTriggerEnter(Collider& other) override {
    ++breakerCalls;
    if (mode == Mode::DestroyOther) world().destroy(other.gameObject());
    if (mode == Mode::DestroySelf) world().destroy(gameObject());
    if (mode == Mode::DisableOther) other.setEnabled(false);
  }
};

class Listener : public Behaviour {
  void onTriggerEnter(Collider&) override { heard.push_back(gameObject().name() + " enter"); }
  void onTriggerStay(Collider&) override { heard.push_back(gameObject().name() + " stay"); }
};

struct TearDownCase {
  const char* name;
  Breaker::Mode mode;
  int calls;      // Breaker hooks over the whole test
  int colliders;  // left in the physics world afterwards
};
void PrintTo(const TearDownCase& c, std::ostream* os) { *os << c.name; }  // the case's name in test lists

class TearDownInHook : public PhysicsTest, public ::testing::WithParamInterface<TearDownCase> {};

TEST_P(TearDownInHook, SkipsContactsOfWhatIsGoneAndKeepsStepping) {
  breakerCalls = 0;
  heard.clear();
  GameObject& zone = object("zone", "Zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  zone.addComponent<Breaker>()->mode = GetParam().mode;
  GameObject& disc = object("disc", "Frisbee", {-0.5f, 0, 0});
  body(disc, true);
  sphere(disc, 0.3f);
  disc.addComponent<Listener>();
  GameObject& other = object("other", "Frisbee", {0.5f, 0, 0});
  sphere(other, 0.3f);
  other.addComponent<Listener>();

  frame(6);
  EXPECT_EQ(breakerCalls, GetParam().calls);
  EXPECT_TRUE(heard.empty()) << heard.front();  // the zone's hook always came first
  EXPECT_EQ(physics.colliderCount(), GetParam().colliders);
}

INSTANTIATE_TEST_SUITE_P(Physics, TearDownInHook,
                         ::testing::Values(TearDownCase{"DestroyOther", Breaker::Mode::DestroyOther, 2, 1},
                                           TearDownCase{"DestroySelf", Breaker::Mode::DestroySelf, 1, 2},
                                           TearDownCase{"DisableOther", Breaker::Mode::DisableOther, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each shape reaches: it is placed with its nearest extent `reach` to the right of the
// origin, then nudged either side of a trigger wall whose face is at x = 0.
struct ShapeCase {
  const char* name;
  float reach;  // from the object's origin towards -x
  void (*make)(GameObject&);
  glm::vec3 scale;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }  // the case's name in test lists

class ShapeReach : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeReach, TouchesOnlyWithinItsScaledExtent) {
  GameObject& wall = object("wall", "Wall", {-1, 0, 0});
  box(wall, {2, 4, 4}, true);  // face at x = 0
  auto* rec = wall.addComponent<Recorder>();
  GameObject& probe = object("probe", "Probe", {5, 0, 0});
  probe.transform().setLocalScale(GetParam().scale);
  GetParam().make(probe);

  probe.transform().setPosition({GetParam().reach + 0.01f, 0, 0});
  frame(2);
  EXPECT_EQ(rec->count("stay"), 0) << "touching while 0.01 away";
  probe.transform().setPosition({GetParam().reach - 0.01f, 0, 0});
  frame();
  EXPECT_EQ(rec->count("stay"), 1) << "not touching while 0.01 inside";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeReach,
    ::testing::Values(
        ShapeCase{"Sphere", 0.5f, [](GameObject& g) { g.addComponent<SphereCollider>()->radius = 0.5f; }, {1, 1, 1}},
        ShapeCase{"SphereScaled", 1.0f, [](GameObject& g) { g.addComponent<SphereCollider>()->radius = 0.5f; },
                  {2, 2, 2}},
        ShapeCase{"SphereOffCentre", 0.75f,
                  [](GameObject& g) {
                    auto* s = g.addComponent<SphereCollider>();
                    s->radius = 0.5f;
                    s->center = {-0.25f, 0, 0};
                  },
                  {1, 1, 1}},
        ShapeCase{"BoxStretched", 1.5f, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {1, 1, 1}; },
                  {3, 1, 1}},
        ShapeCase{"ThinBox", 0.01f, [](GameObject& g) { g.addComponent<BoxCollider>()->size = {0.02f, 1, 1}; },
                  {1, 1, 1}},
        ShapeCase{"CapsuleAlongX", 1.0f,
                  [](GameObject& g) {
                    auto* c = g.addComponent<CapsuleCollider>();
                    c->radius = 0.25f;
                    c->height = 2.0f;
                    c->axis = CapsuleCollider::Axis::X;
                  },
                  {1, 1, 1}},
        ShapeCase{"CapsuleUpright", 0.25f,
                  [](GameObject& g) {
                    auto* c = g.addComponent<CapsuleCollider>();
                    c->radius = 0.25f;
                    c->height = 2.0f;
                  },
                  {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BadSizesAndStepsAreReportedOnceAndSurvived) {
  log::Capture cap;
  GameObject& a = object("a", "A", {0, 0, 0});
  SphereCollider* s = sphere(a, -1.0f, true);
  auto* rec = a.addComponent<Recorder>();
  GameObject& b = object("b", "B", {0.0f, 0, 0});
  auto* capsule = b.addComponent<CapsuleCollider>();
  capsule->axis = static_cast<CapsuleCollider::Axis>(7);
  frame(3);
  EXPECT_EQ(cap.errorCount(), 2);
  EXPECT_TRUE(cap.contains("radius -1"));
  EXPECT_TRUE(cap.contains("capsule axis 7"));
  EXPECT_EQ(rec->count("enter"), 1);  // the tiny fallback sphere still sits inside the capsule

  physics.step(std::nanf(""));
  physics.step(-1.0f);
  EXPECT_EQ(cap.errorCount(), 4);
  s->radius = 0.5f;
  frame();
  EXPECT_EQ(cap.errorCount(), 4);
  EXPECT_EQ(rec->count("enter"), 1);
}

TEST_F(PhysicsTest, ColliderWithoutPhysicsWorldIsInert) {
  World bare;
  log::Capture cap;
  bare.createObject("lonely").addComponent<SphereCollider>();
  bare.flushNew();
  EXPECT_TRUE(cap.contains("no physics world"));
}

}  // namespace

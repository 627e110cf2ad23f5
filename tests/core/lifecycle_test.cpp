/*
 * Drives a world frame by frame and checks which hooks run, in what order and when. Probes append
 * "id.hook" lines to one shared trace, which the fixture empties before each test, and most tests
 * clear it again just before the step they look at. An object made by a test stays silent until
 * flushNew, which frame() calls ahead of starts and updates; setActive and instantiate run their
 * hooks inside the call, while destroy waits for the end of the frame. The transform tests stand
 * apart and use no trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "tests/core/world_frame.h"
#include "engine/log/log.h"

using namespace sky;

namespace {

// File-wide because probes of different objects must write into one sequence; the order between
// objects is what the tests compare.
std::vector<std::string> trace;

class Probe : public Behaviour {
 public:
  std::string id;
  void awake() override { trace.push_back(id + ".awake"); }
  void onEnable() override { trace.push_back(id + ".enable"); }
  void onDisable() override { trace.push_back(id + ".disable"); }
  void start() override { trace.push_back(id + ".start"); }
  void update() override { trace.push_back(id + ".update"); }
  void onDestroy() override { trace.push_back(id + ".destroy"); }
};


// Setting the id after addComponent works only because awake waits for the flush or an activation;
// were it run inside addComponent, the entry would read ".awake" with no name.
Probe* probe(World& w, const std::string& id, Transform* parent = nullptr) {
  auto* p = w.createObject(id, parent).addComponent<Probe>();
  p->id = id;
  return p;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { trace.clear(); }
  World world;
};

}  // namespace

TEST_F(LifecycleTest, AwakeEnableThenStartBeforeFirstUpdate) {
  probe(world, "a");
  probe(world, "b");
  EXPECT_TRUE(trace.empty()) << "hooks wait for the flush so the builder can configure fields";
  frame(world);
  // Waking goes object by object, with awake and enable together, while start and update each pass
  // over all objects before the next phase begins.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start",
                                             "a.update", "b.update"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWaitsForActivation) {
  auto* parent = probe(world, "p");
  // Hidden before the first flush, so the parent has not woken either and owes its awake as well
  // as its enable.
  parent->gameObject().setActive(false);
  probe(world, "c", &parent->transform());
  frame(world);
  EXPECT_TRUE(trace.empty());
  // The second argument lets find return inactive objects. The child's own flag was never cleared;
  // it is inactive through its parent alone.
  EXPECT_FALSE(world.find("c", true)->activeInHierarchy());
  parent->gameObject().setActive(true);
  // Activation wakes the whole branch inside setActive, parent first, with no flush in between;
  // only start is left to the next frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
  trace.clear();
  frame(world);
  EXPECT_EQ(trace, (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update"}));
  trace.clear();
  parent->gameObject().setActive(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"p.disable", "c.disable"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateJoinsNextFrame) {
  class Spawner : public Behaviour {
   public:
    void update() override {
      // Updates come after the flush and the starts of the same frame, so the new probe has missed
      // both and waits for the next flush.
      if (!done) probe(world(), "late");
      done = true;
    }
    bool done = false;
  };
  world.createObject("s").addComponent<Spawner>();
  frame(world);
  EXPECT_TRUE(trace.empty());
  frame(world);
  EXPECT_EQ(trace, (std::vector<std::string>{"late.awake", "late.enable", "late.start", "late.update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndRefsEmpty) {
  // Only the parent is destroyed below; the child goes with it, and its hooks run first so that it
  // ends while its parent is still there.
  auto* p = probe(world, "p");
  auto* c = probe(world, "c", &p->transform());
  frame(world);
  Ref<GameObject> refP = &p->gameObject();
  Ref<Probe> refC = c;
  trace.clear();
  world.destroy(p->gameObject());
  EXPECT_TRUE(refP) << "still there until the end of the frame";
  EXPECT_EQ(world.find("p"), nullptr) << "but no longer found";
  world.runEndOfFrame();
  EXPECT_FALSE(refP);
  EXPECT_FALSE(refC);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, ObjectMarkedForDestructionSitsTheRestOfTheFrameOut) {
  class Remover : public Behaviour {
   public:
    GameObject* victim = nullptr;
    // Off for the first frame so that the victim wakes, starts and updates normally before it is
    // marked.
    bool now = false;
    void update() override {
      if (now) world().destroy(victim);
    }
  };
  // The remover must be made before its victim: updates run in creation order, and the mark has to
  // be set before the victim's turn comes.
  auto* remover = world.createObject("remover").addComponent<Remover>();
  remover->victim = &probe(world, "level")->gameObject();
  frame(world);
  trace.clear();
  remover->now = true;
  frame(world);
  EXPECT_EQ(trace, (std::vector<std::string>{"level.disable", "level.destroy"}))
      << "marked in an earlier update of the same frame, it does not update";
}

TEST_F(LifecycleTest, ObjectMarkedBeforeItsFirstFrameNeverStarts) {
  // Made and marked between two frames, as a control's operation does when it replaces a level.
  class Builder : public Behaviour {
   public:
    void start() override { world().createObject("made by start"); }
  };
  auto& doomed = world.createObject("doomed");
  doomed.addComponent<Builder>();
  probe(world, "child", &doomed.transform());
  // The flush alone wakes both objects and leaves their start owed, which is the state this test
  // needs when the mark is set.
  world.flushNew();
  world.destroy(doomed);
  trace.clear();
  frame(world);
  // Only the child carries a probe, so the doomed parent leaves no line of its own.
  EXPECT_EQ(trace, (std::vector<std::string>{"child.disable", "child.destroy"}));
  EXPECT_EQ(world.find("made by start", true), nullptr) << "nothing its start would make is left behind";
  EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifecycleTest, SceneLoadKeepsMarkedObjects) {
  world.registerScene("Start", [](World& w) {
    w.createObject("plugin").keepOnLoad = true;
    w.createObject("splash");
  });
  world.registerScene("GameScene", [](World& w) { w.createObject("menu"); });
  world.loadSceneNow("Start");
  // Only requests the change: the old scene's objects can still be found until runEndOfFrame,
  // unlike loadSceneNow above, which builds the scene before it returns.
  world.loadScene("GameScene");
  EXPECT_NE(world.find("splash"), nullptr) << "a load takes effect at the end of the frame";
  frame(world);
  EXPECT_EQ(world.activeScene(), "GameScene");
  EXPECT_NE(world.find("plugin"), nullptr);
  EXPECT_NE(world.find("menu"), nullptr);
  EXPECT_EQ(world.find("splash"), nullptr);
}

TEST_F(LifecycleTest, TemplatesAreAwakeWhenInstantiateReturns) {
  world.registerTemplate("Zone", [](World& w) -> GameObject& {
    auto* p = probe(w, "zone");
    probe(w, "keeper", &p->transform());
    return p->gameObject();
  });
  // No flush is run here; instantiate itself wakes what the builder made, parent before child. The
  // quaternion is given w first, so this one is no rotation.
  GameObject* z = world.instantiate("Zone", glm::vec3(0, 0, 20), glm::quat(1, 0, 0, 0));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->transform().position().z, 20.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"zone.awake", "zone.enable", "keeper.awake", "keeper.enable"}));
  // The capture has to exist before the failing call to catch its message; an unknown name gives
  // null and an error that names it.
  log::Capture cap;
  EXPECT_EQ(world.instantiate("Nope"), nullptr);
  EXPECT_TRUE(cap.contains("Nope"));
}

TEST(TransformTest, WorldPoseFollowsParentAndReparentingKeepsIt) {
  World w;
  auto& hand = w.createObject("hand").transform();
  auto& disc = w.createObject("disc").transform();
  hand.setPosition({1, 2, 3});
  hand.setEulerAngles({0, 90, 0});
  disc.setPosition({5, 0, 0});
  // By default setParent keeps the world pose and works out new local values, so the disc stays at
  // (5, 0, 0) although the hand is moved and turned.
  disc.setParent(&hand);
  EXPECT_NEAR(glm::distance(disc.position(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
  // The step is along y, the axis the hand is turned about, so it means the same in the hand's
  // space and in the world's.
  hand.translate({0, 1, 0});
  EXPECT_NEAR(glm::distance(disc.position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
  EXPECT_TRUE(disc.isChildOf(hand));
  EXPECT_NEAR(glm::distance(hand.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f) << "90 degrees about y turns +z to +x";
  disc.setParent(nullptr);
  EXPECT_NEAR(glm::distance(disc.position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
  EXPECT_FALSE(disc.isChildOf(hand));
}

TEST(TransformTest, EulerRoundTrip) {
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 5, 0)}) {
    const glm::vec3 back = Transform::toEuler(Transform::fromEuler(e));
    const glm::quat a = Transform::fromEuler(e), b = Transform::fromEuler(back);
    // Rotations are compared, not angles, since one turn has several angle triples: 350 may come
    // back as -10. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
}

// Tear-down ends every object through its hooks, children first as at the end of a frame, also
// one already marked for destruction; a hidden object's onDisable has run already and does not run
// again; an object that never woke owes no hooks.
TEST_F(LifecycleTest, TearDownRunsEveryObjectsHooks) {
  auto* parent = probe(world, "p");
  probe(world, "c", &parent->transform());
  auto* hidden = probe(world, "h");
  auto* marked = probe(world, "m");
  frame(world);
  hidden->gameObject().setActive(false);
  world.destroy(marked->gameObject());
  probe(world, "late");  // not flushed: never woke
  // Drops the hooks of the first frame and the "h.disable" that hiding caused, so that the list
  // below holds tear-down alone.
  trace.clear();
  world.clearObjects();
  EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy", "h.destroy",
                                             "m.disable", "m.destroy"}));
  EXPECT_TRUE(world.objects().empty());
}

namespace {
class Single : public Behaviour {
 public:
  // One slot for the whole process, not one per world, so an object waking in a second world fills
  // the same slot.
  static inline Instance<Single> instance;
  void awake() override { instance = this; }
};
}  // namespace

// The one live instance reads as empty however its object ends: destroyed in a frame, or freed
// with the world; a newer instance is not cleared by the older one going.
TEST_F(LifecycleTest, SingleInstanceClearsItselfHoweverItsObjectEnds) {
  Single* first = world.createObject("first").addComponent<Single>();
  frame(world);
  EXPECT_EQ(Single::instance, first);
  Single* second = world.createObject("second").addComponent<Single>();
  frame(world);
  // The slot holds the second object by now, since the later awake overwrote it, so clearing on
  // behalf of the first changes nothing.
  Single::instance.clearIf(first);
  EXPECT_EQ(Single::instance, second);
  world.destroy(second->gameObject());
  frame(world);
  // The slot does not fall back to the first object, although that one is still alive.
  EXPECT_EQ(Single::instance, nullptr);
  {
    World other;
    Single* inOther = other.createObject("s").addComponent<Single>();
    // A flush is enough to run awake, which fills the slot; the closing brace then frees the world
    // without any end of frame.
    other.flushNew();
    EXPECT_EQ(Single::instance.get(), inOther);
  }
  EXPECT_FALSE(Single::instance) << "freed with its world";
}

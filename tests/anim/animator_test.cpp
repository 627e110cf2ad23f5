#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"

using namespace sky;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the animation events it receives, like a team-mate's behaviour.
class Receiver : public Behaviour {
 public:
  std::vector<std::string> got;
  void ThrowDisc() { got.push_back("ThrowDisc"); }
  void Blink() { got.push_back("Blink"); }
  void Start() { got.push_back("Start"); }
  const OpTable* operations() const override {
    static const OpTable ops{op<&Receiver::ThrowDisc>("ThrowDisc"), op<&Receiver::Blink>("Blink"),
                             op<&Receiver::Start>("Start")};
    return &ops;
  }
  int count(const std::string& name) const { return static_cast<int>(std::count(got.begin(), got.end(), name)); }
};

glm::quat yaw(float degrees) { return Transform::fromEuler({0, degrees, 0}); }

// A small team-mate set: idle loop with a hand sway, aim, a throw that returns to idle, dances.
std::shared_ptr<const AnimationSet> teamMateSet() {
  return AnimationSetBuilder()
      .trigger("Aim")
      .trigger("Throw")
      .floatParam("Dance")
      .state("Idle", 1.0f, Loop::Yes)
      .event(0.0f, "Start")
      .event(0.5f, "Blink")
      .bone("Hand")
      .positionKey(0, {0, 0, 0})
      .positionKey(1, {2, 0, 0})
      .rotationKey(0, yaw(0))
      .rotationKey(1, yaw(90))
      .state("Aim", 1.0f, Loop::Yes)
      .bone("Hand")
      .positionKey(0, {0, 1, 0})
      .state("Throw", 0.8f, Loop::No)
      .event(0.35f, "ThrowDisc")
      .state("Dance3", 2.0f, Loop::Yes)
      .transition("Idle", "Aim").when("Aim")
      .transition("Idle", "Throw").when("Aim")  // shadowed by the one above
      .transition("Aim", "Throw").when("Throw")
      .transition("Throw", "Idle").exitTime(1.0f)
      .anyTransition("Dance3").when("Dance", Cmp::Equals, 3)
      .build();
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& body = world.createObject("Player");
    GameObject& arm = world.createObject("Arm", &body.transform());
    hand = &world.createObject("Hand", &arm.transform()).transform();
    receiver = body.addComponent<Receiver>();
    anim = body.addComponent<Animator>(teamMateSet());
    world.flushNew();
  }
  void run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) system.update(kFrame);
  }
  World world;
  AnimatorSystem system{world};
  Transform* hand = nullptr;
  Receiver* receiver = nullptr;
  Animator* anim = nullptr;
};

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(AnimatorTest, EventFiresOncePerPlayOfTheClip) {
  ASSERT_EQ(system.count(), 1);
  anim->play("Throw");
  run(2.0f);  // plays out, then back to idle
  EXPECT_EQ(receiver->count("ThrowDisc"), 1);
  EXPECT_TRUE(anim->isInState("Idle"));

  // A large step jumping over the event time still fires it, once.
  for (const float step : {0.5f, 5.0f}) {
    receiver->got.clear();
    anim->play("Throw");
    system.update(step);
    system.update(step);
    EXPECT_EQ(receiver->count("ThrowDisc"), 1) << step;
  }
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOncePerLoop) {
  run(3.2f);  // Idle from the start: Start at 0, 1, 2, 3; Blink at 0.5, 1.5, 2.5
  EXPECT_EQ(receiver->count("Start"), 4);
  EXPECT_EQ(receiver->count("Blink"), 3);
  EXPECT_NEAR(anim->normalizedTime(), 3.2f, 0.02f);

  receiver->got.clear();
  anim->play("Idle");
  system.update(2.0f);  // one step over two loops
  EXPECT_EQ(receiver->count("Blink"), 2);
  EXPECT_EQ(receiver->count("Start"), 3) << "the state's start, and each loop boundary";
}

TEST_F(AnimatorTest, UnknownEventOperationLogsAnError) {
  log::Capture cap;
  auto set = AnimationSetBuilder().state("Jump", 1.0f, Loop::No).event(0.2f, "TryCatch").build();
  anim->setAnimationSet(set);
  run(0.5f);
  EXPECT_EQ(cap.errorCount(), 1);
  EXPECT_TRUE(cap.contains("TryCatch"));
}

TEST_F(AnimatorTest, TriggerTakesExactlyOneTransitionAndIsConsumed) {
  anim->setTrigger("Throw");  // no transition out of Idle tests it: it waits
  run(0.5f);
  EXPECT_TRUE(anim->isInState("Idle"));
  EXPECT_TRUE(anim->getTrigger("Throw"));

  anim->setTrigger("Aim");
  system.update(kFrame);
  EXPECT_TRUE(anim->isInState("Aim")) << "the first matching transition wins; one per frame";
  EXPECT_FALSE(anim->getTrigger("Aim"));
  EXPECT_TRUE(anim->getTrigger("Throw"));
  system.update(kFrame);
  EXPECT_TRUE(anim->isInState("Throw")) << "the waiting trigger is taken once it can be";
  EXPECT_FALSE(anim->getTrigger("Throw"));
  run(0.5f);
  EXPECT_TRUE(anim->isInState("Throw"));

  anim->play("Aim");
  anim->setTrigger("Throw");
  anim->resetTrigger("Throw");
  run(0.5f);
  EXPECT_TRUE(anim->isInState("Aim"));
}

TEST_F(AnimatorTest, NonLoopingClipReturnsWhenDone) {
  anim->play("Throw");
  run(0.7f);
  EXPECT_TRUE(anim->isInState("Throw"));
  EXPECT_NEAR(anim->normalizedTime(), 0.7f / 0.8f, 0.03f);
  run(0.2f);
  EXPECT_TRUE(anim->isInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionOnAFloatCondition) {
  for (const char* from : {"Idle", "Aim", "Throw"}) {
    SCOPED_TRACE(from);
    anim->setFloat("Dance", 0);
    anim->play(from);
    system.update(kFrame);
    anim->setFloat("Dance", 2);
    system.update(kFrame);
    EXPECT_TRUE(anim->isInState(from));
    anim->setFloat("Dance", 3);
    system.update(kFrame);
    EXPECT_TRUE(anim->isInState("Dance3"));
  }
  // It does not start the dance over every frame while the condition holds.
  run(1.0f);
  EXPECT_NEAR(anim->stateTime(), 1.0f + kFrame, 0.02f);
}

TEST(AnimatorConditions, EveryComparison) {
  struct Case {
    Cmp cmp;
    float threshold, value;
    bool taken;
  };
  const Case cases[] = {{Cmp::Greater, 0.5f, 1, true},   {Cmp::Greater, 0.5f, 0.5f, false},
                        {Cmp::Less, 0.5f, -1, true},     {Cmp::Less, 0.5f, 0.5f, false},
                        {Cmp::Equals, 3, 3, true},       {Cmp::Equals, 3, 3.01f, false},
                        {Cmp::NotEquals, 0, 1, true},    {Cmp::NotEquals, 0, 0, false}};
  World world;
  AnimatorSystem system(world);
  for (const Case& c : cases) {
    auto set = AnimationSetBuilder()
                   .state("A", 1, Loop::Yes)
                   .state("B", 1, Loop::Yes)
                   .transition("A", "B")
                   .when("MoveX", c.cmp, c.threshold)
                   .build();
    auto* a = world.createObject("opponent").addComponent<Animator>(set);
    world.flushNew();
    a->setFloat("MoveX", c.value);
    system.update(kFrame);
    EXPECT_EQ(a->isInState("B"), c.taken) << static_cast<int>(c.cmp) << " " << c.threshold << " " << c.value;
  }
}

TEST_F(AnimatorTest, BoneTrackMovesANamedChildWithInterpolation) {
  Transform& disc = world.createObject("Disc", hand).transform();  // rides in the hand
  system.update(0.5f);
  expectNear(hand->localPosition(), {1, 0, 0});
  EXPECT_NEAR(hand->localEulerAngles().y, 45.0f, 1e-3f);
  expectNear(disc.position(), {1, 0, 0});
  system.update(0.25f);
  expectNear(hand->localPosition(), {1.5f, 0, 0});
  EXPECT_NEAR(hand->localEulerAngles().y, 67.5f, 1e-3f);
  system.update(0.5f);  // looped round: 0.25 into the next play
  expectNear(hand->localPosition(), {0.5f, 0, 0});

  // A set naming a bone the object lacks logs it and plays on.
  log::Capture cap;
  anim->setAnimationSet(AnimationSetBuilder().state("Wave", 1, Loop::Yes).bone("Tail").positionKey(0, {1, 1, 1}).build());
  run(0.5f);
  EXPECT_EQ(cap.errorCount(), 1);
  EXPECT_TRUE(cap.contains("Tail"));
}

// Bones are posed when first looked at; whatever reads or writes them between steps sees just
// what a pose worked out at once would have left.
TEST_F(AnimatorTest, OwedPoseIsSettledByAnyReadOrWrite) {
  Transform& disc = world.createObject("Disc", hand).transform();
  disc.setLocalPosition({0, 0, 1});
  system.update(0.5f);
  expectNear(disc.position(), glm::vec3(1, 0, 0) + yaw(45) * glm::vec3(0, 0, 1));  // read below the bone
  system.update(0.25f);
  expectNear(disc.position(), glm::vec3(1.5f, 0, 0) + yaw(67.5f) * glm::vec3(0, 0, 1));  // the kept pose dropped

  // A script's write after the step wins, and the channel it leaves alone keeps the pose.
  system.update(0.25f);  // 1.0: wrapped to the start, (0, 0, 0) and yaw 0
  system.update(0.5f);
  hand->setLocalPosition({9, 9, 9});
  expectNear(hand->localPosition(), {9, 9, 9});
  EXPECT_NEAR(hand->localEulerAngles().y, 45.0f, 1e-3f);
  system.update(0.25f);
  expectNear(hand->localPosition(), {1.5f, 0, 0});
}

TEST_F(AnimatorTest, StateLeftUnreadStillLeavesItsPoseOnBonesTheNextOneSkips) {
  system.update(0.5f);  // Idle keys the hand's rotation; Aim keys only its position
  anim->setTrigger("Aim");
  system.update(0.25f);
  EXPECT_TRUE(anim->isInState("Aim"));
  expectNear(hand->localPosition(), {0, 1, 0});
  EXPECT_NEAR(hand->localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, BonesOutliveTheirAnimatorWithItsLastPose) {
  Transform& arm = *hand->parent();
  system.update(0.5f);
  arm.setParent(nullptr, false);  // the arm is no bone: the hand's pose is still owed
  world.destroy(anim->gameObject());
  world.runEndOfFrame();
  EXPECT_EQ(system.count(), 0);
  system.update(kFrame);
  expectNear(hand->localPosition(), {1, 0, 0});
  EXPECT_NEAR(hand->localEulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndResumes) {
  run(0.25f);  // Idle, short of its Blink at 0.5
  anim->setEnabled(false);
  const glm::vec3 frozenHand = hand->localPosition();
  const float frozenTime = anim->stateTime();
  run(2.0f);
  EXPECT_EQ(hand->localPosition(), frozenHand);
  EXPECT_EQ(anim->stateTime(), frozenTime);
  EXPECT_EQ(receiver->count("Blink"), 0);

  anim->setEnabled(true);
  run(0.3f);
  EXPECT_EQ(receiver->count("Blink"), 1) << "plays on from where it froze";
  EXPECT_NEAR(anim->stateTime(), 0.55f, 0.02f);
  EXPECT_NE(hand->localPosition(), frozenHand);

  // Even a jump while disabled moves no bone until it runs again.
  anim->setEnabled(false);
  const glm::vec3 before = hand->localPosition();
  anim->play("Aim");
  EXPECT_EQ(hand->localPosition(), before);
  anim->setEnabled(true);
  system.update(kFrame);
  expectNear(hand->localPosition(), {0, 1, 0});

  // A celebration animator starts over each time it is shown.
  anim->restartOnEnable = true;
  anim->play("Throw");
  run(0.2f);
  anim->setEnabled(false);
  anim->setEnabled(true);
  EXPECT_TRUE(anim->isInState("Idle"));
  EXPECT_EQ(anim->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnce) {
  anim->play("Throw");
  run(0.3f);
  ASSERT_TRUE(anim->play("Aim"));
  EXPECT_TRUE(anim->isInState("Aim"));
  EXPECT_EQ(anim->normalizedTime(), 0.0f);
  expectNear(hand->localPosition(), {0, 1, 0});  // its first pose, before any step

  log::Capture cap;
  EXPECT_FALSE(anim->play("Celebrate"));
  EXPECT_TRUE(anim->isInState("Aim"));
  EXPECT_EQ(cap.errorCount(), 1);
}

TEST_F(AnimatorTest, UnknownParametersLogAndChangeNothing) {
  log::Capture cap;
  anim->setTrigger("Jump");
  anim->setFloat("Aim", 1);  // a trigger, not a float
  EXPECT_EQ(anim->getFloat("Speed"), 0.0f);
  EXPECT_EQ(cap.errorCount(), 3);
  EXPECT_FALSE(anim->getTrigger("Aim"));
}

TEST(AnimationSetBuilder, SlipsAreLoggedAndLeftOut) {
  log::Capture cap;
  auto set = AnimationSetBuilder()
                 .state("Idle", 1, Loop::Yes)
                 .event(5.0f, "Late")             // beyond the clip
                 .state("Run", 0, Loop::Yes)      // no length
                 .transition("Idle", "Sprint")    // unknown state
                 .when("Go")
                 .transition("Idle", "Run")       // no condition, no exit time
                 .anyTransition("Run")
                 .when("Go")
                 .build();
  EXPECT_EQ(cap.errorCount(), 4);
  ASSERT_EQ(set->transitions.size(), 1u);
  EXPECT_EQ(set->transitions[0].from, Transition::kAnyState);
  EXPECT_TRUE(set->clips[0].events.empty());
  EXPECT_EQ(set->clips[1].length, 1.0f);
  EXPECT_GE(set->findParameter("Go"), 0) << "a trigger named in a condition is declared";
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
  auto* other = world.createObject("Opponent").addComponent<Animator>(teamMateSet());
  world.flushNew();
  EXPECT_EQ(system.count(), 2);
  world.destroy(other->gameObject());
  world.runEndOfFrame();
  system.update(kFrame);
  EXPECT_EQ(system.count(), 1);
}

namespace {
// Pulls the throw trigger from its update, as the aiming code does on release.
class Thrower : public Behaviour {
 public:
  bool release = false;
  void start() override { anim = gameObject().getComponent<Animator>(); }
  void update() override {
    if (std::exchange(release, false)) anim->setTrigger("Throw");
  }
  Animator* anim = nullptr;
};
}  // namespace

TEST(EngineAnimators, TriggerSetInAnUpdateFiresTheEventInTheSameFrames) {
  Engine engine;
  GameObject& body = engine.createObject("Player");
  engine.createObject("Hand", &body.transform());
  auto* receiver = body.addComponent<Receiver>();
  auto* thrower = body.addComponent<Thrower>();
  auto* anim = body.addComponent<Animator>(teamMateSet());
  engine.step();
  EXPECT_EQ(engine.animators().count(), 1);
  anim->play("Aim");
  thrower->release = true;
  engine.step();
  EXPECT_TRUE(anim->isInState("Throw")) << "animators run after the updates of the same frame";
  // One frame of the clip has played; the rest of the 0.35 s to the event takes 40 frames at a
  // time scale of 0.5.
  engine.time().timeScale = 0.5f;
  engine.steps(38);
  EXPECT_EQ(receiver->count("ThrowDisc"), 0);
  engine.steps(4);
  EXPECT_EQ(receiver->count("ThrowDisc"), 1);
}

// Frames in which no transition can be taken are not tried again until a parameter changes or
// the play reaches an exit time; the transition must still be taken on the very frame it may be.
TEST(AnimatorQuietFrames, ExitTimeAndConditionMetTogetherOnTheirFrame) {
  struct Case {
    const char* name;
    int readyAtFrame;  // when "Ready" turns 1 (the exit time is at frame 150)
  };
  for (const Case& k : {Case{"ready first", 0}, Case{"ready later", 60}, Case{"ready after the exit time", 200}}) {
    SCOPED_TRACE(k.name);
    World world;
    AnimatorSystem system{world};
    auto set = AnimationSetBuilder()
                   .state("Wait", 1.0f, Loop::Yes)
                   .state("Go", 1.0f, Loop::Yes)
                   .transition("Wait", "Go")
                   .when("Ready", Cmp::Greater, 0.5f)
                   .exitTime(2.5f)
                   .build();
    Animator* anim = world.createObject("Runner").addComponent<Animator>(set);
    world.flushNew();
    int frame = 0;
    float before = 0;
    for (; frame < 400 && anim->isInState("Wait"); ++frame) {
      anim->setFloat("Ready", frame >= k.readyAtFrame ? 1.0f : 0.0f);  // mostly the same value again
      before = anim->normalizedTime();
      system.update(kFrame);
    }
    ASSERT_TRUE(anim->isInState("Go"));
    EXPECT_GE(before, 2.5f);
    if (k.readyAtFrame > 150)
      EXPECT_EQ(frame - 1, k.readyAtFrame) << "taken on the first frame the condition holds";
    else
      EXPECT_LT(before - kFrame * 1.5f, 2.5f) << "taken on the first frame past the exit time";
  }
}

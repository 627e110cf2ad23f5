/*
 * Builds two animation state machines in code, one for team-mates and one for opponents. Small
 * functions return whole-body poses, a helper turns timed poses into bone keys, and the set
 * builders join the resulting states with transitions driven by parameters. Events placed on the
 * timelines mark moments such as the release of the disc. The builder applies keys and events to
 * the state added last, so they must follow their own state call. Each set is built on first use
 * and shared by every animator that is given it.
 */
#include "content/animation_sets.h"

#include <cmath>
#include <utility>
#include <vector>

#include "content/humanoid.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace {

using sky::AnimationSetBuilder;
using sky::Cmp;
using sky::Loop;

// A whole-body pose: Euler angles (degrees) of each bone and the hips' offset from standing.
struct Pose {
  // Everything defaults to zero, the standing pose, so a pose function sets only what differs.
  // Bones it leaves out are still keyed, at zero rotation.
  glm::vec3 spine{0.0f}, head{0.0f}, armL{0.0f}, armR{0.0f}, legL{0.0f}, legR{0.0f};
  glm::vec3 hips{0.0f};
};
using Keys = std::vector<std::pair<float, Pose>>;

// Keys every bone of the last state, so a state never inherits a limb from the one before.
void keyBody(AnimationSetBuilder& b, const Keys& keys) {
  // Member pointers let one loop key all six rotating bones. The hips are handled apart because
  // they get positions, not rotations.
  const std::pair<const char*, glm::vec3 Pose::*> bones[] = {
      {humanoid::kSpine, &Pose::spine}, {humanoid::kHead, &Pose::head}, {humanoid::kArmL, &Pose::armL},
      {humanoid::kArmR, &Pose::armR},   {humanoid::kLegL, &Pose::legL}, {humanoid::kLegR, &Pose::legR}};
  for (const auto& [name, field] : bones) {
    b.bone(name);
    for (const auto& [t, pose] : keys) b.rotationKey(t, sky::Transform::fromEuler(pose.*field));
  }
  b.bone(humanoid::kHips);
  // The pose holds only an offset, so the standing height is added to every key; an offset of
  // -0.05 gives a slight crouch.
  for (const auto& [t, pose] : keys) b.positionKey(t, glm::vec3(0.0f, humanoid::kHipHeight, 0.0f) + pose.hips);
}

// Arms: a negative x swings the arm forward (-90 points it straight ahead, -180 straight up).
Pose standing() { return {}; }

Pose breathing() {
  Pose p;
  p.spine = {3, 0, 0};
  p.armL = {0, 0, -4};
  p.armR = {0, 0, 4};
  return p;
}

// The sign of s swaps the legs, and each arm swings against the leg on its own side: at s = 1 the
// left leg is at -35 degrees and the left arm at 30.
Pose stride(float s) {
  Pose p;
  p.legL = {-35 * s, 0, 0};
  p.legR = {35 * s, 0, 0};
  p.armL = {30 * s, 0, 0};
  p.armR = {-30 * s, 0, 0};
  p.spine = {8, 0, 0};
  p.hips = {0, -0.04f + 0.04f * std::abs(s), 0};
  return p;
}

Pose aiming() {
  Pose p;
  p.spine = {0, 25, 0};
  p.armR = {-75, 0, 20};
  p.armL = {-30, 0, -20};
  p.legL = {-10, 0, 0};
  p.legR = {10, 0, 0};
  return p;
}

// The twist sets how far the body turns before release() brings it to -25: a throw wound up to 50
// swings through 75 degrees, a hammer shot wound up to 80 through 105.
Pose windUp(float twist) {
  Pose p;
  p.spine = {0, twist, 0};
  p.armR = {40, 0, 35};
  p.armL = {-40, 0, -15};
  p.legL = {-15, 0, 0};
  p.legR = {12, 0, 0};
  p.hips = {0, -0.05f, 0};
  return p;
}

Pose release() {
  Pose p;
  p.spine = {10, -25, 0};
  p.armR = {-95, 0, -10};
  p.armL = {10, 0, -20};
  p.legL = {-20, 0, 0};
  p.legR = {20, 0, 0};
  return p;
}

Pose reach(float lift) {
  Pose p;
  p.armL = {-85, 0, 0};
  p.armR = {-85, 0, 0};
  p.spine = {5, 0, 0};
  p.hips = {0, lift, 0};
  return p;
}

Pose slump() {
  Pose p;
  p.head = {30, 0, 0};
  p.spine = {15, 0, 0};
  p.armL = {5, 0, 5};
  p.armR = {5, 0, -5};
  return p;
}

// Only a positive side lifts the hips, so alternating 1 and -1 makes a hop as well as a sway.
Pose cheer(float side) {
  Pose p;
  p.armL = {-170, 0, -15 * side};
  p.armR = {-170, 0, 15 * side};
  p.spine = {-5, 15 * side, 0};
  p.head = {-15, 0, 0};
  p.hips = {0, side > 0 ? 0.25f : 0.0f, 0};
  return p;
}

// The lean tilts the spine and both legs together, keeping the legs 20 degrees apart: a lean of 3
// gives -7 and 13.
Pose guard(float lean) {
  Pose p;
  p.armL = {-45, 0, -30};
  p.armR = {-45, 0, 30};
  p.legL = {-8, 0, -10 + lean};
  p.legR = {8, 0, 10 + lean};
  p.spine = {12, 0, lean};
  p.hips = {0, -0.08f, 0};
  return p;
}

// The sign of side mirrors the sideways tilt and the hip shift; lift is the height of the hips at
// that moment of the jump.
Pose dive(float side, float lift) {
  Pose p;
  p.armL = {-150, 0, -40 * side};
  p.armR = {-150, 0, -40 * side};
  p.spine = {0, 0, -35 * side};
  p.legL = {0, 0, -20 * side};
  p.legR = {0, 0, -20 * side};
  p.hips = {0.45f * side, lift, 0};
  return p;
}

// The dance variants share four clips: "Dance" 1-5, 6-10, 11-15 and 16-19.
constexpr int kDanceClips = 4;
// The half-unit edges keep whole variant numbers off the strict comparisons. Clip 0 covers 0.5 to
// 5.5, so variant 5 belongs to it and 6 to clip 1; clip 3 starts at 15.5. Zero falls in no range
// and means no dance.
std::pair<float, float> danceRange(int clip) { return {clip * 5 + 0.5f, clip * 5 + 5.5f}; }

void danceStates(AnimationSetBuilder& b, bool victoryThrow) {
  for (int d = 0; d < kDanceClips; ++d) {
    // Later clips are slower: the beat grows from 0.45 to 0.69 seconds, and a loop lasts two
    // beats.
    const float beat = 0.45f + 0.08f * d;
    b.state(sky::str("Dance", d + 1), beat * 2, Loop::Yes);
    const float side = d % 2 == 0 ? 1.0f : -1.0f;
    // The first and last keys are the same pose, so the loop restarts without a jump.
    keyBody(b, {{0, cheer(side)}, {beat, cheer(-side)}, {beat * 2, cheer(side)}});
    // The first celebration sends the disc spinning up once, on its first beat.
    if (victoryThrow && d == 0) b.event(beat * 0.5f, "VictoryThrow");
  }
}

void danceTransitions(AnimationSetBuilder& b, const std::vector<const char*>& from) {
  for (int d = 0; d < kDanceClips; ++d) {
    const auto [lo, hi] = danceRange(d);
    const std::string dance = sky::str("Dance", d + 1);
    // There are no transitions between dances, so changing the variant from 3 to 8 during a dance
    // keeps the first clip until the value drops below 0.5.
    for (const char* f : from) b.transition(f, dance).when("Dance", Cmp::Greater, lo).when("Dance", Cmp::Less, hi);
    b.transition(dance, "Idle").when("Dance", Cmp::Less, 0.5f);
  }
}

std::shared_ptr<const sky::AnimationSet> buildTeamMateSet() {
  AnimationSetBuilder b;
  b.trigger("Aim").trigger("Throw").trigger("HammerShot").trigger("Catch").trigger("Running").trigger("Lose");
  b.floatParam("Dance", 0);

  b.state("Idle", 2.0f, Loop::Yes);
  keyBody(b, {{0, standing()}, {1.0f, breathing()}, {2.0f, standing()}});
  // Holding the disc, ready: the holder sets "Aim" every frame, and the two identical poses take
  // turns consuming it, so no stale trigger outlives the hold.
  for (const char* s : {"Aim", "AimHold"}) {
    b.state(s, 0.5f, Loop::Yes);
    keyBody(b, {{0, aiming()}, {0.5f, aiming()}});
  }
  b.state("Running", 0.5f, Loop::Yes);
  keyBody(b, {{0, stride(1)}, {0.25f, stride(-1)}, {0.5f, stride(1)}});
  // The throw: a wind-up, then the release at kThrowReleaseTime and the follow-through.
  b.state("Throw", 0.6f, Loop::No);
  // The release pose and the event below share one constant, so the disc leaves as the arm comes
  // forward. The constant must stay between 0.15 and 0.6 to keep the keys in order. The length 0.6
  // is also the divisor in the exit time of the move to "FollowThrough"; change them together.
  keyBody(b, {{0, aiming()}, {0.15f, windUp(50)}, {kThrowReleaseTime, release()}, {0.6f, standing()}});
  b.event(kThrowReleaseTime, "ThrowDisc");
  // A second release during the throw sets "Throw" again; once the disc is away it is spent here,
  // without an event.
  b.state("FollowThrough", 0.3f, Loop::No);
  keyBody(b, {{0, release()}, {0.3f, standing()}});
  b.state("HammerShot", 0.9f, Loop::No);
  keyBody(b, {{0, aiming()}, {0.3f, windUp(80)}, {kHammerReleaseTime, release()}, {0.9f, standing()}});
  b.event(kHammerReleaseTime, "HammerThrowDisc");
  b.state("Catch", 0.35f, Loop::No);
  // The hands are still stretched out when "Tie" fires, and the clip ends in the aiming pose,
  // which leads smoothly into "Aim".
  keyBody(b, {{0, reach(0)}, {kCatchTieTime, reach(0.05f)}, {0.35f, aiming()}});
  b.event(kCatchTieTime, "Tie");
  b.state("Lose", 1.2f, Loop::No);
  // The slump is reached at 0.4 and held. "Lose" has no exit-time transition, so the state lasts
  // until a dance, a catch or another "Lose" takes over.
  keyBody(b, {{0, standing()}, {0.4f, slump()}, {1.2f, slump()}});
  danceStates(b, /*victoryThrow=*/true);

  // Any state: the catch and the lost play interrupt whatever runs.
  b.anyTransition("Catch").when("Catch");
  b.anyTransition("Lose").when("Lose");
  for (const char* f : {"Idle", "Aim", "AimHold", "Running", "Catch"}) b.transition(f, "HammerShot").when("HammerShot");
  for (const char* f : {"Idle", "Aim", "AimHold", "Running", "Catch"}) b.transition(f, "Throw").when("Throw");
  // Not before the release: a second "Throw" set early must not skip the throw event.
  b.transition("Throw", "FollowThrough").when("Throw").exitTime(kThrowReleaseTime / 0.6f);
  b.transition("Aim", "AimHold").when("Aim");
  b.transition("AimHold", "Aim").when("Aim");
  for (const char* f : {"Idle", "Running", "Catch"}) b.transition(f, "Aim").when("Aim");
  for (const char* f : {"Idle", "Catch"}) b.transition(f, "Running").when("Running");
  // Exit times are fractions of the state's length, so 1 lets the whole clip play before the
  // return to "Idle".
  b.transition("Throw", "Idle").exitTime(1);
  b.transition("FollowThrough", "Idle").exitTime(1);
  b.transition("HammerShot", "Idle").exitTime(1);
  b.transition("Catch", "Idle").exitTime(1);
  danceTransitions(b, {"Idle", "Aim", "AimHold", "Lose"});
  b.defaultState("Idle");
  return b.build();
}

std::shared_ptr<const sky::AnimationSet> buildOpponentSet() {
  AnimationSetBuilder b;
  b.floatParam("MoveX", 0).floatParam("MoveY", 0).floatParam("Dance", 0);
  b.trigger("CatchR").trigger("CatchL");

  b.state("Idle", 1.6f, Loop::Yes);
  keyBody(b, {{0, guard(0)}, {0.8f, guard(3)}, {1.6f, guard(0)}});
  for (const char* s : {"ShuffleLeft", "ShuffleRight"}) {
    // Index 7 is the first letter after "Shuffle", which picks the direction of the lean.
    const float side = s[7] == 'L' ? 1.0f : -1.0f;
    b.state(s, 0.4f, Loop::Yes);
    keyBody(b, {{0, guard(8 * side)}, {0.2f, guard(-4 * side)}, {0.4f, guard(8 * side)}});
  }
  b.state("Run", 0.45f, Loop::Yes);
  keyBody(b, {{0, stride(1)}, {0.225f, stride(-1)}, {0.45f, stride(1)}});
  // The jumps raise "TryCatch" as they land.
  for (const char* s : {"JumpRight", "JumpLeft"}) {
    const float side = s[4] == 'R' ? 1.0f : -1.0f;
    b.state(s, 0.7f, Loop::No);
    // The hips rise to 0.45 early in the jump and are down to 0.1 when the landing event fires,
    // before the pose returns to guard.
    keyBody(b, {{0, guard(0)}, {0.15f, dive(side, 0.45f)}, {kJumpLandTime, dive(side, 0.1f)}, {0.7f, guard(0)}});
    b.event(kJumpLandTime, "TryCatch");
  }
  danceStates(b, /*victoryThrow=*/false);

  b.anyTransition("JumpRight").when("CatchR");
  b.anyTransition("JumpLeft").when("CatchL");
  // A jump plays to its end and returns through "Idle", where the movement values choose the next
  // state again.
  for (const char* j : {"JumpRight", "JumpLeft"}) b.transition(j, "Idle").exitTime(1);
  // Moving: "MoveY" (running at the thrower) wins over the shuffle.
  for (const char* f : {"Idle", "ShuffleLeft", "ShuffleRight"}) b.transition(f, "Run").when("MoveY", Cmp::Greater, 0.5f);
  // A positive "MoveX" selects the left shuffle. Each shuffle can also start from the other, so a
  // change of direction needs no stop in "Idle".
  for (const char* f : {"Idle", "ShuffleRight"})
    b.transition(f, "ShuffleLeft").when("MoveX", Cmp::Greater, 0.5f).when("MoveY", Cmp::Less, 0.5f);
  for (const char* f : {"Idle", "ShuffleLeft"})
    b.transition(f, "ShuffleRight").when("MoveX", Cmp::Less, -0.5f).when("MoveY", Cmp::Less, 0.5f);
  // All bounds are strict: with "MoveX" at exactly 0.5 a running left shuffle goes on, and an idle
  // opponent stays idle.
  for (const char* f : {"ShuffleLeft", "ShuffleRight"})
    b.transition(f, "Idle").when("MoveX", Cmp::Greater, -0.5f).when("MoveX", Cmp::Less, 0.5f);
  // Running ends in "Idle" even if "MoveX" is still set; the shuffle then starts from there.
  b.transition("Run", "Idle").when("MoveY", Cmp::Less, 0.5f);
  danceTransitions(b, {"Idle", "ShuffleLeft", "ShuffleRight", "Run"});
  b.defaultState("Idle");
  return b.build();
}

}  // namespace

// The local static is built on the first call, and later calls return the same pointer. The set is
// const because its users share it.
const std::shared_ptr<const sky::AnimationSet>& teamMateAnimationSet() {
  static const std::shared_ptr<const sky::AnimationSet> set = buildTeamMateSet();
  return set;
}

const std::shared_ptr<const sky::AnimationSet>& opponentAnimationSet() {
  static const std::shared_ptr<const sky::AnimationSet> set = buildOpponentSet();
  return set;
}

void addTeamMateAnimator(sky::GameObject& mate) { mate.addComponent<sky::Animator>(teamMateAnimationSet()); }

void addOpponentAnimator(sky::GameObject& opponent) { opponent.addComponent<sky::Animator>(opponentAnimationSet()); }

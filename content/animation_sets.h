// The animation sets of the people on the field (data, not code): clips with bone tracks that move
// the humanoid's bone objects, the states and transitions on the triggers and floats the match
// behaviours set, and the events the clips raise at their moments:
//   team-mate: triggers "Aim", "Throw", "HammerShot", "Catch", "Running", "Lose"; float "Dance";
//              state "Idle"; events "ThrowDisc" (after the wind-up of "Throw"), "HammerThrowDisc",
//              "Tie" (the catch clip, when the disc meets the hand), "VictoryThrow" (a dance).
//   opponent:  floats "MoveX", "MoveY", "Dance"; triggers "CatchR", "CatchL" (jumps that raise
//              "TryCatch" when they land).
#pragma once

#include <memory>

namespace sky {
class GameObject;
struct AnimationSet;
}  // namespace sky

// Moments of the clips, in seconds of the clip (the throw's release comes after its wind-up).
inline constexpr float kThrowReleaseTime = 0.22f;
inline constexpr float kHammerReleaseTime = 0.45f;
inline constexpr float kCatchTieTime = 0.05f;
inline constexpr float kJumpLandTime = 0.35f;

// Adds an animator with the set to a humanoid root (built by content/humanoid.h).
void addTeamMateAnimator(sky::GameObject& mate);
void addOpponentAnimator(sky::GameObject& opponent);

// The sets themselves, built once and shared by every animator.
const std::shared_ptr<const sky::AnimationSet>& teamMateAnimationSet();
const std::shared_ptr<const sky::AnimationSet>& opponentAnimationSet();

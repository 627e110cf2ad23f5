// The low-poly people of the field: a root at the feet with bone objects (the animator's tracks
// move them by name) and mesh parts hung from the bones. Team-mates and opponents share the body;
// the clothes parts carry the names the clothes shop dresses ("Shirt" sleeves, "Trouser",
// "Cap", "Gloves", "Shoes").
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render.h"

namespace sky {
class GameObject;
class Transform;
class World;
}  // namespace sky

namespace humanoid {

// Bone names, shared with the animation sets.
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Spine";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kArmL = "Arm_L";
inline constexpr const char* kArmR = "Arm_R";
inline constexpr const char* kLegL = "Leg_L";
inline constexpr const char* kLegR = "Leg_R";
inline constexpr const char* kHand = "Hand";  // at the end of the right arm: holds the disc

// Heights above the feet.
inline constexpr float kHipHeight = 0.95f;
inline constexpr float kShoulderHeight = 1.47f;  // where the arms hang from
inline constexpr float kArmLength = 0.65f;

struct Body {
  sky::GameObject* root = nullptr;
  sky::Transform* hand = nullptr;
  sky::MeshRenderer* jersey = nullptr;  // the torso
};

struct Look {
  sky::Material jersey;
  glm::vec4 skin{0.86f, 0.67f, 0.52f, 1.0f};
  glm::vec4 shorts{0.1f, 0.1f, 0.12f, 1.0f};
  glm::vec4 shoes{0.95f, 0.95f, 0.95f, 1.0f};
  bool cap = false;
  bool gloves = false;
};

// Builds the body below `root`, whose feet stand `feetBelow` units under root's origin (the
// opponents' origin sits at hand height so their catch reach is measured from the chest).
Body build(sky::World& world, sky::GameObject& root, const Look& look, float feetBelow = 0.0f);

// Skin tones for variety, picked by index.
glm::vec4 skinTone(int index);

// Thirty jerseys: the player's team (by character) or the opponent teams (by "AI_DRESS").
std::vector<sky::Material> jerseys(bool opponent);

}  // namespace humanoid

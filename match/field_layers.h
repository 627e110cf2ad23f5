// The field's physics layers. Opponents stand with their reach boxes sunk into the ground and
// reaching into each other's, and nothing an opponent does needs those touches: only the disc and
// the team-mates count for him. Keeping the layers apart spares the physics world dozens of pairs
// tested and reported every step of the busiest plays.
#pragma once

namespace sky {
class PhysicsWorld;
}

namespace FieldLayers {

constexpr int Stadium = 8;    // the ground and the walls
constexpr int Opponents = 9;  // every opponent, goalkeepers included

// Opponents meet neither the stadium nor each other.
void apply(sky::PhysicsWorld& physics);

}  // namespace FieldLayers

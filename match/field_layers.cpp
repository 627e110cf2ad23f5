/*
 * Switches off contacts between opponents and the stadium, and among the opponents themselves.
 */
#include "match/field_layers.h"

#include "engine/physics/physics_world.h"

namespace FieldLayers {

void apply(sky::PhysicsWorld& physics) {
  physics.ignoreLayerCollision(Opponents, Stadium);
  physics.ignoreLayerCollision(Opponents, Opponents);
}

}  // namespace FieldLayers

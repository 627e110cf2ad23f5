/*
 * Registers named builders with the world and holds the code they run when a template is wanted. A
 * level is a line of team-mates with the start and end point of each pass between them; a zone is
 * a group of opponents, with a goal when its setup asks for one. Levels and zones are separate
 * templates, so either kind can be built without the other. Nothing is created at registration.
 */
#include "content/level_templates.h"

#include "content/animation_sets.h"
#include "content/humanoid.h"
#include "content/play_marks.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/render/meshes.h"
#include "match/ai_script.h"
#include "match/field_layers.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"

namespace {

constexpr float kMateRadius = 0.6f;       // the team-mate's body collider (opponents snatch through it)
constexpr float kOpponentRadius = 0.45f;  // the opponent's body collider, round his chest
constexpr float kPointReach = 0.8f;       // segment points stand this far before / behind a team-mate

sky::GameObject& buildMate(sky::World& w, sky::GameObject& level, int i, int zones, const Tuning& t) {
  auto& mate = w.createObject(sky::str("Player_", i), &level.transform());
  mate.setTag("Player");
  mate.transform().setLocalPosition({0.0f, 0.0f, t.field.mateSpacing * static_cast<float>(i)});
  humanoid::Look look;
  look.jersey = humanoid::jerseys(false)[1];
  // skinTone wraps at 5, and steps of 3 visit all five tones before repeating: with zones 2 the
  // indices 2, 5, 8, 11, 14 give tones 2, 0, 3, 1, 4. Adding zones starts each level at a
  // different tone.
  look.skin = humanoid::skinTone(i * 3 + zones);
  look.cap = i % 3 == 1;
  humanoid::Body body = humanoid::build(w, mate, look);
  auto* collider = mate.addComponent<sky::SphereCollider>();
  collider->radius = kMateRadius;
  collider->center = {0.0f, 1.0f, 0.0f};
  addTeamMateAnimator(mate);
  auto* p = mate.addComponent<PlayerScript>();
  // A level with 3 zones has team-mates 0 to 3: 0 is First, 2 is secondLast and 3 is Final. With a
  // single zone, team-mate 0 is both First and secondLast, so the flags don't exclude one another.
  p->First = i == 0;
  p->secondLast = i == zones - 1;
  p->Final = i == zones;
  p->Hand = body.hand;
  p->MaterialRenderer = body.jersey;
  p->JerseyArray = humanoid::jerseys(false);
  return mate;
}

// A level of n zones has n passes and so n + 1 team-mates. PlayersList keeps them in field order,
// and entry i of StartPoints and EndPoints belongs to the pass from team-mate i to i + 1.
sky::GameObject& buildLevel(sky::World& w, int zones, const ContentData& data) {
  const Tuning& t = data.tuning;
  auto& level = w.createObject(sky::str("OpponentCount_", zones));
  auto* spawn = level.addComponent<SpawnManager>();
  spawn->PlayerPosX = t.field.playerPosX;
  std::vector<sky::GameObject*> mates;
  for (int i = 0; i <= zones; ++i) {
    mates.push_back(&buildMate(w, level, i, zones, t));
    spawn->PlayersList.emplace_back(mates.back()->getComponent<PlayerScript>());
  }
  // The points ride with their team-mates, so a scattered or running team-mate keeps his pass.
  for (int i = 0; i < zones; ++i) {
    // Pass i starts ahead of team-mate i and ends short of team-mate i + 1. With a spacing of 20
    // and both on their marks, that is from z = 0.8 to z = 19.2.
    auto& s = w.createObject(sky::str("StartPoint_", i), &mates[static_cast<size_t>(i)]->transform());
    s.transform().setLocalPosition({0.3f, t.field.handHeight, kPointReach});
    auto& e = w.createObject(sky::str("EndPoint_", i), &mates[static_cast<size_t>(i) + 1]->transform());
    e.transform().setLocalPosition({0.3f, t.field.handHeight, -kPointReach});
    spawn->StartPoints.emplace_back(&s.transform());
    spawn->EndPoints.emplace_back(&e.transform());
  }
  addReceiverMarker(w, level);
  return level;
}

sky::GameObject& buildZone(sky::World& w, const ZoneSetup& setup, const Tuning& t) {
  auto& zone = w.createObject(setup.name);
  for (size_t i = 0; i < setup.opponents.size(); ++i) buildOpponent(w, zone, setup.opponents[i], static_cast<int>(i), t);
  if (setup.goal) {
    auto& goal = w.createObject("Goal", &zone.transform());
    // Positions are relative to the zone. If the zone stands kZoneDistance past the thrower,
    // subtracting that from the spacing leads to the receiver, and the goal stands 2.5 behind him.
    goal.transform().setLocalPosition({0.0f, 0.0f, t.field.mateSpacing - SpawnManager::kZoneDistance + 2.5f});
    goal.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    goal.transform().setLocalScale({9.0f, 8.0f, 4.0f});
    goal.addComponent<sky::MeshRenderer>()->mesh = sky::meshes::kGoal;
  }
  return zone;
}

}  // namespace

// setup.at is a point on the ground plane, so its y becomes z here. The root is raised to hand
// height, and everything added to it is measured from there, including both colliders.
sky::GameObject& buildOpponent(sky::World& w, sky::GameObject& zone, const OpponentSetup& setup, int index,
                               const Tuning& t) {
  auto& go = w.createObject(sky::str("Opponent_", index), &zone.transform());
  go.setTag("Opponent");
  go.setLayer(FieldLayers::Opponents);
  // The origin stands at hand height: the catch reach is measured from the chest, where passes fly.
  go.transform().setLocalPosition({setup.at.x, t.field.handHeight, setup.at.y});
  go.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // facing the thrower
  humanoid::Look look;
  look.jersey = humanoid::jerseys(true)[0];
  look.skin = humanoid::skinTone(index * 2 + 1);
  look.gloves = setup.isGoalKeeper;
  look.cap = setup.isGoalKeeper;
  // Darkens the accent by 15 percent and leaves its alpha as it is.
  look.shorts = enemyAccent(setup.type) * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);  // how he moves, at a glance
  // Passing hand height as feetBelow undoes the raised root, so the feet still stand on the
  // ground.
  humanoid::Body body = humanoid::build(w, go, look, t.field.handHeight);
  // The body collider comes first: it is the one the opponent switches off after a keeper's catch.
  auto* solid = go.addComponent<sky::SphereCollider>();
  solid->radius = kOpponentRadius;
  auto* reach = go.addComponent<sky::BoxCollider>();
  // As a trigger it reports overlaps without blocking the disc, unlike the solid sphere before it.
  reach->isTrigger = true;
  reach->size = setup.trigger;
  addOpponentAnimator(go);
  auto* ai = go.addComponent<AIScript>();
  ai->enemyType = setup.type;
  ai->CatchRange = setup.CatchRange;
  ai->TimeUntilChange = setup.TimeUntilChange;
  ai->startMove = setup.startMove;
  ai->isGoalKeeper = setup.isGoalKeeper;
  ai->Hand = body.hand;
  ai->MaterialRenderer = body.jersey;
  ai->JerseyArray = humanoid::jerseys(true);
  addOpponentMarks(w, go, t.field.handHeight);
  return go;
}

// The builders run later, so each captures the shared pointer by value and keeps the content alive
// for as long as it stays registered.
void registerLevelTemplates(sky::World& world, std::shared_ptr<const ContentData> data) {
  for (int n = 1; n <= kLevelTemplateCount; ++n)
    world.registerTemplate(sky::str("OpponentCount_", n),
                           [data, n](sky::World& w) -> sky::GameObject& { return buildLevel(w, n, *data); });
  // list points into the content itself. That is sound because the builder holds data as well;
  // capturing list alone could leave it dangling once the caller lets go.
  for (const auto* list : {&data->levels.zones, &data->levels.goalkeepers})
    for (size_t i = 0; i < list->size(); ++i)
      world.registerTemplate((*list)[i].name, [data, list, i](sky::World& w) -> sky::GameObject& {
        return buildZone(w, (*list)[i], data->tuning);
      });
}

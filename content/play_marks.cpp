#include "content/play_marks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"
#include "match/camera_control.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"

namespace {

constexpr float kMarkAlpha = 0.35f;      // the reach rings are laid over the grass at this alpha
constexpr float kFillAlpha = 0.12f;      // and the area inside them
constexpr float kArrowAlpha = 0.6f;      // the arrows of how they move
constexpr float kReceiverRadius = 0.9f;  // the ring at the receiver's feet

sky::MeshRenderer& mark(sky::World& w, sky::GameObject& parent, const char* name, const char* mesh, glm::vec3 at,
                        glm::vec3 scale) {
  auto& go = w.createObject(name, &parent.transform());
  go.transform().setLocalPosition(at);
  go.transform().setLocalScale(scale);
  auto* r = go.addComponent<sky::MeshRenderer>();
  r->mesh = mesh;
  r->castShadow = false;
  return *r;
}

void setColour(const sky::Ref<sky::GameObject>& go, glm::vec4 c) {
  if (go)
    if (auto* r = go->getComponent<sky::MeshRenderer>()) r->material.color = c;
}

// A flat arrow on the ground: a cone laid down, its tip along the local +z.
sky::GameObject& arrow(sky::World& w, sky::GameObject& parent, const char* name, glm::vec3 at, float yaw) {
  sky::MeshRenderer& r = mark(w, parent, name, sky::meshes::kCone, at, {0.45f, 0.55f, 0.06f});
  r.gameObject().transform().setLocalEulerAngles({90.0f, yaw, 0.0f});
  return r.gameObject();
}

}  // namespace

glm::vec4 enemyAccent(EnemyType type) {
  switch (type) {
    case EnemyType::Stationary: return {0.35f, 0.75f, 1.0f, 1.0f};   // sky blue: stands his ground
    case EnemyType::Sideways: return {0.8f, 0.45f, 1.0f, 1.0f};      // violet: shuffles
    case EnemyType::GoUpToPlayer: return {1.0f, 0.25f, 0.3f, 1.0f};  // red: runs at you
  }
  return glm::vec4(1.0f);
}

namespace {
// The reach marks belong to a play on screen: they stay through a decided play's last seconds
// (they show why a pass was taken) and go under its result screen, and in the menu (which a
// finished match leaves over its last level).
bool playOnScreen() {
  const GameManager* gm = GameManager::instance;
  return GameManager::Started && gm && !gm->resultShown() && !gm->flow.inMenu();
}
}  // namespace

void OpponentMarks::start() {
  if (Opponent) showType(Opponent->enemyType, playOnScreen());
}

void OpponentMarks::update() {
  const bool on = playOnScreen();
  if (Opponent && (Opponent->enemyType != type_ || on != shown_)) showType(Opponent->enemyType, on);
}

void OpponentMarks::showType(EnemyType type, bool on) {
  type_ = type;
  shown_ = on;
  show(Ring, on);
  show(Fill, on);
  const glm::vec4 c = enemyAccent(type);
  setColour(Ring, {glm::vec3(c), kMarkAlpha});
  setColour(Fill, {glm::vec3(c), kFillAlpha});
  if (SideArrows)
    for (sky::Transform* t : SideArrows->transform().children()) setColour(&t->gameObject(), {glm::vec3(c), kArrowAlpha});
  setColour(AheadArrow, {glm::vec3(c), kArrowAlpha});
  show(SideArrows, on && type == EnemyType::Sideways);
  show(AheadArrow, on && type == EnemyType::GoUpToPlayer);
}

void ReceiverMarker::update() {
  const GameScript* gs = GameScript::instance;
  const size_t next = gs ? static_cast<size_t>(std::max(gs->SegmentIndex, 0)) + 1 : 0;
  const PlayerScript* receiver = gs && next < gs->Players.size() ? gs->Players[next].get() : nullptr;
  const bool on = receiver && GameManager::Started && !GameManager::GameOver && !GameManager::PenalityShot;
  show(Marker, on);
  show(Ring, on);
  if (!on || !Marker || !Ring) return;
  const glm::vec3 feet = receiver->transform().position();
  Ring->transform().setPosition(feet + glm::vec3(0.0f, 0.03f, 0.0f));
  // The marker keeps about the same size on screen however far down the field he stands.
  float grow = 1.0f;
  if (const sky::Camera* cam = CameraControl::Instance ? CameraControl::Instance->gameObject().getComponent<sky::Camera>() : nullptr)
    grow = std::clamp(glm::length(cam->transform().position() - feet) / 14.0f, 1.0f, 5.0f);
  // The arrow points down from its origin; its tip bobs over his head.
  const float bob = 0.15f * std::sin(static_cast<float>(world().time().unscaledTime) * 4.0f);
  Marker->transform().setPosition(feet + glm::vec3(0.0f, 2.2f + (0.9f + bob) * grow, 0.0f));
  Marker->transform().setLocalScale(glm::vec3(0.55f, 0.7f, 0.55f) * grow);
}

void addOpponentMarks(sky::World& w, sky::GameObject& opponent, float originHeight) {
  auto& root = w.createObject("ReachMarks", &opponent.transform());
  root.transform().setLocalPosition({0.0f, 0.03f - originHeight, 0.0f});
  const float d = 2.0f * AIScript::kCatchDistance;
  auto* marks = root.addComponent<OpponentMarks>();
  marks->Opponent = opponent.getComponent<AIScript>();
  marks->Ring = &mark(w, root, "ReachRing", sky::meshes::kRing, {0, 0.01f, 0}, {d, 1, d}).gameObject();
  marks->Fill = &mark(w, root, "ReachFill", sky::meshes::kCylinder, {0, 0, 0}, {d * 0.86f, 0.005f, d * 0.86f}).gameObject();
  auto& side = w.createObject("SideArrows", &root.transform());
  for (float s : {-1.0f, 1.0f}) arrow(w, side, s < 0 ? "Left" : "Right", {s * (d * 0.5f + 0.4f), 0.01f, 0}, s * 90.0f);
  marks->SideArrows = &side;
  // The opponent faces the thrower, so ahead of him (his +z) is where he runs.
  marks->AheadArrow = &arrow(w, root, "Ahead", {0, 0.01f, d * 0.5f + 0.4f}, 0.0f);
}

void addReceiverMarker(sky::World& w, sky::GameObject& level) {
  auto& root = w.createObject("ReceiverMarker", &level.transform());
  auto* marker = root.addComponent<ReceiverMarker>();
  // A bright arrow over his head, pointing down at him, and a ring at his feet.
  sky::MeshRenderer& cone = mark(w, root, "Arrow", sky::meshes::kCone, {}, glm::vec3(0.55f, 0.7f, 0.55f));
  cone.gameObject().transform().setLocalEulerAngles({180.0f, 0.0f, 0.0f});
  cone.material.color = {1.0f, 0.9f, 0.1f, 0.95f};  // drawn flat and bright, not shaded dark underneath
  sky::MeshRenderer& ring =
      mark(w, root, "Ring", sky::meshes::kRing, {}, {2 * kReceiverRadius, 1.0f, 2 * kReceiverRadius});
  ring.material.color = {1.0f, 0.9f, 0.1f, 0.75f};
  marker->Marker = &cone.gameObject();
  marker->Ring = &ring.gameObject();
}

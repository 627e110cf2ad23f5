/*
 * Switches named screens on and off, and holds a stand in front of the match camera. The stand
 * follows the camera on every update that finds one, but hides the players in the way in a single
 * pass, on the first update that also finds the game script. Disabling it shows them again and
 * re-arms that pass.
 */
#include "content/store_flow.h"

#include "content/navigation.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/render.h"
#include "match/camera_control.h"
#include "match/game_script.h"
#include "match/player_script.h"

const sky::OpTable* StoreFlow::operations() const {
  static const sky::OpTable ops{sky::op<&StoreFlow::Open>("Open"), sky::op<&StoreFlow::Close>("Close")};
  return &ops;
}

void StoreFlow::Open(std::string screen) { set(screen, true); }
void StoreFlow::Close(std::string screen) { set(screen, false); }

void StoreFlow::set(const std::string& screen, bool shown) {
  if (sky::GameObject* go = findControl(world(), screen))
    go->setActive(shown);
  else
    sky::log::error(sky::str("No screen \"", screen, "\" to ", shown ? "open" : "close"));
}

void PreviewStand::update() {
  sky::GameObject* cam = CameraControl::Instance ? &CameraControl::Instance->gameObject() : nullptr;
  if (!cam) return;
  const sky::Transform& c = cam->transform();
  transform().setPosition(c.position() + c.rotation() * offset);
  // Upright, facing the camera; the model below it turns on its own axis.
  glm::vec3 back = -c.forward();
  back.y = 0;
  // A camera looking straight up or down has no level direction, so the stand keeps its heading.
  if (glm::length(back) > 1e-4f) transform().lookAt(transform().position() + back);
  if (cleared_ || !GameScript::instance) return;
  cleared_ = true;
  glm::vec3 ahead = c.forward();
  ahead.y = 0;
  if (glm::length(ahead) < 1e-4f) return;
  ahead = glm::normalize(ahead);
  for (const auto& p : GameScript::instance->Players) {
    if (!p) continue;
    glm::vec3 d = p->transform().position() - c.position();
    d.y = 0;
    const float along = glm::dot(d, ahead);
    // With ahead (0, 0, 1), a player at d (1, 0, 5) is 5 along and 1 aside, so within 1.5 and
    // hidden.
    if (along <= 0 || glm::length(d - along * ahead) > kClearWidth) continue;  // behind, or off to a side
    // Renderers already off are not recorded, so onDisable leaves them off.
    for (sky::MeshRenderer* r : p->gameObject().getComponentsInChildren<sky::MeshRenderer>())
      if (r->enabled()) {
        r->setEnabled(false);
        hidden_.emplace_back(&r->gameObject());
      }
  }
}

void PreviewStand::onDisable() {
  for (const auto& go : hidden_)
    if (go)
      if (auto* r = go->getComponent<sky::MeshRenderer>()) r->setEnabled(true);
  hidden_.clear();
  cleared_ = false;
}

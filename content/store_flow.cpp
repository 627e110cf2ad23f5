#include "content/store_flow.h"

#include "content/navigation.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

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
  sky::GameObject* cam = world().findWithTag("MainCamera");
  if (!cam) return;
  const sky::Transform& c = cam->transform();
  transform().setPosition(c.position() + c.rotation() * offset);
  // Upright, facing the camera; the model below it turns on its own axis.
  glm::vec3 back = -c.forward();
  back.y = 0;
  if (glm::length(back) > 1e-4f) transform().lookAt(transform().position() + back);
}

#include "content/screens/screen_parts.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "content/balance_label.h"
#include "content/navigation.h"
#include "content/screen_kit.h"

namespace screens {

sky::GameObject* child(sky::World& w, const std::string& path) {
  sky::GameObject* go = findControl(w, path);
  if (!go) sky::log::error(sky::str("store screens: the game scene has no \"", path, "\""));
  return go;
}

sky::Ref<sky::GameObject> ref(sky::World& w, const std::string& path) { return sky::Ref<sky::GameObject>(child(w, path)); }

// The store the scene is built over: owned items show as owned from the start.
int stored(sky::World& w, const std::string& key, int fallback) {
  auto* e = dynamic_cast<sky::Engine*>(&w);
  return e ? e->prefs().getInt(key, fallback) : fallback;
}

// Moves a widget to the end of its parent's children, so it draws over its siblings.
void drawLast(sky::GameObject& go) {
  sky::Transform* parent = go.transform().parent();
  go.transform().setParent(nullptr, false);
  go.transform().setParent(parent, false);
}

void cashWallet(sky::World& w, sky::GameObject& screen) {
  auto* balance = screen.addComponent<BalanceLabel>();
  balance->purse = Purse::Cash;
  balance->text = kit::wallet(w, screen, "Cash", kit::kCashIcon);
  balance->countDelay = 0.45f;  // the first coins are there
  balance->countSeconds = 0.5f;
}

glm::quat zTurn(float degrees) { return sky::Transform::fromEuler({0.0f, 0.0f, degrees}); }

// The chest lid wobbles, then the closed look makes way for the open one.
std::shared_ptr<const sky::AnimationSet> chestOpening() {
  static const auto set = sky::AnimationSetBuilder()
                              .state("Open", 0.6f, sky::Loop::No)
                              .bone("Closed")
                              .rotationKey(0.0f, zTurn(0))
                              .rotationKey(0.1f, zTurn(8))
                              .rotationKey(0.2f, zTurn(-8))
                              .rotationKey(0.3f, zTurn(6))
                              .rotationKey(0.4f, zTurn(0))
                              .positionKey(0.0f, {0, 0, 0})
                              .positionKey(0.4f, {0, 0, 0})
                              .positionKey(0.41f, {0, -6000, 0})
                              .bone("Open")
                              .positionKey(0.0f, {0, -6000, 0})
                              .positionKey(0.4f, {0, -6000, 0})
                              .positionKey(0.41f, {0, 30, 0})
                              .positionKey(0.6f, {0, 0, 0})
                              .build();
  return set;
}

sky::Animator* addAnimator(sky::GameObject& go, std::shared_ptr<const sky::AnimationSet> set) {
  auto* a = go.addComponent<sky::Animator>(std::move(set));
  a->restartOnEnable = true;
  a->setEnabled(false);
  return a;
}


}  // namespace screens

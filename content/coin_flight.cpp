#include "content/coin_flight.h"

#include <cmath>

#include "base/wallet.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

void CoinFlight::awake() {
  drawn_ = gameObject().getComponent<sky::ScreenSprites>();
  if (!drawn_) drawn_ = gameObject().addComponent<sky::ScreenSprites>();
  subscription_ = Wallet::listen(engine().prefs(), [this](Purse purse, long long change, int) {
    if (purse == Purse::Cash && change > 0) granted_ = true;
  });
}

void CoinFlight::onDestroy() { Wallet::unlisten(subscription_); }

glm::vec2 CoinFlight::target() const {
  const sky::Ui& ui = engine().ui();
  // The wallet drawn last is the one on top; none shown: where the wallets stand.
  glm::vec2 at = ui.canvasSize() - glm::vec2(250.0f, 75.0f);
  for (sky::GameObject* go : ui.drawOrder()) {
    const sky::Transform* parent = go->transform().parent();
    if (go->name() == "Icon" && parent && parent->gameObject().name() == "Wallet" && go->activeInHierarchy())
      at = ui.rectOf(*go).center();
  }
  return at;
}

void CoinFlight::update() {
  const double t = engine().time().unscaledTime;
  if (granted_) {
    granted_ = false;
    startedAt_ = t;
    // From where the player last touched (the chest, the card, the button), or the middle.
    const glm::vec2 touched = engine().input().position();
    from_ = touched != glm::vec2(0.0f) ? touched : engine().ui().canvasSize() * 0.5f;
    to_ = target();
  }
  if (!drawn_) return;
  drawn_->sprites.clear();
  if (startedAt_ < 0) return;
  const float elapsed = static_cast<float>(t - startedAt_);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const float k = (elapsed - stagger * static_cast<float>(i)) / seconds;
    any = any || k < 1.0f;
    if (k < 0.0f || k >= 1.0f) continue;
    // Out of the middle in a small fan, then an arc to the wallet, easing in and out.
    const float spread = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 40.0f;
    const float e = k * k * (3.0f - 2.0f * k);
    glm::vec2 p = glm::mix(from_ + glm::vec2(spread, 0.0f), to_, e);
    p.y += 220.0f * 4.0f * k * (1.0f - k);
    drawn_->sprites.push_back({sprite, p, 72.0f * (1.0f + 0.35f * std::sin(k * 3.14159f))});
  }
  if (!any) startedAt_ = -1;
}

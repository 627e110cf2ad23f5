/*
 * Each update compares the watched widgets' active states with those stored at the update before,
 * and answers a change in the wanted direction with a sound, the note and a scale pop. The first
 * update after enabling, or after the list changes length, only records the states, so what is
 * already on screen stays silent.
 */
#include "content/reward_pop.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"
#include "base/sfx_sounds.h"

void RewardPop::onEnable() {
  fresh_ = true;
  if (note) note->setActive(false);
  noteUntil_ = -1;
  was_.assign(watched.size(), 0);
  for (size_t i = 0; i < watched.size(); ++i) was_[i] = watched[i].target && watched[i].target->activeSelf();
}

void RewardPop::update() {
  if (was_.size() != watched.size() || fresh_) {
    onEnable();
    fresh_ = false;
    return;
  }
  if (note && noteUntil_ >= 0 && engine().time().unscaledTime >= noteUntil_) {
    note->setActive(false);
    noteUntil_ = -1;
  }
  bool sounded = false;
  for (size_t i = 0; i < watched.size(); ++i) {
    const Watch& w = watched[i];
    const bool now = w.target && w.target->activeSelf();
    const bool changed = now != static_cast<bool>(was_[i]);
    was_[i] = now;
    if (!changed || now != w.whenShown) continue;
    ++pops_;
    if (!sounded && !clip.empty()) SFX_Sounds::PlayOnMain(world(), clip);
    sounded = true;  // one sound for what changed together
    if (note) {
      note->setActive(true);
      noteUntil_ = engine().time().unscaledTime + noteSeconds;
    }
    sky::GameObject* pop = w.popped ? w.popped.get() : (w.target->transform().parent() ? &w.target->transform().parent()->gameObject() : nullptr);
    if (!pop) continue;
    sky::Transform& t = pop->transform();
    // Ending a pop still under way keeps two tweens from driving one scale; each pop then starts
    // at 1.25 and settles at 1.
    engine().tweens().kill(t);
    t.setLocalScale(glm::vec3(1.25f));
    engine().tweens().scale(t, glm::vec3(1.0f), 0.3f).ease(sky::Ease::OutBack);
  }
}

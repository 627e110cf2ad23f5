// What the screen families share: finding the game scene's widgets by path, the stored progress the
// screens are built over, draw order, animators, and the league panel's parts.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"

namespace sky {
class Animator;
struct AnimationSet;
class World;
}  // namespace sky

namespace screens {

inline constexpr int kLeagues = 7;
// Full-screen panels hide what lies under them.
inline const glm::vec4 kOpaque{0.05f, 0.05f, 0.1f, 1.0f};

// A widget of the game scene by its path below the canvas; logs when it is missing.
sky::GameObject* child(sky::World& w, const std::string& path);
template <class T>
T* widget(sky::World& w, const std::string& path) {
  sky::GameObject* go = child(w, path);
  return go ? go->getComponent<T>() : nullptr;
}
sky::Ref<sky::GameObject> ref(sky::World& w, const std::string& path);
int stored(sky::World& w, const std::string& key, int fallback = 0);
void drawLast(sky::GameObject& go);
// The match wallet in the top right corner of a reward screen, counting up as a grant's coins land.
void cashWallet(sky::World& w, sky::GameObject& screen);
glm::quat zTurn(float degrees);
sky::Animator* addAnimator(sky::GameObject& go, std::shared_ptr<const sky::AnimationSet> set);
std::shared_ptr<const sky::AnimationSet> chestOpening();
std::shared_ptr<const sky::AnimationSet> trophyRock();

// --- the league panel
struct Panel {
  sky::Image* bar = nullptr;
  sky::Ref<sky::GameObject> stars[3];
  sky::Ref<sky::GameObject> trophies;
  sky::Text* name = nullptr;
};
void panelBackground(sky::World& w, sky::GameObject& panel, const Panel& p);
void panelOnTop(const Panel& p, const sky::Ref<sky::GameObject>& glow);
Panel scenePanel(sky::World& w, const std::string& screen);
template <class Screen>
void wirePanel(Screen& s, const Panel& p) {
  s.ScrollBar = p.bar;
  s.Star_1 = p.stars[0];
  s.Star_2 = p.stars[1];
  s.Star_3 = p.stars[2];
  s.Trofy = p.trophies;
  s.TournamentNameText = p.name;
}

}  // namespace screens

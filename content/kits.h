// The teams' kits: the colours and pattern of each of the 30 jerseys of the player's team (one per
// character) and of the 30 opponent teams (in the colours their names promise: the Red Comets in
// red and white), and the away kit an opponent changes into when its own would look like the
// player's team. The front end paints the jersey textures from these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace kits {

inline constexpr int kKits = 30;

struct Kit {
  glm::vec3 main, second;
  int pattern;  // 0 plain, 1 stripes, 2 hoops, 3 halves, 4 sash, 5 chevron, 6 side panels
};

Kit team(int index);
Kit opponent(int index, bool away = false);
// Too alike to tell apart at a glance across the field.
bool clash(const Kit& a, const Kit& b);

// The jersey texture names, and the index in one ("jersey_opponent_away_3" is away kit 3).
std::string teamTexture(int index);
std::string opponentTexture(int index, bool away);
std::optional<int> textureIndex(std::string_view texture, std::string_view prefix);
inline constexpr std::string_view kTeamPrefix = "jersey_team_";
inline constexpr std::string_view kOpponentPrefix = "jersey_opponent_";
inline constexpr std::string_view kAwayPrefix = "jersey_opponent_away_";

}  // namespace kits

// On the match session: the opponents wear their away kit while their own clashes with the kit the
// player's team wears (a look only: the jersey each opponent was given stays its team's).
// The look is checked on the frames after a new level (its opponents are made on its first frame)
// and a few times a second otherwise (a shirt changed in the shop), not on every frame: it walks
// the whole scene.
class AwayKit : public sky::Behaviour {
 public:
  float everySeconds = 0.25f;
  void update() override;

 private:
  void check();
  const sky::GameObject* level_ = nullptr;
  int framesToCheck_ = 0;
  double nextCheck_ = 0;
};

/*
 * Maps an index to a kit's colours, pattern and texture name, and moves opponents between home and
 * away jerseys during play. AwayKit::update only decides when to look; check reads the player's
 * index from the texture he wears, then compares and renames each opponent's texture. AwayKit
 * stores no record of who wears what, so the names must survive the trip through textureIndex and
 * back.
 */
#include "content/kits.h"

#include <charconv>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/engine.h"
#include "match/ai_script.h"
#include "match/game_manager.h"
#include "match/player_script.h"

namespace kits {
namespace {

// Takes 0xRRGGBB and gives each channel from 0 to 1: 0xf59e0b becomes about 0.96, 0.62, 0.04.
glm::vec3 rgb(uint32_t v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// Paired with kTeamSecond by index, so reorder both together. A missing entry would compile and
// silently become black.
const uint32_t kTeamMain[kKits] = {0xd62828, 0x1d4ed8, 0x15803d, 0xf59e0b, 0x7c3aed, 0x0891b2, 0xdb2777, 0x111827,
                                   0xea580c, 0x2563eb, 0x65a30d, 0xbe123c, 0x0f766e, 0xfacc15, 0x4338ca, 0x9f1239,
                                   0x059669, 0xf97316, 0x0369a1, 0xa21caf, 0x16a34a, 0xdc2626, 0x1e3a8a, 0xca8a04,
                                   0x7e22ce, 0x0e7490, 0xe11d48, 0x374151, 0x84cc16, 0xf43f5e};
const uint32_t kTeamSecond[kKits] = {0xffffff, 0xfacc15, 0xffffff, 0x111827, 0xfde68a, 0xffffff, 0xffffff, 0xef4444,
                                     0x1f2937, 0xffffff, 0x14532d, 0xfde047, 0xfef3c7, 0x1e3a8a, 0xf0abfc, 0xfbbf24,
                                     0x111827, 0xffffff, 0x7dd3fc, 0xffffff, 0xfef08a, 0x0f172a, 0xf87171, 0x1c1917,
                                     0xffffff, 0xfde68a, 0x0c0a09, 0xfacc15, 0x1a2e05, 0xffffff};
// In the order of the shipped opponent names: Red Comets, Blue Harriers, Storm Riders, Golden
// Eagles, Night Owls, Iron Foxes, Coastal Gulls, River Otters, Thunder Bulls, Silver Wolves, Desert
// Hawks, Polar Bears, Jungle Cats, Canyon Rams, Harbour Seals, Mountain Lynx, Prairie Dogs, Sky
// Rockets, Lava Lizards, Frost Giants, Emerald Vipers, Crimson Kites, Copper Coyotes, Sunset
// Flyers, Ocean Sharks, Shadow Ravens, Northern Lights, Valley Stallions, Granite Titans, Galaxy Stars.
const uint32_t kOpponentMain[kKits] = {0xd62828, 0x1d4ed8, 0x475569, 0xeab308, 0x1e1b4b, 0x52525b, 0xf8fafc, 0x78350f,
                                       0x7f1d1d, 0x9ca3af, 0xd97706, 0xffffff, 0x15803d, 0xc2410c, 0x334155, 0x6b7280,
                                       0xa16207, 0x38bdf8, 0xea580c, 0xbae6fd, 0x059669, 0xb91c1c, 0xb45309, 0xf97316,
                                       0x0369a1, 0x111827, 0x14b8a6, 0x65a30d, 0x57534e, 0x4c1d95};
const uint32_t kOpponentSecond[kKits] = {0xffffff, 0xffffff, 0xfacc15, 0x111827, 0xc0c0c0, 0xf97316, 0x38bdf8, 0x7dd3fc,
                                         0xfbbf24, 0x111827, 0xfef3c7, 0x0ea5e9, 0xfacc15, 0xfed7aa, 0xe2e8f0, 0xffffff,
                                         0xfef3c7, 0xffffff, 0x111827, 0x1e3a8a, 0xffffff, 0xfde68a, 0xffffff, 0x7c3aed,
                                         0xe0f2fe, 0xe5e7eb, 0xa855f7, 0xfef9c3, 0xfafaf9, 0xfde047};

// The remainder keeps the sign in C++, hence the second step: -1 gives -1, then 29; 30 gives 0.
int wrap(int i) { return ((i % kKits) + kKits) % kKits; }

}  // namespace

Kit team(int index) {
  const int i = wrap(index);
  return {rgb(kTeamMain[i]), rgb(kTeamSecond[i]), i % 7};
}

Kit opponent(int index, bool away) {
  const int i = wrap(index);
  const glm::vec3 a = rgb(kOpponentMain[i]), b = rgb(kOpponentSecond[i]);
  // Plain, hoops or halves: patterns that keep the main colour the one seen from afar.
  const int pattern = (i * 3 + 2) % 7 == 1 ? 2 : (i * 3 + 2) % 7;
  // Away exchanges the two colours and keeps the pattern: opponent 0, red with white, becomes
  // white with red.
  return away ? Kit{b, a, pattern} : Kit{a, b, pattern};
}

// Straight distance between main colours, from 0 to about 1.73; second colour and pattern don't
// count. Team 0 and opponent 0 share 0xd62828, so their distance is 0 and they clash.
bool clash(const Kit& a, const Kit& b) { return glm::length(a.main - b.main) < 0.45f; }

// The index isn't wrapped here: 30 would give a name that textureIndex refuses.
std::string teamTexture(int index) { return std::string(kTeamPrefix) + std::to_string(index); }
std::string opponentTexture(int index, bool away) {
  return std::string(away ? kAwayPrefix : kOpponentPrefix) + std::to_string(index);
}

std::optional<int> textureIndex(std::string_view texture, std::string_view prefix) {
  if (texture.size() <= prefix.size() || texture.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = texture.substr(prefix.size());
  int i = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
  // The whole remainder must be a number from 0 to 29. With the home prefix,
  // "jersey_opponent_away_3" leaves "away_3", which fails, so an away name is never taken for a
  // home one.
  if (ec != std::errc() || end != digits.data() + digits.size() || i < 0 || i >= kKits) return std::nullopt;
  return i;
}

}  // namespace kits

void AwayKit::update() {
  const GameManager* gm = GameManager::instance;
  const sky::GameObject* level = gm ? gm->LevelInstantiated.get() : nullptr;
  if (level != level_) {
    level_ = level;
    // Covers this frame and the next two, whatever the timer says.
    framesToCheck_ = 3;
  }
  const double now = engine().time().unscaledTime;
  if (framesToCheck_ > 0) {
    --framesToCheck_;
  } else if (now < nextCheck_) {
    return;
  }
  nextCheck_ = now + everySeconds;
  check();
}

void AwayKit::check() {
  auto* player = world().findObjectOfType<PlayerScript>();
  const sky::MeshRenderer* worn = player ? player->MaterialRenderer.get() : nullptr;
  const std::optional<int> ours = worn ? kits::textureIndex(worn->material.texture, kits::kTeamPrefix) : std::nullopt;
  // Without a recognised team jersey there is nothing to compare, so opponents keep what they
  // wear.
  if (!ours) return;
  for (AIScript* ai : world().findObjectsOfType<AIScript>()) {
    sky::MeshRenderer* body = ai->MaterialRenderer.get();
    if (!body) continue;
    std::string& texture = body->material.texture;
    std::optional<int> theirs = kits::textureIndex(texture, kits::kAwayPrefix);
    if (!theirs) theirs = kits::textureIndex(texture, kits::kOpponentPrefix);
    if (!theirs) continue;
    // Compares the opponent's home kit even when he wears the away one; judging the worn kit could
    // make him switch back and forth at successive checks.
    const bool away = kits::clash(kits::team(*ours), kits::opponent(*theirs));
    std::string wanted = kits::opponentTexture(*theirs, away);
    if (texture != wanted) texture = std::move(wanted);
  }
}

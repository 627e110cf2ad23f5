/*
 * Sets up one level's field: on the first frame it gives the level's points and team-mates to
 * GameScript, then Reshuffle replaces the opponent zones. Penalty mode gets a single goalkeeper
 * zone facing the first team-mate; otherwise each number of the current layout entry is paired by
 * index with a team-mate and gets a zone in front of him. Stored progress picks the template and
 * decides whether team-mates are scattered. Zones are kept in ZoneInstances so that the next
 * Reshuffle or RemovePrevious can destroy them, and both first free the disc from whatever is
 * destroyed.
 */
#include "match/spawn_manager.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "base/game_enums.h"

namespace {

// Moves a team-mate for this play. The new place is also his start pose, so a reset during the
// play brings him back here whichever of the two first frames ran first.
void placeTeamMate(PlayerScript& mate, const glm::vec3& position) {
  mate.transform().setPosition(position);
  mate.startPos = position;
  if (mate.anim) mate.anim->play("Idle");
}

// The x of the team-mate is dropped: one at (3, 0, 40) gets his zone at (0, 0, 60).
glm::vec3 zonePosition(const glm::vec3& mate) { return {0.0f, mate.y, mate.z + SpawnManager::kZoneDistance}; }

// Destroying an object takes its children with it. The match disc often sits in a hand of the
// level (the last receiver) or of a zone (the goalkeeper), and it must outlive them.
void destroyKeepingTheDisc(sky::World& world, sky::GameObject* doomed) {
  if (!doomed) return;
  DiscScript* disc = GameScript::instance ? GameScript::instance->Disc.get() : nullptr;
  if (disc && disc->transform().isChildOf(doomed->transform())) disc->transform().setParent(nullptr, true);
  world.destroy(doomed);
}

}  // namespace

const sky::OpTable* SpawnManager::operations() const {
  static const sky::OpTable ops{sky::op<&SpawnManager::Reshuffle>("Reshuffle"),
                                sky::op<&SpawnManager::RemovePrevious>("RemovePrevious")};
  return &ops;
}

void SpawnManager::start() {
  if (GameScript* gs = GameScript::instance) {
    gs->StartPoints = StartPoints;
    gs->EndPoints = EndPoints;
    gs->Players = PlayersList;
    gs->spawn = this;
  }
  Reshuffle();
  GameManager* gm = GameManager::instance;
  if (gm && gm->LevelNumberText)
    gm->LevelNumberText->text = sky::str("LEVEL ", engine().prefs().getInt(GameEnums::LEVELSCOMPLETED));
}

void SpawnManager::Reshuffle() {
  for (auto& zone : ZoneInstances) destroyKeepingTheDisc(world(), zone.get());
  // GameWonScript reads this flag when it is enabled, so clearing it here ends the won state
  // together with the old zones.
  GameManager::WonTheMatch = false;
  ZoneInstances = {};

  GameManager* gm = GameManager::instance;
  sky::PrefStore& prefs = engine().prefs();
  if (!gm) {
    sky::log::error("SpawnManager: no GameManager in the scene, no zones placed");
  } else if (GameManager::PenalityShot) {
    PlayerScript* keeperMate = PlayersList.empty() ? nullptr : PlayersList[0].get();
    const int n = prefs.getInt(GameEnums::PENALITYSHOTSDONE);
    // Past the last goalkeeper zone the penalty games stay with the hardest keeper.
    const int zone = goalkeeperIndex(n, static_cast<int>(gm->PenalityZones.size()));
    if (n < 1) sky::log::error(sky::str("PENALITYSHOTSDONE ", n, " is below 1; using goalkeeper zone ", zone));
    if (!keeperMate) {
      sky::log::error("SpawnManager: the level has no team-mate for the penalty");
    } else if (zone < 0) {
      sky::log::error("SpawnManager: no goalkeeper zone templates");
    } else {
      const glm::vec3 p = keeperMate->transform().position();
      if (auto* go = world().instantiate(gm->PenalityZones[static_cast<size_t>(zone)], zonePosition(p),
                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
        ZoneInstances.emplace_back(go);
      // Only x changes: he moves to the centre line, straight in front of the goalkeeper zone.
      placeTeamMate(*keeperMate, {0.0f, p.y, p.z});
    }
  } else if (const SubClass* entry = gm->currentLayout()) {
    const std::vector<int>& zones = entry->ZoneNumbers;
    const int templates = static_cast<int>(gm->Zones.size());
    // Strictly above 6, so count 7 is the first to scatter; an empty PlayerPosX turns scattering
    // off, since there would be nothing to draw from.
    const bool scatter = prefs.getInt(GameEnums::LEVELSCOMPLETED) > 6 && !PlayerPosX.empty();
    size_t count = zones.size();
    // The loop indexes PlayersList with i, so surplus zones are cut. With fewer zones than
    // team-mates, the remaining ones keep their place and get no zone.
    if (count > PlayersList.size()) {
      sky::log::error(sky::str("SpawnManager: layout entry has ", zones.size(), " zones but the level has ",
                               PlayersList.size(), " team-mates; placing ", PlayersList.size()));
      count = PlayersList.size();
    }
    for (size_t i = 0; i < count; ++i) {
      PlayerScript* mate = PlayersList[i].get();
      if (!mate) {
        sky::log::error(sky::str("SpawnManager: team-mate ", i, " is missing"));
        // Skipping keeps zones[i] paired with team-mate i; later zones do not shift forward.
        continue;
      }
      const glm::vec3 p = mate->transform().position();
      // With 10 templates, number 12 gives index 1, logged as zone 2; without templates the index
      // is -1 and the team-mate is still placed, only without a zone.
      const int zone = cycledTemplateIndex(zones[i], templates);
      if (zones[i] < 1 || zones[i] > templates)
        sky::log::error(sky::str("Zone number ", zones[i], " is out of range 1..", templates, "; using zone ",
                                 zone + 1));
      if (zone >= 0) {
        if (auto* go = world().instantiate(gm->Zones[static_cast<size_t>(zone)], zonePosition(p),
                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
          ZoneInstances.emplace_back(go);
      }
      if (scatter) {
        // Each team-mate draws separately, so two can get the same x.
        const int r = engine().random().range(0, static_cast<int>(PlayerPosX.size()));
        placeTeamMate(*mate, {PlayerPosX[static_cast<size_t>(r)], p.y, p.z});
      } else if (mate->anim) {
        mate->anim->play("Idle");
      }
    }
  }

  if (CameraControl::Instance) CameraControl::Instance->SetPhase(CameraPhases::Idle);
}

void SpawnManager::RemovePrevious() {
  for (auto& zone : ZoneInstances) destroyKeepingTheDisc(world(), zone.get());
  // The level that holds this manager; when the session lost track of it, this manager's own root.
  GameManager* gm = GameManager::instance;
  sky::GameObject* level = gm ? gm->LevelInstantiated.get() : nullptr;
  if (!level) level = &transform().root().gameObject();
  // The level goes last because this manager normally belongs to it.
  destroyKeepingTheDisc(world(), level);
}

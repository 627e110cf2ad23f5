#include "autoplay/stale_screens.h"

#include "engine/core/game_object.h"
#include "match/game_manager.h"

namespace {

bool shown(const sky::Ref<sky::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

int StaleScreenWatch::observe() {
  const GameManager* gm = GameManager::instance;
  if (!gm) return 0;
  const Seen now{shown(gm->WonUIGO), shown(gm->LostUIGO), shown(gm->GameWonUI), shown(gm->GameOverUI)};
  // A result belongs to the point that has just ended: the session says it is over, and the menu
  // has not taken its place.
  const bool menu = gm->flow.inMenu();
  const bool pointOver = GameManager::GameOver && !menu;
  int stale = 0;
  auto appeared = [&](bool was, bool is, bool fits) {
    if (is && !was && !(pointOver && fits)) ++stale;
  };
  appeared(before_.wonPoint, now.wonPoint, GameManager::Wonbool);
  appeared(before_.lostPoint, now.lostPoint, !GameManager::Wonbool);
  appeared(before_.wonMatch, now.wonMatch, true);
  appeared(before_.lostMatch, now.lostMatch, true);
  before_ = now;
  count_ += stale;
  return stale;
}

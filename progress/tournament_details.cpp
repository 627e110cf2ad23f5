/*
 * Fills the panel from the saved prefs each time it is enabled: the games count becomes the bar's
 * fill and the count stars, the current league picks trophy and name.
 */
#include "progress/tournament_details.h"

#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "base/league_ladder.h"
#include "services/plugin_manager.h"

void TournamentDetails::onEnable() {
  const sky::PrefStore& prefs = engine().prefs();
  tournamentLevels = ladder::gamesCount(prefs);
  PrevbarTmp = ladder::barFor(tournamentLevels);
  const int league = ladder::currentLeague(prefs);
  ladder::setFill(ScrollBar.get(), PrevbarTmp);
  ladder::showStars(Star_1, Star_2, Star_3, 0);
  // Children count from 0 and leagues from 1, so league 1 shows child 0.
  ladder::showOnlyChild(Trofy, league - 1);
  ladder::showCountStars(Star_1, Star_2, Star_3, Trofy, tournamentLevels);
  ladder::setName(TournamentNameText.get(), league);
  if (PluginManager::Instance) PluginManager::Instance->RequestInterstitial();
}

/*
 * Keeps the player's league and the games won in it as two integers in the preference store, and
 * shows them as bars, stars, trophies and names. countWin adds a win; once leagueComplete holds,
 * advance moves up a league and restarts the count. recoverInterrupted catches up an advance that
 * was missed.
 */
#include "base/league_ladder.h"

#include <algorithm>
#include <climits>

#include "base/game_enums.h"
#include "engine/log/log.h"

namespace ladder {

int leagueCount() { return static_cast<int>(kLeagueNames.size()); }

void initialize(sky::PrefStore& prefs) {
  prefs.setInt(GameEnums::CURRENT_TOURNAMENT, 1);
  prefs.setInt(GameEnums::TOURNAMENT_GAMES, 0);
}

int currentLeague(const sky::PrefStore& prefs) {
  const int stored = prefs.getInt(GameEnums::CURRENT_TOURNAMENT, 1);
  // Only the returned value is clamped; the store keeps the bad number, so each read logs the
  // error again.
  const int league = std::clamp(stored, 1, leagueCount());
  if (league != stored)
    sky::log::error(sky::str("Stored CURRENT_TOURNAMENT ", stored, " is outside 1..", leagueCount(), "; showing league ",
                             league));
  return league;
}

std::string leagueName(int league) {
  if (league < 1 || league > leagueCount()) return {};
  return kLeagueNames[static_cast<size_t>(league - 1)];
}

int gamesCount(const sky::PrefStore& prefs) {
  const int games = prefs.getInt(GameEnums::TOURNAMENT_GAMES);
  if (games >= 0) return games;
  sky::log::error(sky::str("Stored TOURNAMENT_GAMES ", games, " is negative; counting 0"));
  return 0;
}

int countWin(sky::PrefStore& prefs) {
  const int stored = prefs.getInt(GameEnums::TOURNAMENT_GAMES);
  // A count at INT_MAX stays there, since adding one would overflow.
  const int games = stored == INT_MAX ? stored : stored + 1;
  prefs.setInt(GameEnums::TOURNAMENT_GAMES, games);
  return games;
}

bool leagueComplete(const sky::PrefStore& prefs) { return gamesCount(prefs) >= kGamesPerLeague; }

// Each game adds a quarter: 1 gives 0.25 and 4 gives 1.0. Higher counts pass 1.0 and rely on the
// clamp in setFill.
float barFor(int games) { return static_cast<float>(games) / 100.0f * 25.0f; }

int advance(sky::PrefStore& prefs) {
  sky::PrefBatch batch(prefs);
  const int league = currentLeague(prefs);
  // The last league has no next one, so it repeats with its count back at 0.
  const int next = std::min(league + 1, leagueCount());
  prefs.setInt(GameEnums::CURRENT_TOURNAMENT, next);
  prefs.setInt(GameEnums::TOURNAMENT_GAMES, 0);
  return next;
}

// Expects the win to be counted already, hence a count below 1 is repaired to 1. A count of
// exactly kGamesPerLeague is not advanced here and returns false; true means the store was
// changed.
bool recoverInterrupted(sky::PrefStore& prefs) {
  const int perLeague = kGamesPerLeague;
  const int games = prefs.getInt(GameEnums::TOURNAMENT_GAMES);
  if (games < 1) {
    sky::log::error(sky::str("Stored TOURNAMENT_GAMES ", games, " after a win; counting this win as game 1"));
    prefs.setInt(GameEnums::TOURNAMENT_GAMES, 1);
    return true;
  }
  if (games <= perLeague) return false;
  sky::log::info(sky::str("The league advance after game ", perLeague, " was missed (", games,
                          " games counted); advancing now"));
  sky::PrefBatch batch(prefs);
  advance(prefs);
  // The wins past the completed league count in the new one (at most a full league).
  const int surplus = std::min(games - perLeague, perLeague);
  // Must follow advance, which sets the count to 0. If a league took 4 games, a stored 6 would
  // leave 2.
  prefs.setInt(GameEnums::TOURNAMENT_GAMES, surplus);
  return true;
}

void setFill(sky::Image* bar, float value) {
  if (bar) bar->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void showStars(const sky::Ref<sky::GameObject>& s1, const sky::Ref<sky::GameObject>& s2,
               const sky::Ref<sky::GameObject>& s3, int count) {
  const sky::Ref<sky::GameObject>* stars[] = {&s1, &s2, &s3};
  for (auto* s : stars)
    if (*s) (*s)->setActive(false);
  if (count < 1 || count > 3) return;
  for (int i = 0; i < count; ++i)
    if (*stars[i]) (*stars[i])->setActive(true);
}

// Four games show as three stars plus the trophy. A count outside 1..4 returns before the stars
// are touched, so they stay as they were.
void showCountStars(const sky::Ref<sky::GameObject>& s1, const sky::Ref<sky::GameObject>& s2,
                    const sky::Ref<sky::GameObject>& s3, const sky::Ref<sky::GameObject>& trophy, int games) {
  if (games < 1 || games > 4) return;
  showStars(s1, s2, s3, games == 4 ? 3 : games);
  if (games == 4 && trophy) trophy->setActive(true);
}

void showOnlyChild(const sky::Ref<sky::GameObject>& trophies, int index) {
  if (!trophies) return;
  sky::Transform& t = trophies->transform();
  for (sky::Transform* c : t.children()) c->gameObject().setActive(false);
  // Checked after the hiding, so a bad index leaves no trophy on show.
  if (index >= 0 && index < t.childCount())
    t.child(index)->gameObject().setActive(true);
  else
    sky::log::error(sky::str(trophies->name(), " has no trophy ", index));
}

void setName(sky::Text* text, int league) {
  if (text) text->text = leagueName(league);
}

}  // namespace ladder

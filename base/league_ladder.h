// The league ladder: the seven leagues (GameManager::TournamentNames), four won games each
// (GameManager::GamesInTournament), and the league progress panel (bar in quarters, three stars, a
// trophy per league, the league name) that the tournament details, match-won and match-lost screens
// draw. The ladder owns the counters "CURRENT_TOURNAMENT" and "TOURNAMENT_GAMES": every read and
// write of them goes through these functions.
//
// Two rules of our own sit on top of the counters:
// - A ladder left with "TOURNAMENT_GAMES" above the games per league (the game closed between the
//   fourth win and the league advance) is put right by the next won screen: the missed advance is
//   made and the surplus wins count in the new league.
// - The seventh league is the top: completing it keeps the player there as champion (the league
//   stays at 7 and the count starts again), so there is always a name and a trophy to show.
#pragma once

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"

namespace ladder {

inline const std::array<std::string, 7> kLeagueNames{"Premiere League", "Euro League",     "UST League",
                                                     "Big Leaf League", "Mid Asia League", "Big Cup League",
                                                     "Gold Aus League"};
inline constexpr int kGamesPerLeague = 4;

int leagueCount();  // 7
// The first-run values: league 1, no games.
void initialize(sky::PrefStore& prefs);
// The stored league, 1..leagueCount(); a value outside logs an error and reads as the nearest league.
int currentLeague(const sky::PrefStore& prefs);
// The name of league k (1-based), or an empty text when there is none.
std::string leagueName(int league);
// The stored games count; a negative value logs an error and reads as 0.
int gamesCount(const sky::PrefStore& prefs);
// Counts a won match in the league (the stored count plus one, saturating); returns the new count.
int countWin(sky::PrefStore& prefs);
// True when the stored count has completed the league.
bool leagueComplete(const sky::PrefStore& prefs);
// The bar for a games count: a quarter per game.
float barFor(int games);
// The league advance after a completed league: one league up (the top league stays), the count
// back to 0. Returns the league now played.
int advance(sky::PrefStore& prefs);
// Run by the won screen right after a win: puts right a count left above the games per league
// (see above), and a count below 1 (a damaged value: this win is then game 1). Returns true when
// it changed the count.
bool recoverInterrupted(sky::PrefStore& prefs);

// --- the panel
void setFill(sky::Image* bar, float value);  // clamped to 0..1
// Hides the three stars, then shows the first `count` of them (none for a count outside 1..3).
void showStars(const sky::Ref<sky::GameObject>& s1, const sky::Ref<sky::GameObject>& s2,
               const sky::Ref<sky::GameObject>& s3, int count);
// The stars of the details and match-lost screens for a games count: one per game, and at four
// games the three stars and the trophy.
void showCountStars(const sky::Ref<sky::GameObject>& s1, const sky::Ref<sky::GameObject>& s2,
                    const sky::Ref<sky::GameObject>& s3, const sky::Ref<sky::GameObject>& trophy, int games);
// Hides every child of `trophies`, then shows child `index`; a missing child logs an error.
void showOnlyChild(const sky::Ref<sky::GameObject>& trophies, int index);
void setName(sky::Text* text, int league);

}  // namespace ladder

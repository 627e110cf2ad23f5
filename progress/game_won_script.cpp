/*
 * Shows a won match on the league ladder. onEnable draws the state before the win and starts the
 * bar tween; its end calls BoomComplete, which lights the star of games 1 to 3 or, for the fourth,
 * shows the trophy and schedules Hideanim. Hideanim advances a complete league and shows the
 * announcement, and OpenChestBoxes hands over to the play flow. tournamentLevels is read in
 * onEnable, and BoomComplete relies on that value.
 */
#include "progress/game_won_script.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "match/game_manager.h"
#include "base/game_enums.h"
#include "base/league_ladder.h"
#include "services/admob_handler_pellmark.h"

namespace {
// The end of the trophy animation, as a delayed self-call.
const sky::OpLink<GameWonScript> kHideanim{"Hideanim"};
}  // namespace

const sky::OpTable* GameWonScript::operations() const {
  static const sky::OpTable ops{
      sky::op<&GameWonScript::CharBarFill>("CharBarFill"),
      sky::op<&GameWonScript::BoomComplete>("BoomComplete"),
      sky::op<&GameWonScript::Hideanim>("Hideanim"),
      sky::op<&GameWonScript::OpenChestBoxes>("OpenChestBoxes"),
      sky::op<&GameWonScript::LeaveForMenu>("LeaveForMenu"),
  };
  return &ops;
}

void GameWonScript::onEnable() {
  if (AdmobHandler_Pellmark::Instance) AdmobHandler_Pellmark::Instance->HideAdaptiveBannerView();
  sky::PrefStore& prefs = engine().prefs();
  // Done before the reads below, so that the count, the bar and the league are taken from the
  // ladder as recovery leaves it.
  if (GameManager::WonTheMatch) ladder::recoverInterrupted(prefs);
  tournamentLevels = ladder::gamesCount(prefs);
  PrevbarTmp = ladder::barFor(tournamentLevels);
  const int league = ladder::currentLeague(prefs);
  // The bar starts a quarter short of its target, the same value the tween starts from, so it does
  // not jump when the delay ends.
  ladder::setFill(ScrollBar.get(), PrevbarTmp - 0.25f);

  ladder::showStars(Star_1, Star_2, Star_3, 0);
  show(trofyTint, false);
  if (TrofyAnimation) TrofyAnimation->setEnabled(false);
  show(NewTournamentUnlocked, false);
  show(NextMatch, false);

  ladder::setName(TournamentNameText.get(), league);
  // The stars of the games before this one.
  if (tournamentLevels >= 2 && tournamentLevels <= 4) ladder::showStars(Star_1, Star_2, Star_3, tournamentLevels - 1);
  ladder::showOnlyChild(Trofy, league - 1);

  engine().tweens().kill(*this);  // a bar still filling from an earlier showing
  if (GameManager::WonTheMatch) {
    engine()
        .tweens()
        .value(*this, PrevbarTmp - 0.25f, PrevbarTmp, kBarDuration, [this](float v) { CharBarFill(v); })
        .delay(kBarDelay)
        .ease(sky::Ease::Linear)
        .onComplete([this] { BoomComplete(); });
  }
}

void GameWonScript::CharBarFill(float newValue) { ladder::setFill(ScrollBar.get(), newValue); }

void GameWonScript::BoomComplete() {
  const int n = tournamentLevels;
  // The range keeps n - 1 inside the array. For game 2 onEnable has already lit one star, and
  // Star_2 joins it here.
  if (n >= 1 && n <= 3) {
    const sky::Ref<sky::GameObject>* stars[] = {&Star_1, &Star_2, &Star_3};
    show(*stars[n - 1], true);
    show(NextMatch, true);
  } else if (n == 4) {
    show(Trofy, true);
    show(trofyTint, true);
    if (TrofyAnimation) TrofyAnimation->setEnabled(true);
    invoke(kHideanim, kTrophySeconds);
    show(NextMatch, false);
  }
}

void GameWonScript::Hideanim() {
  show(trofyTint, false);
  if (TrofyAnimation) TrofyAnimation->setEnabled(false);
  sky::PrefStore& prefs = engine().prefs();
  bool champion = false;
  if (ladder::leagueComplete(prefs)) {
    const int before = ladder::currentLeague(prefs);
    // When advance returns the league it started from, there was no further one to enter, which
    // makes the player champion.
    champion = ladder::advance(prefs) == before;
  }
  show(NewTournamentUnlocked, true);
  if (AnnouncementText) AnnouncementText->text = champion ? kChampionText : kNewLeagueText;
  if (!NewTrofy) return;
  const int trophies = Trofy ? Trofy->transform().childCount() : 0;
  sky::Transform& fresh = NewTrofy->transform();
  for (int i = 0; i < trophies && i < fresh.childCount(); ++i) fresh.child(i)->gameObject().setActive(false);
  const int league = ladder::currentLeague(prefs);
  // NewTrofy is indexed by the league number itself, Trofy in onEnable by league - 1: league 2 is
  // child 2 here and child 1 there.
  if (league < fresh.childCount())
    fresh.child(league)->gameObject().setActive(true);
  else
    sky::log::error(sky::str("NewTrofy has no trophy ", league));
}

void GameWonScript::OpenChestBoxes() {
  show(NewTournamentUnlocked, false);
  if (GameManager::instance) GameManager::instance->flow.openChestBoxes();
}

void GameWonScript::LeaveForMenu() { OpenChestBoxes(); }

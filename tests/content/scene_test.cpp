// The game scene as built: templates, the navigation table, the menu and the point screens.
#include <map>
#include <set>

#include "content/animation_sets.h"
#include "content/balance_label.h"
#include "content/navigation.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/pointer_router.h"
#include "match/ai_script.h"
#include "match/disc_script.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "base/game_enums.h"
#include "base/prefs_int_array.h"
#include "base/wallet.h"
#include "progress/initialize_prefabs.h"
#include "progress/score_board_page.h"
#include "store/char_unlock_tour.h"
#include "tests/content/content_fixture.h"

using content_test::Game;

namespace {

// Finds a control by its path under the running engine. A path that matches nothing gives null, so
// press asserts the result before it uses it.
sky::GameObject* control(Game& g, const char* path) { return findControl(*g.engine, path); }

// Sends the tap through a pointer router rather than calling the button, so a control that the
// finger can't reach fails here. A failed ASSERT leaves this helper and not the calling test,
// which runs on and may report further failures of its own.
void press(Game& g, const char* path) {
  sky::GameObject* c = control(g, path);
  ASSERT_NE(c, nullptr) << path;
  // A quick tap, as a finger gives it.
  const glm::vec2 at = g.engine->ui().rectOf(*c).center();
  sky::PointerRouter finger(*g.engine);
  // This proves that some control lies under the centre point, not that it is c itself. A control
  // covering this one would still pass here and take the tap, and the caller's later checks would
  // have to show it.
  ASSERT_NE(finger.controlAt(at), nullptr) << path;
  // Both calls use the same point with no engine frame between them, so the gesture has no drag.
  // The router is local to this call, so one press leaves no finger state behind for the next.
  finger.down(at);
  finger.up(at);
}

}  // namespace

// A level of n passes needs n + 1 team-mates and n start and end points. For n = 3, players 0 to 3
// stand in passing order: 0 is First, 2 is secondLast and 3 is Final.
TEST(LevelTemplates, EachLevelHasItsTeamInPassingOrder) {
  Game g;
  for (int n = 1; n <= 8; ++n) {
    sky::GameObject* level = g.engine->instantiate(sky::str("OpponentCount_", n));
    ASSERT_NE(level, nullptr);
    auto* spawn = level->getComponent<SpawnManager>();
    ASSERT_NE(spawn, nullptr);
    ASSERT_EQ(spawn->PlayersList.size(), static_cast<size_t>(n + 1));
    ASSERT_EQ(spawn->StartPoints.size(), static_cast<size_t>(n));
    ASSERT_EQ(spawn->EndPoints.size(), static_cast<size_t>(n));
    EXPECT_FALSE(spawn->PlayerPosX.empty());
    for (int i = 0; i <= n; ++i) {
      PlayerScript* p = spawn->PlayersList[static_cast<size_t>(i)].get();
      EXPECT_EQ(p->First, i == 0);
      // For n = 1 the same player 0 is both First and secondLast, so code that reads these flags
      // must not take them as exclusive.
      EXPECT_EQ(p->secondLast, i == n - 1);
      EXPECT_EQ(p->Final, i == n);
      EXPECT_TRUE(p->gameObject().compareTag("Player"));
      ASSERT_TRUE(p->Hand);
      EXPECT_TRUE(p->Hand->isChildOf(p->transform()));
      EXPECT_NE(p->gameObject().getComponent<sky::SphereCollider>(), nullptr);
      EXPECT_NE(p->gameObject().getComponent<sky::Animator>(), nullptr);
      EXPECT_GE(p->gameObject().getComponentsInChildren<sky::MeshRenderer>().size(), 10u);
    }
    // Segment i runs from team-mate i forward to team-mate i + 1.
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(spawn->StartPoints[static_cast<size_t>(i)]->position().z, spawn->EndPoints[static_cast<size_t>(i)]->position().z);
      // The end point of a segment hangs under its receiver, so for segment 0 it is found below
      // player 1. The index is one ahead of the segment's, which the n + 1 players allow even for
      // the last segment.
      EXPECT_TRUE(spawn->EndPoints[static_cast<size_t>(i)]->isChildOf(spawn->PlayersList[static_cast<size_t>(i) + 1]->transform()));
    }
    // The level is destroyed and a frame is run before the next size is built, so the templates
    // are checked one at a time.
    g.engine->destroy(level);
    g.engine->step();
  }
}

// Goes through the zones of the normal and the penalty list alike. The kinds are collected over
// both lists together, so a single zone need not hold all of them.
TEST(LevelTemplates, OpponentsCarryTheirReachAndJerseys) {
  Game g;
  const GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  std::set<EnemyType> kinds;
  for (const auto* list : {&gm->Zones, &gm->PenalityZones}) {
    for (const std::string& name : *list) {
      // The quaternion constructor takes w first, so this is the identity rotation: the zone is
      // placed at z = 20 without being turned.
      sky::GameObject* zone = g.engine->instantiate(name, {0, 0, 20}, glm::quat(1, 0, 0, 0));
      ASSERT_NE(zone, nullptr) << name;
      const auto ais = zone->getComponentsInChildren<AIScript>();
      ASSERT_FALSE(ais.empty()) << name;
      for (AIScript* ai : ais) {
        kinds.insert(ai->enemyType);
        EXPECT_TRUE(ai->gameObject().compareTag("Opponent"));
        EXPECT_TRUE(ai->Hand);
        EXPECT_EQ(ai->JerseyArray.size(), 30u);
        EXPECT_NE(ai->anim, nullptr);
        // The body collider is the first sphere (the one a keeper switches off); the reach a trigger.
        auto* body = ai->gameObject().getComponent<sky::SphereCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isTrigger);
        auto* reach = ai->gameObject().getComponent<sky::BoxCollider>();
        ASSERT_NE(reach, nullptr);
        EXPECT_TRUE(reach->isTrigger);
        // The catch reach is measured from chest height, where passes fly.
        EXPECT_NEAR(ai->transform().position().y, 1.2f, 0.01f);
      }
      g.engine->destroy(zone);
    }
  }
  // A set drops repeats, so this counts distinct kinds however many opponents share one. A new
  // kind placed in a zone, or the last opponent of a kind removed, changes the count and fails
  // here.
  EXPECT_EQ(kinds.size(), 3u);
}

// Parameters, states and events are looked up by text, so a misspelt name would not fail to
// compile. A lookup that finds nothing gives a negative index, which is why the checks ask for 0
// or more.
TEST(AnimationSets, NameEveryParameterStateAndEventTheBehavioursUse) {
  const sky::AnimationSet& mate = *teamMateAnimationSet();
  for (const char* p : {"Aim", "Throw", "HammerShot", "Catch", "Running", "Lose", "Dance"})
    EXPECT_GE(mate.findParameter(p), 0) << p;
  EXPECT_GE(mate.findState("Idle"), 0);
  // Goes from the state to its clip and returns the time of the first event with the given
  // operation. A missing state and a missing event both give -1, so every comparison below fails
  // for them without a separate check.
  auto eventTime = [](const sky::AnimationSet& s, const char* state, const char* op) {
    const int i = s.findState(state);
    if (i < 0) return -1.0f;
    for (const sky::ClipEvent& e : s.clips[static_cast<size_t>(s.states[static_cast<size_t>(i)].clip)].events)
      if (e.op == op) return e.time;
    return -1.0f;
  };
  EXPECT_GT(eventTime(mate, "Throw", "ThrowDisc"), 0.1f);  // after a wind-up
  EXPECT_GT(eventTime(mate, "HammerShot", "HammerThrowDisc"), 0.1f);
  // Zero is allowed here and for the victory throw: an event right at the start of the clip is
  // valid, while the -1 of a missing event is still refused.
  EXPECT_GE(eventTime(mate, "Catch", "Tie"), 0.0f);
  EXPECT_GE(eventTime(mate, "Dance1", "VictoryThrow"), 0.0f);
  const sky::AnimationSet& opp = *opponentAnimationSet();
  for (const char* p : {"MoveX", "MoveY", "Dance", "CatchR", "CatchL"}) EXPECT_GE(opp.findParameter(p), 0) << p;
  // The comparison is strict here, so a catch attempt at the very start of the jump would fail,
  // unlike the two events above that may sit at 0.
  EXPECT_GT(eventTime(opp, "JumpRight", "TryCatch"), 0.0f);
  EXPECT_GT(eventTime(opp, "JumpLeft", "TryCatch"), 0.0f);
}

TEST(GameScene, HoldsTheSessionPiecesWiredTogether) {
  // The capture is made before the game so that errors logged while the scene is being built are
  // counted too. The check at the end of the test then covers both construction and the two
  // frames.
  sky::log::Capture cap;
  Game g;
  g.engine->steps(2);
  GameManager* gm = GameManager::instance;
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(MainMenu::instance, nullptr);
  ASSERT_NE(GameScript::instance, nullptr);
  for (auto* f : {&gm->WonUIGO, &gm->GameWonUI, &gm->GameOverUI, &gm->GameUI, &gm->PenalityWonUI, &gm->PenalityLostUI,
                  &gm->HelpNew, &gm->AwesomeTextAnim, &gm->LostUIGO, &gm->Fireworks, &gm->ScrollPoint_1,
                  &gm->ScrollPoint_2, &gm->ScrollPoint_3, &gm->ScrollPoint_4, &gm->ChestBoxesParent})
    EXPECT_TRUE(*f);
  EXPECT_GE(gm->Spectators.size(), 60u);
  EXPECT_EQ(gm->opponentTeamNames.size(), 30u);
  EXPECT_EQ(gm->PlayerDots.size(), 3u);
  EXPECT_EQ(gm->AIDots.size(), 3u);
  EXPECT_NE(gm->Fireworks1Clip, nullptr);
  EXPECT_NE(gm->Fireworks->getComponent<sky::AudioSource>(), nullptr);
  EXPECT_EQ(g.engine->findGameObjectsWithTag("Wall").size(), 2u);
  DiscScript* disc = GameScript::instance->Disc.get();
  ASSERT_NE(disc, nullptr);
  EXPECT_TRUE(disc->gameObject().compareTag("Frisbee"));
  // While the disc is held it follows the hand as its child. A kinematic body is not driven by
  // forces, so gravity can't pull it away.
  EXPECT_TRUE(disc->gameObject().getComponent<sky::RigidBody>()->isKinematic());
  EXPECT_NE(disc->transform().child(0)->gameObject().getComponent<sky::MeshRenderer>(), nullptr);
  // The first frame built the level of entry 0 with the first team-mate holding the disc; the
  // first-run values were there before any reader ran.
  EXPECT_EQ(g.engine->prefs().getInt(GameEnums::LEVELSCOMPLETED), 1);
  ASSERT_TRUE(gm->LevelInstantiated);
  // A layout entry lists one zone number per pass, so the length of the list is the number of
  // segments the level must have.
  EXPECT_EQ(GameScript::instance->segmentCount(), static_cast<int>(gm->ZonesDetails[0].ZoneNumbers.size()));
  EXPECT_TRUE(disc->transform().isChildOf(*GameScript::instance->Players[0]->Hand));
  EXPECT_EQ(gm->EnemyNameText->text, gm->opponentTeamNames[0]);
  EXPECT_EQ(gm->ShotPowerText->text, "50");
  EXPECT_EQ(cap.errorCount(), 0);
}

// Checks both ends of every row: the control must carry a button, and some component on the target
// must publish the named operation. Operations are matched by name at run time, so a renamed one
// shows here rather than as a button that does nothing.
TEST(Navigation, EveryControlExistsAndItsTargetPublishesTheOperation) {
  Game g;
  for (const NavigationRow& row : navigationTable()) {
    sky::GameObject* c = control(g, row.control);
    ASSERT_NE(c, nullptr) << row.control;
    auto* button = c->getComponent<sky::Button>();
    ASSERT_NE(button, nullptr) << row.control;
    sky::GameObject* target = g.engine->find(row.target, true);
    ASSERT_NE(target, nullptr) << row.target;
    bool published = false;
    for (auto& comp : target->components())
      if (const sky::OpTable* ops = comp->operations(); ops && ops->find(row.op)) published = true;
    EXPECT_TRUE(published) << row.control << " -> " << row.target << "." << row.op;
    // Bound exactly once to it (after the click sound).
    int bindings = 0;
    // A binding counts when both target and operation match, which leaves the click sound out. A
    // second match would run the operation twice on one tap, so exactly one is required.
    for (const auto& b : button->onClick) bindings += b.target.get() == target && b.op == row.op;
    EXPECT_EQ(bindings, 1) << row.control;
  }
  // A stray row is reported, not bound.
  sky::log::Capture cap;
  EXPECT_EQ(findControl(*g.engine, "MainMenuUI/NoSuchBtn"), nullptr);
}

TEST(Menu, FirstStartThenPlayStartsTheMatchThroughTheControl) {
  Game g;
  g.engine->steps(2);
  sky::PrefStore& prefs = g.engine->prefs();
  // The default of 1 differs from the expected 0, so a key that was never written fails the check
  // instead of passing by its default.
  EXPECT_EQ(prefs.getInt("FirstRun", 1), 0);
  EXPECT_EQ(prefs.getInt("Currency"), 2130706432);
  EXPECT_EQ(prefs.getInt("Level"), 1);
  EXPECT_EQ(GameManager::TeamName, "MY TEAM");
  EXPECT_FALSE(GameManager::Started);
  press(g, "MainMenuUI/PlayBtn");
  EXPECT_TRUE(GameManager::Started);
  EXPECT_TRUE(MainMenu::TempBool);
  EXPECT_FALSE(control(g, "MainMenuUI/PlayBtn")->activeInHierarchy());
  EXPECT_TRUE(GameManager::instance->GameUI->activeSelf());
  // The first start plays the level the scene built; the click sound played on the way.
  EXPECT_EQ(g.engine->find(kSoundObject)->getComponent<sky::AudioSource>()->playCount(), 1u);
}

// Starts a game on a store whose level count is text instead of a number. The integer values, the
// unlock list and the damaged text itself must all come through unchanged, so the start may
// neither reset the store nor repair the key.
TEST(Menu, ADamagedLevelCountKeepsEveryOtherKeyThroughAStart) {
  std::map<std::string, int> before;
  std::string unlocked;
  // The lambda writes to before and unlocked by reference, so both must be declared ahead of the
  // game.
  Game g(1, [&](sky::PrefStore& prefs) {
    InitializePrefabs::Initialize(prefs);
    prefs.setInt(GameEnums::GAMECASH, 282);
    prefs.setInt(GameEnums::TOURNAMENT_GAMES, 3);
    prefs.setInt(GameEnums::AI_DRESS, 5);
    prefs.setInt("FirstRun", 0);
    prefs.setInt("Currency", 1234);
    std::vector<int32_t> list(30, 0);
    list[0] = list[4] = 1;
    PrefsIntArray::SetIntArray(prefs, GameEnums::CHARACTERSUNLOCKED, list);
    unlocked = prefs.getString(GameEnums::CHARACTERSUNLOCKED);
    // The text goes in before the snapshot loop, which takes integer keys alone. This keeps the
    // damaged count out of the map, and it is compared as text at the end. A snapshot taken
    // earlier could hold its old number and fail the comparison.
    prefs.setString(GameEnums::LEVELSCOMPLETED, "garbled");
    for (const std::string& key : prefs.keys())
      if (prefs.hasKey(key, sky::PrefKind::Int)) before[key] = prefs.getInt(key);
  });
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  g.engine->steps(2);
  sky::PrefStore& prefs = g.engine->prefs();
  // The default of -99 makes a lost key visible. With a default of 0, a key that had held 0 could
  // vanish unnoticed.
  for (const auto& [key, value] : before) EXPECT_EQ(prefs.getInt(key, -99), value) << key;
  EXPECT_EQ(prefs.getString(GameEnums::CHARACTERSUNLOCKED), unlocked);
  EXPECT_EQ(prefs.getString(GameEnums::LEVELSCOMPLETED), "garbled");
  EXPECT_TRUE(GameManager::instance->LevelInstantiated) << "the count reads as absent: the first entry is played";
}

// The text shows the stored level count, not the number of matches won. A won match adds 3, so two
// wins take it from 1 to 4 and then to 7.
TEST(Hud, TheLevelTextIsTheLevelCountAfterTwoWonMatches) {
  Game g;
  g.engine->steps(2);
  MainMenu::instance->StartGame();
  g.engine->steps(2);
  GameManager* gm = GameManager::instance;
  EXPECT_EQ(gm->LevelNumberText->text, "LEVEL 1");
  for (int won = 0; won < 2; ++won) {
    // The score is set again on each pass, so that both calls decide a match won with three points
    // whatever the first call did to the score.
    GameManager::PlayerScore = 3;
    gm->RestartGame();  // the match decision of a won match
  }
  gm->NewGame();
  g.engine->steps(2);
  EXPECT_EQ(g.engine->prefs().getInt(GameEnums::LEVELSCOMPLETED), 7);
  EXPECT_EQ(gm->LevelNumberText->text, "LEVEL 7");
}

TEST(Menu, SoundSwitchTogglesTheStoredValueAndTheVolume) {
  Game g;
  g.engine->prefs().setInt(GameEnums::SOUNDSTATUS, 2);  // any non-zero value counts as on
  g.engine->steps(2);
  EXPECT_EQ(g.engine->audio().listenerVolume, 1.0f);
  // The popup has to be opened first, because press needs the sound control to be under the
  // finger.
  press(g, "MainMenuUI/SettingsBtn");
  press(g, "SettingsPopup/Panel/SoundBtn");
  // The stored 2 goes straight to 0: the switch tests for non-zero and does not step the value
  // down.
  EXPECT_EQ(g.engine->prefs().getInt(GameEnums::SOUNDSTATUS), 0);
  EXPECT_EQ(g.engine->audio().listenerVolume, 0.0f);
  sky::GameObject* sound = control(g, "SettingsPopup/Panel/SoundBtn");
  // The two children are the on and off pictures of the switch, and exactly one is active. Their
  // order matters, since they are found by index.
  EXPECT_FALSE(sound->transform().child(0)->gameObject().activeSelf());
  EXPECT_TRUE(sound->transform().child(1)->gameObject().activeSelf());
  press(g, "SettingsPopup/Panel/SoundBtn");
  EXPECT_EQ(g.engine->audio().listenerVolume, 1.0f);
}

// The entry is the level count less one plus the player's score: a count of 4 and a score of 1
// give 4 - 1 + 1 = 4. The new point and the revive must agree on it, or a revive would resume on
// another layout.
TEST(Menu, NewPointAndReviveUseTheLayoutEntryOfTheScore) {
  Game g;
  g.engine->prefs().setInt(GameEnums::LEVELSCOMPLETED, 4);
  g.engine->steps(2);
  GameManager* gm = GameManager::instance;
  GameManager::PlayerScore = 1;
  const float expected = static_cast<float>(gm->ZonesDetails[4].ZoneNumbers.size());
  EXPECT_EQ(MainMenu::instance->shotsForNewPoint(), expected);
  // A revive left over from an earlier launch resumes the game on the next frame, then clears.
  g.engine->prefs().setInt("RewaredVideoFinished", 1);
  g.engine->step();
  EXPECT_EQ(g.engine->prefs().getInt("RewaredVideoFinished"), 0);
  // The frame before this one consumed the stored flag. This one gives the rebuilt level a frame
  // to hand its field over before the segments are counted.
  g.engine->step();
  EXPECT_EQ(GameScript::instance->segmentCount(), static_cast<int>(expected));
}

TEST(Menu, TheDiscOutlivesTheLevelItWasHeldIn) {
  Game g;
  g.engine->steps(2);
  DiscScript* disc = GameScript::instance->Disc.get();
  sky::GameObject* oldLevel = GameManager::instance->LevelInstantiated.get();
  ASSERT_TRUE(disc->transform().parent());  // in the first team-mate's hand
  // The raw pointer can't tell whether the disc still exists, but this reference turns false once
  // it is gone. It must be asserted before disc is used again, as a disc destroyed with the old
  // level's hand would leave the pointer dangling.
  const sky::Ref<DiscScript> alive(disc);
  MainMenu::instance->OpenNewGame();
  g.engine->steps(2);
  ASSERT_TRUE(alive);
  EXPECT_NE(GameManager::instance->LevelInstantiated.get(), oldLevel);
  // One spawn manager in the whole scene means that the old level is gone and not left beside the
  // new one.
  EXPECT_EQ(g.engine->findObjectsOfType<SpawnManager>(true).size(), 1u);
  // ... and the new level's first team-mate holds it.
  EXPECT_TRUE(disc->transform().isChildOf(*GameScript::instance->Players[0]->Hand));
}

// A match is decided at three points. At 2 to 2 the next point is still offered, while 3 to 1
// swaps it for the continue control. The last case goes back to 2 to 1, which shows that the swap
// is undone when the page opens again.
TEST(PointScreen, OffersTheNextPointUntilAMatchIsDecided) {
  Game g;
  g.engine->steps(2);
  GameManager* gm = GameManager::instance;
  auto* page = gm->WonUIGO->getComponent<ScoreBoardPage>();
  ASSERT_NE(page, nullptr);
  struct Case {
    int player, ai;
    bool next;
  };
  // The player's score must stay between 1 and 3 in these cases, since the marker is found at
  // score - 1 and a score of 0 would index before the array.
  for (const Case c : {Case{1, 0, true}, Case{2, 2, true}, Case{3, 1, false}, Case{2, 1, true}}) {
    GameManager::PlayerScore = c.player;
    GameManager::AIScore = c.ai;
    GameManager::Wonbool = true;
    gm->WonUIGO->setActive(true);
    EXPECT_EQ(page->nextbtn->activeSelf(), c.next) << c.player;
    EXPECT_EQ(page->ContinueBtn->activeSelf(), !c.next) << c.player;
    // The one marker of the point just won lights, carrying its number, and grows in.
    const sky::Ref<sky::GameObject>* points[] = {&page->Point_1, &page->Point_2, &page->Point_3};
    g.engine->step();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ((*points[i])->activeSelf(), i == c.player - 1) << c.player << " points, marker " << i + 1;
    sky::GameObject& lit = **points[c.player - 1];
    // One frame after opening the marker is still growing, so its scale must be clearly below full
    // size. The later check at exactly 1 shows that the growth ends there.
    EXPECT_LT(lit.transform().localScale().x, 0.9f);
    const sky::Transform* number = lit.transform().find("Number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->gameObject().getComponent<sky::Text>()->text, std::to_string(c.player));
    // Turns the growing time into frames and adds two, so rounding down can't leave the marker
    // just short of its full size.
    g.engine->steps(static_cast<int>(ScoreBoardPage::kNewestPopSeconds * sky::Time::kFrameRate) + 2);
    EXPECT_FLOAT_EQ((*points[c.player - 1])->transform().localScale().x, 1.0f);
    // Closing the page makes the next case a real opening, which is when the buttons are chosen.
    gm->WonUIGO->setActive(false);
  }
  // With three points the continue control decides the match through the session.
  GameManager::PlayerScore = 3;
  gm->WonUIGO->setActive(true);
  press(g, "WonUI/ContinueBtn");
  EXPECT_TRUE(GameManager::WonTheMatch);
  // The first-run count of 1 plus the 3 of a won match gives 4.
  EXPECT_EQ(g.engine->prefs().getInt(GameEnums::LEVELSCOMPLETED), 4);
  EXPECT_TRUE(gm->GameWonUI->activeSelf());
}

// The unlock panel's hint asks for wins until the bar is full, then says the reward waits.
TEST(UnlockPanel, TheHintSaysTheRewardWaitsOnceTheBarIsFull) {
  // One start value should leave the bar short and the other should fill it. The expectation is
  // worked out from kStep, so a new step size still tests both sides as long as it keeps them on
  // different sides of 100.
  for (const int before : {0, 75}) {
    SCOPED_TRACE(before);
    Game g;
    g.engine->steps(2);
    g.engine->prefs().setInt(GameEnums::CHARACTERS_PERCENTAGE, before);
    control(g, "CharUnlockUI")->setActive(true);
    // Waits half a second longer than the fill takes, so the buttons and hints are read after the
    // bar has come to rest.
    g.engine->steps(static_cast<int>((CharUnlockTour::kFillSeconds + 0.5f) * sky::Time::kFrameRate));
    const bool full = before + CharUnlockTour::kStep >= 100;
    ASSERT_EQ(control(g, "CharUnlockUI/ClaimBtn")->activeSelf(), full);
    EXPECT_EQ(control(g, "CharUnlockUI/Hint")->activeSelf(), !full);
    EXPECT_EQ(control(g, "CharUnlockUI/ReadyHint")->activeSelf(), full);
  }
}

// A penalty game started after an earlier play of the session (every start after the first rebuilds
// the level) shows the penalty banner alone, not the match's head-up display under it.
TEST(MenuFlow, APenaltyAfterAnEarlierStartShowsItsBannerNotTheMatchHud) {
  Game g;
  g.engine->steps(2);
  MainMenu* menu = MainMenu::instance;
  // Needed even though its match is not examined: without it the penalty start would be the
  // session's first, which keeps the level already built and so skips the rebuild under test.
  menu->StartGame();  // the session's first start
  g.engine->steps(2);
  menu->LoosePointBtn();
  g.engine->steps(2);
  // The penalty is chosen first and StartGame then starts it, so these two calls must keep their
  // order.
  menu->PenalityGame();
  menu->StartGame();
  g.engine->steps(2);
  EXPECT_TRUE(GameManager::instance->flow.BonusLevelImg->activeSelf());
  EXPECT_FALSE(GameManager::instance->GameUI->activeSelf());
  ASSERT_TRUE(GameManager::PenalityShot);
}

TEST(Balances, ReadInFullSoAPurchaseOfFiftyShows) {
  Game g;
  g.engine->prefs().setInt("GAMECASH", 1951);
  g.engine->steps(2);
  g.engine->steps(60);  // the menu's count-up ends on the balance itself
  EXPECT_EQ(findControl(*g.engine, "MainMenuUI/Wallet/moneyText")->getComponent<sky::Text>()->text, "1951");

  ASSERT_TRUE(control(g, "MainMenuUI/ClothesBtn")->getComponent<sky::Button>()->click());
  g.engine->steps(2);
  auto* amount = findControl(*g.engine, "ClothesShop/Wallet/Amount")->getComponent<sky::Text>();
  // This is the first-run shop balance, kept apart from the 1951 shown in the menu. All digits are
  // needed: a shortened form would look the same before and after a purchase of 50.
  EXPECT_EQ(amount->text, "2130706432$");
  ASSERT_TRUE(control(g, "ClothesShop/Tab_Shirt/Item_1")->getComponent<sky::Button>()->click());
  g.engine->steps(2);
  // 2130706432 - 50 = 2130706382.
  EXPECT_EQ(amount->text, "2130706382$");
}

// The disc shop's balance label hears the shop balance: opened, it shows it; a gift or a purchase
// while it is open shows at once; the match wallet's changes are not its own.
TEST(ShopBalance, TheDiscShopLabelFollowsTheShopBalanceWhileOpen) {
  Game g;
  g.engine->steps(2);
  sky::GameObject* shop = g.engine->find("DiscShop", true);
  ASSERT_NE(shop, nullptr);
  shop->setActive(true);
  g.engine->step();
  const BalanceLabel* label = shop->getComponent<BalanceLabel>();
  ASSERT_TRUE(label && label->text);
  const sky::Text* text = label->text;
  sky::PrefStore& prefs = g.engine->prefs();
  EXPECT_EQ(text->text, "2130706432$");
  shop->setActive(false);
  prefs.setInt(Wallet::key(Purse::Shop), 120);  // written while closed: read when it opens again
  shop->setActive(true);
  // There is no frame between opening and reading, so the label must refresh as part of being
  // activated.
  EXPECT_EQ(text->text, "120$");
  // The gift adds 50 to the shop balance, so 120 becomes 170, and the label must show it without a
  // frame in between.
  GameManager::instance->DoubleCash();
  EXPECT_EQ(text->text, "170$");
  // This amount goes to the match wallet. A label listening to the wrong purse would move away
  // from 170 here.
  GameManager::instance->Add_Cash(1000);
  EXPECT_EQ(text->text, "170$");
  // The payment is asserted because a refused one would leave 170 and make the label look at
  // fault. Paid, 170 - 50 gives 120.
  ASSERT_TRUE(Wallet::pay(prefs, Purse::Shop, 50, {}));
  EXPECT_EQ(text->text, "120$");
}

// The penalty banner's swipe hint shows until the player's first press of the penalty shot.
TEST(MenuFlow, ThePenaltySwipeHintGoesWithTheFirstPress) {
  Game g;
  g.engine->steps(2);
  MainMenu* menu = MainMenu::instance;
  menu->PenalityGame();
  menu->StartGame();
  g.engine->steps(3);  // the level's first frame hands the field over
  sky::GameObject* hint = control(g, "BonusLevelImg/SwipeHand");
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->activeInHierarchy());
  // The press is queued on the input and takes effect in the next frame, hence the step before the
  // checks. It is not released, so the aim is still in progress when Aiming is read.
  g.engine->input().pointerDown({540, 600});
  g.engine->step();
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(GameScript::instance->Aiming);
}

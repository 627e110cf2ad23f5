// SpawnManager: zones of the layout entry, scatter from level count 7, penalty placement, removal,
// and the bounded look-ups of the layout table.
#include <set>

#include "tests/match/match_fixture.h"

using match_test::MatchScene;

namespace {

// Zone templates "Zone1".."ZoneN" that make an object of their own name.
void useNamedZones(MatchScene& s, int count, std::vector<std::string>& into) {
  // Old entries go first, so that zone number n, which counts from 1, selects into[n - 1]: number
  // 2 gives "Zone2".
  into.clear();
  for (int i = 1; i <= count; ++i) {
    const std::string name = sky::str("Zone", i);
    // The name is captured by value, because the engine calls this function later, when the loop's
    // own string is gone.
    s.engine.registerTemplate(name, [name](sky::World& w) -> sky::GameObject& { return w.createObject(name); });
    into.push_back(name);
  }
}

// Looks the manager up afresh on each call, since a new level brings its own SpawnManager. The
// result can be null, so the tests assert it before use.
SpawnManager* spawn(MatchScene& s) { return s.engine.findObjectOfType<SpawnManager>(); }

// Counts by name prefix and skips objects already marked for destruction, so a removed zone stops
// counting even while the world still lists it. Other test objects must not have names that start
// with "Zone".
int liveZones(const sky::World& w) {
  int n = 0;
  for (auto& o : w.objects())
    if (!o->destroyPending() && o->name().rfind("Zone", 0) == 0) ++n;
  return n;
}

}  // namespace

TEST(FieldLayout, EntryPlacesItsZonesBeyondTheTeamMatesInOrder) {
  MatchScene s;
  useNamedZones(s, 5, s.gm->Zones);
  s.gm->ZonesDetails = {SubClass{{2, 5, 1}}};  // three zones: the four-mate level
  s.engine.steps(2);
  SpawnManager* sm = spawn(s);
  ASSERT_NE(sm, nullptr);
  ASSERT_EQ(sm->PlayersList.size(), 4u);
  ASSERT_EQ(sm->ZoneInstances.size(), 3u);
  const char* expected[] = {"Zone2", "Zone5", "Zone1"};
  // Zone i belongs to team-mate i: same height, 20 further along z, and x 0 whatever his own x is.
  // With four team-mates and three zones the last one is left without.
  for (size_t i = 0; i < 3; ++i) {
    const glm::vec3 mate = sm->PlayersList[i]->transform().position();
    ASSERT_TRUE(sm->ZoneInstances[i]);
    EXPECT_EQ(sm->ZoneInstances[i]->name(), expected[i]);
    EXPECT_EQ(sm->ZoneInstances[i]->transform().position(), glm::vec3(0, mate.y, mate.z + 20)) << i;
  }
  EXPECT_EQ(liveZones(s.engine), 3) << "team-mate 3 has no zone in front of him";
  // The controller got the level's lists, and the camera settled behind the first team-mate.
  EXPECT_EQ(s.gs->Players.size(), 4u);
  EXPECT_EQ(s.gs->Players[2].get(), sm->PlayersList[2].get());
  EXPECT_EQ(s.gs->StartPoints.size(), 3u);
  EXPECT_EQ(s.cam->CameraPhase, CameraPhases::Idle);
}

TEST(FieldLayout, TeamMatesScatterFromLevelCountSeven) {
  for (int levels : {4, 7}) {
    SCOPED_TRACE(levels);
    MatchScene s;
    // The count has to be stored before the first steps, because the level is built during them.
    s.engine.prefs().setInt(GameEnums::LEVELSCOMPLETED, levels);
    // Entry levels - 1 has two zones: team-mates 0 and 1 may move, team-mate 2 never does.
    s.gm->ZonesDetails.assign(10, SubClass{{1, 1}});
    s.engine.steps(2);
    SpawnManager* sm = spawn(s);
    ASSERT_NE(sm, nullptr);
    sm->PlayerPosX = {-3.0f, 3.0f};
    // 0.5 is not among the values of PlayerPosX, so a team-mate still at 0.5 after the reshuffle
    // was not moved, and one at -3 or 3 was.
    for (auto& mate : sm->PlayersList) mate->transform().setPosition({0.5f, 0.0f, mate->transform().position().z});
    sm->Reshuffle();
    const std::set<float> allowed{-3.0f, 3.0f};
    for (size_t i = 0; i < sm->PlayersList.size(); ++i) {
      PlayerScript* mate = sm->PlayersList[i].get();
      const float x = mate->transform().position().x;
      // With a count of 4 nobody moves. With 7 the two team-mates who have a zone take one of the
      // allowed places, and startPos must follow, or a reset would put them back at the old spot.
      if (levels > 6 && i < 2) {
        EXPECT_TRUE(allowed.count(x)) << "mate " << i << " x " << x;
        EXPECT_EQ(mate->startPos, mate->transform().position()) << "the new place is his start pose for the play";
      } else {
        EXPECT_EQ(x, 0.5f) << "mate " << i;
      }
    }
  }
}

// The level text is the stored count itself: it goes up by three a won match.
TEST(FieldLayout, LevelTextShowsTheLevelCount) {
  // 1, 4 and 7 are counts a climb by threes reaches; 6 is not, which shows that the text is the
  // bare number and not worked out from matches won.
  for (const auto& [levels, text] : {std::pair{1, "LEVEL 1"}, std::pair{4, "LEVEL 4"}, std::pair{7, "LEVEL 7"},
                                     std::pair{6, "LEVEL 6"}}) {
    MatchScene s;
    s.engine.prefs().setInt(GameEnums::LEVELSCOMPLETED, levels);
    s.gm->LevelNumberText = s.engine.createObject("LevelText").addComponent<sky::Text>();
    s.gm->ZonesDetails.assign(10, SubClass{{1}});
    s.engine.steps(2);
    EXPECT_EQ(s.gm->LevelNumberText->text, text) << levels;
  }
}

TEST(FieldLayout, PenaltyPlacesTheGoalkeeperZoneOfThePenaltyCount) {
  struct Case {
    int shotsDone;
    const char* zone;
    bool corrupt;
  };
  // Three goalkeeper zones; past them the penalty games stay with the last, the hardest.
  for (const Case c : {Case{3, "Zone3", false}, Case{1, "Zone1", false}, Case{5, "Zone3", false},
                       Case{0, "Zone1", true}}) {
    SCOPED_TRACE(c.shotsDone);
    MatchScene s;
    useNamedZones(s, 3, s.gm->PenalityZones);
    s.engine.prefs().setInt(GameEnums::PENALITYSHOTSDONE, c.shotsDone);
    GameManager::PenalityShot = true;
    s.engine.steps(2);
    SpawnManager* sm = spawn(s);
    ASSERT_NE(sm, nullptr);
    sky::Transform& keeper = sm->PlayersList[0]->transform();
    // Moves the first team-mate off the middle, so that x 0 afterwards can only come from the
    // reshuffle.
    keeper.setPosition(keeper.position() + glm::vec3(2.5f, 0, 0));
    // Capturing starts after the level is built, so the message about a count of 0 must come from
    // this reshuffle. The last check works both ways: valid counts must not log it.
    sky::log::Capture cap;
    sm->Reshuffle();
    ASSERT_EQ(sm->ZoneInstances.size(), 1u);
    EXPECT_EQ(sm->ZoneInstances[0]->name(), c.zone);
    const glm::vec3 keeperMate = sm->PlayersList[0]->transform().position();
    EXPECT_EQ(keeperMate.x, 0.0f);
    EXPECT_EQ(sm->ZoneInstances[0]->transform().position(), glm::vec3(0, keeperMate.y, keeperMate.z + 20));
    EXPECT_EQ(cap.contains("PENALITYSHOTSDONE 0"), c.corrupt);
  }
}

TEST(FieldLayout, OutOfRangeZoneNumbersCycleAndAreLogged) {
  MatchScene s;
  useNamedZones(s, 3, s.gm->Zones);
  s.gm->ZonesDetails = {SubClass{{0, 4, 9}}};
  // Here the capture must start before the steps, because the zone numbers are looked up while the
  // level is built. Number 4 gives (4 - 1) % 3 = 0, Zone1, and 9 gives 8 % 3 = 2, Zone3.
  sky::log::Capture cap;
  s.engine.steps(2);
  SpawnManager* sm = spawn(s);
  ASSERT_NE(sm, nullptr);
  ASSERT_EQ(sm->ZoneInstances.size(), 3u);
  EXPECT_EQ(sm->ZoneInstances[0]->name(), "Zone3");  // 0 wraps to the last
  EXPECT_EQ(sm->ZoneInstances[1]->name(), "Zone1");
  EXPECT_EQ(sm->ZoneInstances[2]->name(), "Zone3");
  int rangeErrors = 0;
  for (const auto& line : cap.lines()) rangeErrors += line.error && line.text.find("out of range") != std::string::npos;
  EXPECT_EQ(rangeErrors, 3);
  EXPECT_TRUE(cap.contains("Zone number 9 is out of range"));
}

TEST(FieldLayout, EntryWithMoreZonesThanTeamMatesPlacesOnlyAsManyAsThereAreTeamMates) {
  MatchScene s;
  s.gm->ZonesDetails = {SubClass{{1, 1}}};
  s.engine.steps(2);
  SpawnManager* sm = spawn(s);
  ASSERT_NE(sm, nullptr);
  // The entry is swapped under a standing level: the reshuffle reads the table again but keeps the
  // three team-mates made for the two-zone entry.
  s.gm->ZonesDetails = {SubClass{{1, 1, 1, 1, 1, 1}}};  // six zones on a three-mate level
  sky::log::Capture cap;
  sm->Reshuffle();
  EXPECT_EQ(sm->ZoneInstances.size(), 3u);
  EXPECT_TRUE(cap.contains("layout entry has 6 zones but the level has 3 team-mates"));
}

TEST(FieldLayout, ReshuffleReplacesTheZonesAndClearsTheMatchWonFlag) {
  MatchScene s;
  s.gm->ZonesDetails = {SubClass{{1, 1}}};
  s.engine.steps(2);
  SpawnManager* sm = spawn(s);
  ASSERT_NE(sm, nullptr);
  sky::Ref<sky::GameObject> old = sm->ZoneInstances[0];
  GameManager::WonTheMatch = true;
  sm->Reshuffle();
  // Destruction is completed by a step, so the reference to the old zone is checked only after
  // one.
  s.engine.step();
  EXPECT_FALSE(old);
  EXPECT_EQ(liveZones(s.engine), 2);
  EXPECT_FALSE(GameManager::WonTheMatch);
}

TEST(FieldLayout, RemovePreviousThenANewLevelLeavesOneLevelWithOnlyItsZones) {
  MatchScene s;
  s.gm->ZonesDetails = {SubClass{{1, 1}}};
  s.engine.steps(2);
  SpawnManager* first = spawn(s);
  ASSERT_NE(first, nullptr);
  sky::Ref<sky::GameObject> oldLevel = s.gm->LevelInstantiated;
  // A copy of the list, because the manager that owns it goes away with the old level.
  std::vector<sky::Ref<sky::GameObject>> oldZones = first->ZoneInstances;
  first->RemovePrevious();
  EXPECT_EQ(first->ZoneInstances.size(), 2u) << "the list keeps its entries";
  s.gm->StartTheLevel(2);
  s.engine.steps(2);
  EXPECT_FALSE(oldLevel);
  for (auto& z : oldZones) EXPECT_FALSE(z);
  EXPECT_EQ(s.engine.findObjectsOfType<SpawnManager>().size(), 1u);
  EXPECT_EQ(liveZones(s.engine), 2);
  // Compares addresses only; the old manager is gone by now and must not be dereferenced.
  EXPECT_NE(spawn(s), first);
}

TEST(LayoutTable, EntryIndexStaysInsideTheTable) {
  struct Case {
    int levels, score, size, expected;
  };
  // Within the table the index is levels - 1 + score. Past 84 entries it is 48 + (levels - 1 +
  // score - 84) % 36: 96 gives 48 + 11 = 59, and 121 gives 48 + 36 % 36 = 48. The row with the
  // largest int needs 64-bit arithmetic, as the sum would overflow.
  const Case cases[] = {
      {1, 0, 84, 0},   {1, 2, 84, 2},   {4, 1, 84, 4},  // the normal climb: 3 per match won
      {84, 0, 84, 83},                                // the last entry
      {85, 0, 84, 48}, {85, 2, 84, 50},               // past it: the last three leagues' 36 again
      {96, 0, 84, 59}, {120, 0, 84, 83}, {121, 0, 84, 48},
      {6, 0, 5, 0},    {7, 1, 5, 2},                  // a short table cycles through all of it
      {0, 0, 84, 0},   {-50, 1, 84, 0},               // damaged counts use the first entry
      {1, 0, 0, -1},                                  // no table
      {2147483647, 2, 84, 48 + static_cast<int>((2147483647LL + 1 - 84) % 36)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layoutEntryIndex(c.levels, c.score, c.size), c.expected)
        << c.levels << " + " << c.score << " in " << c.size;
}

TEST(LayoutTable, TemplateNumbersCycle) {
  // Each row is number, template count, expected index. The index is number - 1 wrapped into the
  // range, also from below: -1 of 3 gives -2, which wraps to 1, where a plain C++ remainder would
  // stay negative. No templates gives -1.
  const int cases[][3] = {{1, 3, 0}, {3, 3, 2}, {4, 3, 0}, {0, 3, 2}, {-1, 3, 1}, {7, 1, 0}, {1, 0, -1}};
  for (auto& c : cases) EXPECT_EQ(cycledTemplateIndex(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST(LayoutTable, GoalkeepersPastTheLastStayWithTheHardest) {
  struct Case {
    int done, count, expected;
  };
  // The index is done - 1, held between 0 and count - 1, so unlike zone numbers it does not wrap:
  // 6 of 5 stays at 4. With no goalkeepers it is -1, which callers must not use as an index.
  const Case cases[] = {
      {1, 5, 0}, {3, 5, 2}, {5, 5, 4},                    // in order, easiest first
      {6, 5, 4}, {7, 5, 4}, {1000, 5, 4},                 // then the hardest, not the easiest again
      {2147483647, 5, 4},                                  // no overflow at the limit
      {0, 5, 0}, {-3, 5, 0},                               // a damaged count: the first keeper
      {2, 1, 0}, {1, 0, -1},                              // one keeper, none
  };
  for (const Case& c : cases) EXPECT_EQ(goalkeeperIndex(c.done, c.count), c.expected) << c.done << " of " << c.count;
}

TEST(FieldLayout, TheDiscOutlivesTheLevelAndTheZoneThatHoldIt) {
  for (bool inZone : {false, true}) {
    SCOPED_TRACE(inZone ? "goalkeeper's hand" : "last receiver's hand");
    MatchScene s;
    s.gm->ZonesDetails = {SubClass{{1, 1}}};
    s.engine.steps(2);
    SpawnManager* sm = spawn(s);
    ASSERT_NE(sm, nullptr);
    sky::Transform& holder =
        inZone ? sm->ZoneInstances[1]->transform() : *sm->PlayersList.back()->Hand;
    // As a child of the holder, the disc would be destroyed along with the old level or zone
    // unless it is detached first.
    s.disc->transform().setParent(&holder);
    // This reference turns false if the disc is destroyed, so it is asserted before the raw
    // pointer s.disc is used again.
    const sky::Ref<DiscScript> disc(s.disc);
    sm->RemovePrevious();
    s.gm->StartTheLevel(2);
    s.gm->Reset();  // the old first team-mate is reset too, and must not take the disc back
    // The old level goes in this step, and the new one hands the disc to its first team-mate by
    // the end of the next. The manager is therefore looked up only after both.
    s.engine.step();
    ASSERT_TRUE(disc) << "the disc survived";
    s.engine.step();
    SpawnManager* fresh = spawn(s);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(s.disc->transform().isChildOf(*fresh->PlayersList[0]->Hand)) << "the new first team-mate holds it";
  }
}

// PlayerScript: holding, the second-last team-mate's run, catch turn, throw events, the lost-play
// reaction, reset, and dressing (jersey and clothes).
#include "tests/match/match_fixture.h"

using match_test::MatchScene;

namespace {

// These tests tell jerseys apart by name alone, so the rest of the material keeps its defaults.
sky::Material jersey(std::string name) {
  sky::Material m;
  m.name = std::move(name);
  return m;
}

// A null animator counts as not triggered, so each EXPECT_TRUE on this also proves that the
// animator is there.
bool triggered(sky::Animator* a, const char* name) { return a && a->getTrigger(name); }

sky::SphereCollider* colliderOf(PlayerScript* p) { return p->gameObject().getComponent<sky::SphereCollider>(); }

}  // namespace

TEST(TeamPlayers, SecondLastRunsWithTheDiscUntilThePlayerPresses) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* runner = s.mate(1);
  ASSERT_TRUE(runner->secondLast);
  // The same index as in s.mate(1), so the play stands at the runner when he takes the disc.
  s.gs->SegmentIndex = 1;
  runner->Tie();
  // He is lifted 0.4 off the ground so that the y check below shows the run putting him back down,
  // not a height he had all along.
  runner->transform().setPosition(runner->transform().position() + glm::vec3(0, 0.4f, 0));
  // Half speed separates scaled from real time: 60 steps are 0.5 s scaled, so 2 units per second
  // give 1.0 unit. A run on unscaled time would cover 2.0 and fail.
  s.engine.time().timeScale = 0.5f;
  const float z0 = runner->transform().position().z;
  s.engine.steps(60);  // 0.5 s of scaled time
  EXPECT_NEAR(runner->transform().position().z, z0 + 1.0f, 1e-3f) << "2 units per second of scaled time";
  EXPECT_EQ(runner->transform().position().y, 0.0f) << "feet on the ground";
  EXPECT_TRUE(GameManager::SecondLastPlayer);
  EXPECT_TRUE(triggered(runner->anim.get(), "Running"));
  EXPECT_EQ(s.cam->CameraPhase, CameraPhases::Running);

  s.press();
  ASSERT_TRUE(GameManager::LineVisible);
  // Read after the press, so ground covered up to then does not count; from here on he must not
  // move at all.
  const float pressedAt = runner->transform().position().z;
  s.engine.steps(30);
  EXPECT_EQ(runner->transform().position().z, pressedAt);
  EXPECT_TRUE(GameManager::SecondLastPlayer) << "keeps its value while the curve is shown";
}

TEST(TeamPlayers, MiddleTeamMateHoldingTheDiscAimsAndClearsTheRunFlag) {
  MatchScene s;
  // Has to come before s.play(), so that the level being played has four team-mates and index 1 is
  // no longer the second-last.
  s.gm->ZonesDetails = {SubClass{{1, 1, 1}}};  // four team-mates: 1 is a plain middle one
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* holder = s.mate(1);
  ASSERT_FALSE(holder->secondLast);
  // Raised by hand so that the false expected below must come from the holding logic and not from
  // a default value.
  GameManager::SecondLastPlayer = true;
  s.gs->SegmentIndex = 1;
  holder->Tie();
  const glm::vec3 p = holder->transform().position();
  s.engine.steps(10);
  EXPECT_EQ(holder->transform().position(), p);
  EXPECT_FALSE(GameManager::SecondLastPlayer);
  EXPECT_TRUE(triggered(holder->anim.get(), "Aim"));
  EXPECT_EQ(s.cam->CameraPhase, CameraPhases::Running);
}

TEST(TeamPlayers, FirstTeamMateNeverRunsTheHoldingLogicAndGetsTheDiscBackOnReset) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* first = s.mate(0);
  ASSERT_TRUE(first->First);
  // He really holds the disc, so the missing "Aim" below is not just the result of empty hands.
  ASSERT_TRUE(s.disc->transform().isChildOf(*first->Hand));
  // Clears a trigger that may be left from the start of play; one found after the ten steps would
  // have been raised during them.
  first->anim->resetTrigger("Aim");
  s.engine.steps(10);
  EXPECT_FALSE(triggered(first->anim.get(), "Aim"));
  EXPECT_EQ(first->transform().position(), first->startPos);

  // Mess the play up: the disc thrown away, team-mates moved, turned and dancing.
  s.disc->transform().setParent(nullptr);
  // With no parent and a far position, the disc needs two repairs: Reset() must put it under the
  // hand again and also move it onto the hand. The two checks after the reset cover one each.
  s.disc->transform().setPosition({9, 9, 9});
  for (auto& mate : s.gs->Players) {
    mate->transform().setPosition(mate->transform().position() + glm::vec3(3, 0, 2));
    mate->transform().setEulerAngles({0, 45, 0});
    mate->Hand->setLocalEulerAngles({30, 0, 0});
    mate->anim->setFloat("Dance", 7);
    colliderOf(mate.get())->setEnabled(false);
  }
  s.gm->Reset();
  EXPECT_TRUE(s.disc->transform().isChildOf(*first->Hand));
  EXPECT_EQ(s.disc->transform().position(), first->Hand->position());
  for (auto& mate : s.gs->Players) {
    EXPECT_EQ(mate->transform().position(), mate->startPos);
    // q and -q are the same rotation, so the absolute dot product is compared with 1. A pose still
    // 45 degrees off would give cos 22.5, about 0.92.
    EXPECT_NEAR(std::abs(glm::dot(mate->transform().rotation(), mate->startRotation)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(mate->Hand->localRotation(), mate->handStartRot)), 1.0f, 1e-6f);
    EXPECT_EQ(mate->anim->getFloat("Dance"), 0.0f);
    EXPECT_TRUE(colliderOf(mate.get())->enabled());
    // A check of 0 arms the lost-play reaction again; it stands at 1 once a team-mate has reacted.
    EXPECT_EQ(mate->check, 0);
  }
}

TEST(TeamPlayers, EveryTeamMateReactsOnceToALostPlay) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  s.disc->Dead = true;
  s.engine.step();
  for (auto& mate : s.gs->Players) {
    EXPECT_EQ(mate->check, 1);
    EXPECT_TRUE(triggered(mate->anim.get(), "Lose"));
    mate->anim->resetTrigger("Lose");  // as the animator does when it takes the transition
  }
  s.engine.steps(20);
  // The triggers were cleared by hand above while Dead stayed set, so one found here would mean a
  // second reaction to the same loss.
  for (auto& mate : s.gs->Players) EXPECT_FALSE(triggered(mate->anim.get(), "Lose")) << "only once per play";
  // The next play reacts again.
  for (auto& mate : s.gs->Players) mate->Reset();
  // The test does not set Dead again: the team-mates' own Reset() is enough to make them react
  // anew.
  s.engine.step();
  for (auto& mate : s.gs->Players) EXPECT_TRUE(triggered(mate->anim.get(), "Lose"));
}

TEST(TeamPlayers, ThrowLetsTheDiscGoAndSwitchesTheThrowersColliderOffUntilReset) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* thrower = s.mate(0);
  s.press();
  s.drag(600);
  s.release(600);
  thrower->ThrowDisc();  // the throw clip's event
  EXPECT_EQ(s.disc->transform().parent(), nullptr);
  EXPECT_TRUE(s.disc->Flying);
  EXPECT_FALSE(s.gs->CanAim);
  EXPECT_FALSE(colliderOf(thrower)->enabled());
  EXPECT_FALSE(triggered(thrower->anim.get(), "Running"));
  // The enabled flag changes at once, but the collider's registration is looked at only after a
  // step.
  s.engine.step();
  EXPECT_FALSE(colliderOf(thrower)->isRegistered()) << "no contacts, so no snatch from him";
  thrower->Reset();
  EXPECT_TRUE(colliderOf(thrower)->enabled());
}

TEST(TeamPlayers, CatchTurnsTheReceiverToTheZeroRotationWithinTheCatchTime) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* receiver = s.mate(1);
  // A yaw of 120 degrees starts at a dot product of cos 60 = 0.5 against the identity. Below 0.999
  // he is still more than about 5 degrees off; the final tolerance of 1e-5 allows about half a
  // degree.
  receiver->transform().setEulerAngles({0, 120, 0});
  receiver->Catch(0.2f);
  EXPECT_TRUE(triggered(receiver->anim.get(), "Catch"));
  s.runFor(0.1f);
  EXPECT_LT(std::abs(glm::dot(receiver->transform().rotation(), glm::quat(1, 0, 0, 0))), 0.999f) << "still turning";
  s.runFor(0.1f);
  EXPECT_NEAR(std::abs(glm::dot(receiver->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST(TeamPlayers, VictoryThrowSendsTheDiscSpinningUpwards) {
  MatchScene s;
  s.play();
  match_test::useTeamMateParameters(s);
  PlayerScript* mate = s.mate(0);
  const float y0 = s.disc->transform().position().y;
  mate->VictoryThrow();
  EXPECT_EQ(s.disc->transform().parent(), nullptr);
  auto* body = s.disc->gameObject().getComponent<sky::RigidBody>();
  // Forces do not move a kinematic body, so the throw must make it dynamic first.
  EXPECT_FALSE(body->isKinematic());
  // The forces act over the next physics step: on a 175 g disc, about 6.9 m/s up (80 N up, 8 N down).
  body->mass = 0.175f;
  // The new mass still counts because the forces wait for this step. A single step keeps the sum
  // simple: 72 N on 0.175 kg is about 411 m/s², less 9.81 for gravity, times the step length.
  s.engine.steps(1);
  EXPECT_NEAR(body->velocity().y, (PlayerScript::kVictoryUpForce - PlayerScript::kVictoryDownForce) *
                                      sky::Time::kFixedStep / 0.175f - 9.81f * sky::Time::kFixedStep, 0.1f);
  s.engine.steps(10);
  EXPECT_GT(s.disc->transform().position().y, y0 + 0.5f);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.1f);
}

TEST(TeamPlayers, WearTheSelectedCharactersJersey) {
  struct Case {
    int selected, worn;
    bool corrupt;
  };
  // 29 is the last valid index of the 30 jerseys; 40 and -1 lie beyond either end and must fall
  // back to jersey 0.
  for (const Case c : {Case{3, 3, false}, Case{29, 29, false}, Case{40, 0, true}, Case{-1, 0, true}}) {
    SCOPED_TRACE(c.selected);
    MatchScene s;
    s.engine.prefs().setInt(GameEnums::SELECTEDCHARACTER, c.selected);
    s.engine.steps(2);
    // Starts after the level is up, so it hears only what the ChangeJersey() calls log.
    sky::log::Capture cap;
    for (auto& mate : s.gs->Players) {
      auto& body = s.engine.createObject("Body", &mate->transform());
      mate->MaterialRenderer = body.addComponent<sky::MeshRenderer>();
      for (int i = 0; i < 30; ++i) mate->JerseyArray.push_back(jersey(sky::str("jersey_", i)));
      mate->ChangeJersey();
      EXPECT_EQ(mate->MaterialRenderer->material.name, sky::str("jersey_", c.worn));
    }
    // Checked both ways: a damaged choice must be reported, and a valid one must not be.
    EXPECT_EQ(cap.contains(sky::str("Corrupt SELECTEDCHARACTER ", c.selected)), c.corrupt);
  }
}

TEST(TeamPlayers, TeamMateWithoutARendererIsSkipped) {
  MatchScene s;
  s.engine.steps(2);
  sky::log::Capture cap;
  PlayerScript* mate = s.mate(0);
  // One valid jersey is supplied, so the renderer is the only thing he lacks.
  mate->JerseyArray = {jersey("jersey_0")};
  mate->ChangeJersey();
  EXPECT_EQ(cap.errorCount(), 0);
}

namespace {

// A team-mate's outfit parts: one shirt, one cap and two shoes, built before his first frame.
struct Outfit {
  // Borrowed pointers: the objects belong to the world given to dress(), so an Outfit must not
  // outlive it.
  sky::MeshRenderer* shirt;
  sky::MeshRenderer* cap;
  sky::MeshRenderer* shoes[2];
};

// Parts are recognised by object name, which is why both shoes are called "Shoes". The "base "
// prefix on the materials tells the built outfit from a worn item such as "Shirt 2".
Outfit dress(sky::World& w, PlayerScript& mate) {
  auto part = [&](const char* name, glm::vec4 colour) {
    auto* r = w.createObject(name, &mate.transform()).addComponent<sky::MeshRenderer>();
    r->material.name = std::string("base ") + name;
    r->material.color = colour;
    return r;
  };
  return {part("Shirt", {1, 1, 1, 1}), part("Cap", {0.2f, 0.2f, 0.2f, 1}),
          {part("Shoes", {0, 0, 0, 1}), part("Shoes", {0, 0, 0, 1})}};
}

}  // namespace

TEST(TeamPlayers, EquippedClothesShowOnTheNamedParts) {
  MatchScene s;
  auto& prefs = s.engine.prefs();
  // An item shows only when both keys agree: the Got key is set and the Selected key is above 0.
  // Shirt, shoes and cap each try a different combination.
  prefs.setInt("GotShirt", 1);
  prefs.setInt("SelectedShirt", 2);
  prefs.setInt("SelectedShoes", 3);  // not counted: no shoes above 0 chosen yet
  prefs.setInt("GotCap", 1);
  prefs.setInt("SelectedCap", 0);  // item 0 is the outfit he was built with
  s.engine.steps(1);               // the level is built
  sky::GameObject* level = s.gm->LevelInstantiated.get();
  ASSERT_NE(level, nullptr);
  PlayerScript* mate = level->getComponentInChildren<SpawnManager>()->PlayersList[0].get();
  // Must fall between the step that builds the level and his first frame, or that frame would find
  // no parts to dress.
  Outfit o = dress(s.engine, *mate);
  s.engine.step();  // his first frame dresses him

  EXPECT_EQ(o.shirt->material.name, "Shirt 2");
  EXPECT_EQ(o.shirt->material.texture, "cloth_shirt");
  EXPECT_NE(o.shirt->material.color, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(o.cap->material.name, "base Cap");
  for (auto* shoe : o.shoes) EXPECT_EQ(shoe->material.name, "base Shoes");

  // The shop equips shoes 3 and calls the hook: both shoes change; shirt 1 differs from shirt 2.
  prefs.setInt("GotShoes", 1);
  mate->ApplyShoes();
  for (auto* shoe : o.shoes) {
    EXPECT_EQ(shoe->material.name, "Shoes 3");
    EXPECT_EQ(shoe->material.texture, "cloth_shoes");
  }
  const glm::vec4 shirt2 = o.shirt->material.color;
  prefs.setInt("SelectedShirt", 1);
  mate->ApplyShirt();
  EXPECT_NE(o.shirt->material.color, shirt2);
  // Item 0 brings back the built shirt after two changes, so the base material must be remembered
  // from before the first one and not taken from what he wears now.
  prefs.setInt("SelectedShirt", 0);
  mate->ApplyShirt();
  EXPECT_EQ(o.shirt->material.name, "base Shirt");
  EXPECT_EQ(o.shirt->material.color, glm::vec4(1, 1, 1, 1));
}

TEST(TeamPlayers, ClothesColoursCycleAndADamagedIndexWearsTheBaseOutfit) {
  sky::Material base;
  base.name = "base";
  // Items 1 and 11 share a colour, so the colours repeat after ten items or a divisor of ten; the
  // next check rules out a single colour for all.
  EXPECT_EQ(PlayerScript::clothMaterial("Cap", 1, base).color, PlayerScript::clothMaterial("Cap", 11, base).color);
  EXPECT_NE(PlayerScript::clothMaterial("Cap", 1, base).color, PlayerScript::clothMaterial("Cap", 2, base).color);

  MatchScene s;
  s.engine.prefs().setInt("GotGloves", 1);
  s.engine.prefs().setInt("SelectedGloves", 2);
  s.engine.steps(2);
  PlayerScript* mate = s.mate(0);
  auto* glove = s.engine.createObject("Gloves", &mate->transform()).addComponent<sky::MeshRenderer>();
  glove->material.name = "base Gloves";
  mate->ApplyGloves();  // a part made after the first dressing is found by the next one
  EXPECT_EQ(glove->material.name, "Gloves 2");
  // GotGloves stays 1, so it is the negative index itself that is turned down. He wears "Gloves 2"
  // at this point, so the base name below proves a real change back.
  s.engine.prefs().setInt("SelectedGloves", -4);
  sky::log::Capture cap;
  mate->ApplyGloves();
  EXPECT_EQ(glove->material.name, "base Gloves");
  EXPECT_TRUE(cap.contains("Corrupt SelectedGloves -4"));
}

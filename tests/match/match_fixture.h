// A small match scene for the match-play tests: the camera object (CameraControl, GameScript,
// SFX_Sounds), the disc, the aim curve, the session and a level template per zone count whose
// team-mates stand 40 units apart along z. Build a MatchScene, set fields, then call play().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/game_statics.h"
#include "engine/anim/animation_set.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render.h"
#include "engine/tween/tween_manager.h"
#include "match/ai_script.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "match/spawn_manager.h"
#include "match/crowd_member.h"
#include "match/trajectory_script.h"
#include "base/game_enums.h"
#include "progress/initialize_prefabs.h"
#include "base/sfx_sounds.h"

namespace match_test {

inline constexpr float kMateSpacing = 40.0f;

// The team-mates' parameters with a single "Idle" state: tests raise the animation events
// (ThrowDisc, HammerThrowDisc, Tie) themselves, at the moment they choose.
inline std::shared_ptr<const sky::AnimationSet> mateAnimations() {
  static const auto set = sky::AnimationSetBuilder()
                              .state("Idle", 1.0f, sky::Loop::Yes)
                              .trigger("Aim")
                              .trigger("Throw")
                              .trigger("HammerShot")
                              .trigger("Catch")
                              .trigger("Running")
                              .trigger("Lose")
                              .floatParam("Dance")
                              .build();
  return set;
}

struct MatchScene {
  sky::Engine engine;
  GameManager* gm = nullptr;
  GameScript* gs = nullptr;
  CameraControl* cam = nullptr;
  DiscScript* disc = nullptr;
  TrajectoryScript* traj = nullptr;
  sky::Transform* controlPoint = nullptr;
  sky::AudioSource* cameraSound = nullptr;
  // Made by the session on demand (tests read them after play()).
  std::vector<sky::Ref<sky::GameObject>> screens;
  bool finalLastMate = true;  // the last team-mate of each level is the Final receiver

  MatchScene() {
    resetGameStatics();
    InitializePrefabs::Initialize(engine.prefs());
    for (const char* clip : {"soccerkick", "super_kick", "REACTION GOAL 1", "REACTION GOAL 2", "REACTION GOAL 3",
                             "REACTION GOAL 4", "REACTION GOAL MISS 1", "REACTION GOAL MISS 2"})
      engine.audio().addClip(clip, 0.5f);
    engine.registerTemplate("Zone", [](sky::World& w) -> sky::GameObject& { return w.createObject("Zone"); });
    for (int n = 1; n <= 8; ++n)
      engine.registerTemplate(sky::str("OpponentCount_", n),
                              [this, n](sky::World& w) -> sky::GameObject& { return buildLevel(w, n); });

    auto& camObj = engine.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.addComponent<sky::Camera>();
    cameraSound = camObj.addComponent<sky::AudioSource>();
    camObj.addComponent<SFX_Sounds>();
    cam = camObj.addComponent<CameraControl>();
    gs = camObj.addComponent<GameScript>();

    auto& discObj = engine.createObject("Disc");
    discObj.setTag("Frisbee");
    auto* body = discObj.addComponent<sky::RigidBody>();
    body->setKinematic(true);
    discObj.addComponent<sky::SphereCollider>()->radius = 0.2f;
    disc = discObj.addComponent<DiscScript>();
    engine.createObject("Skin", &discObj.transform()).addComponent<sky::MeshRenderer>();

    auto& cpObj = engine.createObject("ControlPoint");
    controlPoint = &cpObj.transform();
    auto& trajObj = engine.createObject("Trajectory");
    trajObj.addComponent<sky::LineRenderer>();
    traj = trajObj.addComponent<TrajectoryScript>();
    traj->ControlPoint = controlPoint;
    cam->ControlPoint = controlPoint;

    gs->Disc = disc;
    gs->Trajectory = traj;
    gs->camera = cam;
    cam->Trajectory = traj;
    gs->MaxX = 4;
    gs->BaseThrowDuration = 1;
    gs->MaxThrowDuration = 2;

    auto& gmObj = engine.createObject("GameManager");
    gm = gmObj.addComponent<GameManager>();
    gm->Zones = {"Zone"};
    gm->PenalityZones = {"Zone"};
    // Entry k has k + 2 zones, so the level built tells which entry a play used.
    for (int k = 0; k < 6; ++k) gm->ZonesDetails.push_back(SubClass{std::vector<int>(static_cast<size_t>(k % 6) + 2, 1)});
    gm->cameraMain = cam;
    gm->Disc = disc;
    gm->Trajectory = traj;
    gm->gameScript = gs;
    for (auto* field : {&gm->WonUIGO, &gm->GameWonUI, &gm->GameOverUI, &gm->GameUI, &gm->PenalityWonUI,
                        &gm->PenalityLostUI, &gm->LostUIGO, &gm->ScrollPoint_1, &gm->ScrollPoint_2,
                        &gm->ScrollPoint_3, &gm->ScrollPoint_4}) {
      auto& screen = engine.createObject("Screen");
      screen.setActive(false);
      *field = &screen;
    }
    for (int i = 0; i < 3; ++i) {
      gm->PlayerDots.emplace_back(&engine.createObject("PlayerDot"));
      gm->AIDots.emplace_back(&engine.createObject("AIDot"));
    }
    auto& hud = engine.createObject("Hud");
    gm->PlayerScoreText = hud.addComponent<sky::Text>();
    gm->AIScoreText = engine.createObject("AIScore").addComponent<sky::Text>();
    gm->EnemyNameText = engine.createObject("Enemy").addComponent<sky::Text>();
    gm->ShotPowerText = engine.createObject("ShotPower").addComponent<sky::Text>();
    gm->FillCharge = engine.createObject("Charge").addComponent<sky::Image>();
    gm->slider = engine.createObject("Slider").addComponent<sky::Slider>();
    for (int i = 0; i < 30; ++i) gm->opponentTeamNames.push_back(sky::str("Team ", i));
  }

  sky::GameObject& buildLevel(sky::World& w, int zones) {
    auto& level = w.createObject(sky::str("OpponentCount_", zones));
    auto* spawn = level.addComponent<SpawnManager>();
    const int mates = zones + 1;
    for (int i = 0; i < mates; ++i) {
      auto& mate = w.createObject(sky::str("Mate", i), &level.transform());
      mate.setTag("Player");
      mate.transform().setPosition({0.0f, 0.0f, kMateSpacing * static_cast<float>(i)});
      mate.addComponent<sky::Animator>(mateAnimations());
      mate.addComponent<sky::SphereCollider>()->isTrigger = true;
      auto& hand = w.createObject("Hand", &mate.transform());
      hand.transform().setLocalPosition({0.3f, 1.2f, 0.3f});
      auto* p = mate.addComponent<PlayerScript>();
      p->Hand = &hand.transform();
      p->First = i == 0;
      p->secondLast = i == mates - 2;
      p->Final = finalLastMate && i == mates - 1;
      spawn->PlayersList.emplace_back(p);
    }
    for (int i = 0; i < zones; ++i) {
      auto& s = w.createObject(sky::str("Start", i), &level.transform());
      s.transform().setPosition({0.0f, 1.2f, kMateSpacing * static_cast<float>(i) + 1});
      auto& e = w.createObject(sky::str("End", i), &level.transform());
      e.transform().setPosition({0.0f, 1.2f, kMateSpacing * static_cast<float>(i + 1) - 1});
      spawn->StartPoints.emplace_back(&s.transform());
      spawn->EndPoints.emplace_back(&e.transform());
    }
    return level;
  }

  // Runs the first frames: the session builds the level of the current entry; then starts play.
  void play() {
    engine.steps(2);
    GameManager::StartGame();
    engine.step();
  }

  // Steps until `seconds` of scaled game time have passed.
  void runFor(float seconds) {
    const double until = engine.time().time + seconds;
    while (engine.time().time < until - 1e-6) engine.step();
  }

  PlayerScript* mate(int i) const { return gs->Players.at(static_cast<size_t>(i)).get(); }
  float x(const sky::Transform* t) const { return t->position().x; }

  // Pointer helpers (screen pixels).
  void press(float px = 540) { engine.input().pointerDown({px, 600}); engine.step(); }
  void drag(float px) { engine.input().pointerMove({px, 600}); engine.step(); }
  void release(float px) { engine.input().pointerUp({px, 600}); engine.step(); }
};

}  // namespace match_test

// --- team-mates and opponents
namespace match_test {

// Animation sets holding only the parameters the behaviours set, with no transitions, so a trigger
// stays set for a test to read.
inline std::shared_ptr<const sky::AnimationSet> teamMateParameters() {
  static const auto set = sky::AnimationSetBuilder()
                              .state("Idle", 1.0f, sky::Loop::Yes)
                              .trigger("Aim")
                              .trigger("Throw")
                              .trigger("HammerShot")
                              .trigger("Catch")
                              .trigger("Running")
                              .trigger("Lose")
                              .floatParam("Dance")
                              .build();
  return set;
}

inline std::shared_ptr<const sky::AnimationSet> opponentParameters() {
  static const auto set = sky::AnimationSetBuilder()
                              .state("Idle", 1.0f, sky::Loop::Yes)
                              .floatParam("MoveX")
                              .floatParam("MoveY")
                              .floatParam("Dance")
                              .trigger("CatchR")
                              .trigger("CatchL")
                              .build();
  return set;
}

// Gives the team-mates of the built level the parameter set (after play(), once they know their animator).
inline void useTeamMateParameters(MatchScene& s) {
  for (auto& p : s.gs->Players)
    if (p && p->anim) p->anim->setAnimationSet(teamMateParameters());
}

}  // namespace match_test

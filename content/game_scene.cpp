#include "content/game_scene.h"

#include <string>

#include "content/humanoid.h"
#include "content/level_templates.h"
#include "content/navigation.h"
#include "content/screen_kit.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/field_layers.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "match/spectators_script.h"
#include "match/trajectory_script.h"
#include "progress/initialize_prefabs.h"
#include "progress/main_menu.h"
#include "progress/score_board_page.h"
#include "base/sfx_sounds.h"
#include "progress/sound_manager.h"

#include "content/store_screens.h"

namespace {

namespace mesh = sky::meshes;
using glm::vec2;
using glm::vec3;

constexpr int kDiscSkins = 12;
constexpr float kFieldMargin = 30.0f;  // ground and walls reach this far past the first and last team-mates

sky::GameObject& meshObject(sky::World& w, const std::string& name, const char* meshName, vec3 at, vec3 scale,
                            sky::Transform* parent = nullptr) {
  auto& go = w.createObject(name, parent);
  go.transform().setLocalPosition(at);
  go.transform().setLocalScale(scale);
  go.addComponent<sky::MeshRenderer>()->mesh = meshName;
  return go;
}

// --- the stadium

struct Field {
  float length, centreZ, wallX;
};

Field fieldOf(const Tuning& t) {
  const float last = t.field.mateSpacing * kLevelTemplateCount;
  return {last + 2 * kFieldMargin, last / 2, t.field.wallX};
}

void buildStadium(sky::World& w, const Tuning& t) {
  const Field f = fieldOf(t);
  auto& ground = meshObject(w, "Ground", mesh::kField, {0, 0, f.centreZ}, {2 * f.wallX + 40, 1, f.length});
  ground.getComponent<sky::MeshRenderer>()->material.texture = "grass";
  ground.setLayer(FieldLayers::Stadium);
  auto* floor = ground.addComponent<sky::BoxCollider>();  // the disc lands on it after a wall hit
  floor->size = {1.0f, 1.0f, 1.0f};
  floor->center = {0.0f, -0.5f, 0.0f};

  for (int side = -1; side <= 1; side += 2) {
    const float x = static_cast<float>(side) * f.wallX;
    auto& wall = meshObject(w, side < 0 ? "Wall_Left" : "Wall_Right", mesh::kWall, {x, 0, f.centreZ},
                            {1.0f, 1.2f, f.length});
    wall.getComponent<sky::MeshRenderer>()->material.texture = "boards";
    wall.setTag("Wall");
    wall.setLayer(FieldLayers::Stadium);
    // Taller than the board, so a pass that bends too far meets it at any height of its flight.
    auto* box = wall.addComponent<sky::BoxCollider>();
    box->size = {0.4f / 1.0f, 8.0f / 1.2f, 1.0f};
    box->center = {0.0f, 4.0f / 1.2f, 0.0f};

    auto& stand = meshObject(w, side < 0 ? "Stand_Left" : "Stand_Right", mesh::kStand,
                             {x + static_cast<float>(side) * 7.0f, 0, f.centreZ}, {f.length, 6.0f, 6.0f});
    stand.transform().setLocalEulerAngles({0.0f, side < 0 ? 90.0f : -90.0f, 0.0f});
    stand.getComponent<sky::MeshRenderer>()->material.texture = "crowd";
  }
}

void buildCrowd(sky::World& w, const Tuning& t) {
  const Field f = fieldOf(t);
  const int perSide = t.crowd.perSide;
  const int rows = 3;
  const int columns = (perSide + rows - 1) / rows;
  int n = 0;
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < perSide; ++i, ++n) {
      const int row = i % rows, col = i / rows;
      const float z = f.centreZ - f.length / 2 + 8 + (f.length - 16) * (static_cast<float>(col) + 0.5f) / columns;
      const float x = static_cast<float>(side) * (f.wallX + 5.0f + 1.8f * static_cast<float>(row));
      auto& fan = meshObject(w, sky::str("Spectator_", n), mesh::kSpectator, {x, 1.0f + 1.9f * static_cast<float>(row), z},
                             vec3(0.9f));
      fan.transform().setLocalEulerAngles({0.0f, side < 0 ? 90.0f : -90.0f, 0.0f});
      auto* r = fan.getComponent<sky::MeshRenderer>();
      r->material.texture = mesh::jerseyTeam((n * 7) % 30);
      r->castShadow = false;
      auto* s = fan.addComponent<SpectatorsScript>();
      s->JumpHeight = t.crowd.JumpHeight;
      s->Duration = t.crowd.Duration;
    }
  }
}

sky::GameObject& buildFireworks(sky::World& w, const Tuning& t, sky::Audio& audio) {
  const Field f = fieldOf(t);
  auto& fw = w.createObject("Fireworks");
  auto* source = fw.addComponent<sky::AudioSource>();
  source->clip = audio.clip("fireworks_1");
  // Bursts over both stands all along the field, so some are in view wherever the play ends.
  int n = 0;
  for (float z = 0; z <= f.length - 2 * kFieldMargin; z += t.field.mateSpacing)
    for (int side = -1; side <= 1; side += 2, ++n) {
      auto& burst = meshObject(w, sky::str("Burst_", n), mesh::kFirework,
                               {static_cast<float>(side) * (f.wallX + 3), 12.0f + static_cast<float>(n % 3) * 3, z + 10},
                               vec3(6.0f), &fw.transform());
      burst.getComponent<sky::MeshRenderer>()->castShadow = false;
    }
  fw.setActive(false);
  return fw;
}

// --- the play pieces

DiscScript& buildDisc(sky::World& w, const Tuning& t) {
  auto& disc = w.createObject("Frisbee");
  disc.setTag("Frisbee");
  disc.transform().setPosition({0.3f, t.field.handHeight, 0.8f});
  // The skin first: the disc shop dresses the first child.
  auto& skin = meshObject(w, "DiscSkin", mesh::kDisc, {0, 0, 0}, vec3(0.5f), &disc.transform());
  skin.getComponent<sky::MeshRenderer>()->material.texture = mesh::discSkin(0);
  auto* ds = disc.addComponent<DiscScript>();
  for (int i = 0; i < 3; ++i) {
    auto& fire = meshObject(w, sky::str("Fire_", i), mesh::kFlame, {0.0f, 0.0f, -0.25f - 0.3f * static_cast<float>(i)},
                            vec3(0.5f - 0.1f * static_cast<float>(i)), &disc.transform());
    fire.getComponent<sky::MeshRenderer>()->material.texture = "flame";
    fire.setActive(false);
    ds->FireEffects.emplace_back(&fire);
  }
  for (int i = 0; i < kDiscSkins; ++i) ds->Skins.push_back(mesh::discSkin(i));
  auto* body = disc.addComponent<sky::RigidBody>();
  body->mass = 1.0f;  // the celebration throw and the wall push are sized for a 1 kg body
  body->setKinematic(true);
  disc.addComponent<sky::SphereCollider>()->radius = 0.25f;
  return *ds;
}

struct Aim {
  TrajectoryScript* trajectory;
  sky::Transform* controlPoint;
};

Aim buildAimCurve(sky::World& w, const Tuning& t) {
  auto& cp = w.createObject("ControlPoint");
  auto& curve = w.createObject("Trajectory");
  auto* line = curve.addComponent<sky::LineRenderer>();
  line->material.texture = mesh::kLineTexture;
  line->material.color = {1.0f, 0.95f, 0.6f, 1.0f};
  line->material.setFloat("_Offset", 1.0f);
  auto* ts = curve.addComponent<TrajectoryScript>();
  ts->SEGMENT_COUNT = t.trajectory.SEGMENT_COUNT;
  ts->LineWidth = t.trajectory.LineWidth;
  ts->ScrollSpeed = t.trajectory.ScrollSpeed;
  ts->ControlPoint = &cp.transform();
  return {ts, &cp.transform()};
}

struct CameraRig {
  GameScript* game;
  CameraControl* control;
};

CameraRig buildCamera(sky::World& w, const Tuning& t, const Aim& aim, DiscScript& disc, sky::Audio& audio) {
  auto& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition(t.camera.idle.Offset);
  cam.transform().setEulerAngles({12.0f, 0.0f, 0.0f});
  cam.addComponent<sky::Camera>()->fieldOfView = t.camera.fieldOfView;
  // The menu's tune; the same source plays the sound effects once play starts.
  auto* source = cam.addComponent<sky::AudioSource>();
  source->clip = audio.clip("menu_music");
  source->loop = true;
  source->playOnAwake = true;
  cam.addComponent<SFX_Sounds>();
  auto* gs = cam.addComponent<GameScript>();
  gs->MaxX = t.throwing.MaxX;
  gs->BaseThrowDuration = t.throwing.BaseThrowDuration;
  gs->MaxThrowDuration = t.throwing.MaxThrowDuration;
  gs->ThrowDuration = t.throwing.BaseThrowDuration;
  gs->CatchDuration = t.throwing.CatchDuration;
  gs->maxDragDistance = t.throwing.maxDragDistance;
  gs->Disc = &disc;
  gs->Trajectory = aim.trajectory;
  auto* cc = cam.addComponent<CameraControl>();
  cc->idleSettings = t.camera.idle;
  cc->aimSettings = t.camera.aim;
  cc->flyingSettings = t.camera.flying;
  cc->gameOverSettings = t.camera.gameOver;
  cc->ControlPoint = aim.controlPoint;
  cc->Disc = &disc.transform();
  gs->camera = cc;
  return {gs, cc};
}

// --- screens

struct Hud {
  sky::GameObject* root;
  sky::Text *playerScore, *aiScore, *teamName, *enemyName, *levelNumber;
  std::vector<sky::Ref<sky::GameObject>> playerDots, aiDots;
  sky::Image* charge;
  sky::Slider* slider;
  sky::GameObject *help, *awesome;
};

Hud buildHud(sky::World& w, sky::GameObject& canvas) {
  Hud h{};
  auto& hud = kit::fill(w, canvas, "GameUI");
  h.root = &hud;
  auto& bar = kit::rect(w, hud, "ScoreBar", {0.5f, 1.0f}, {0, -110}, {1000, 170});
  kit::image(bar, "panel_dark", {1, 1, 1, 0.85f});
  h.teamName = kit::text(w, bar, "PlayerNameText", "MY TEAM", {0.5f, 0.5f}, {-300, 40}, {380, 60}, 40);
  h.enemyName = kit::text(w, bar, "EnemyNameText", "", {0.5f, 0.5f}, {300, 40}, {380, 60}, 40);
  h.playerScore = kit::text(w, bar, "PlayerScoreText", "0", {0.5f, 0.5f}, {-70, 10}, {100, 100}, 80, kit::kGold);
  h.aiScore = kit::text(w, bar, "AIScoreText", "0", {0.5f, 0.5f}, {70, 10}, {100, 100}, 80, kit::kGold);
  for (int i = 0; i < 3; ++i) {
    auto& pd = kit::rect(w, bar, sky::str("PlayerDot_", i + 1), {0.5f, 0.5f}, {-380.0f + 60 * i, -45}, {40, 40});
    kit::image(pd, "dot", kit::kGreen);
    pd.setActive(false);
    h.playerDots.emplace_back(&pd);
    auto& ad = kit::rect(w, bar, sky::str("AIDot_", i + 1), {0.5f, 0.5f}, {260.0f + 60 * i, -45}, {40, 40});
    kit::image(ad, "dot", kit::kRed);
    ad.setActive(false);
    h.aiDots.emplace_back(&ad);
  }
  h.levelNumber = kit::text(w, hud, "LevelNumberText", "LEVEL 1", {0.5f, 1.0f}, {0, -230}, {500, 60}, 44);

  auto& meter = kit::rect(w, hud, "ChargeMeter", {0.0f, 0.0f}, {290, 120}, {460, 60});
  kit::image(meter, "panel_dark");
  auto& fillObj = kit::rect(w, meter, "Fill", {0.5f, 0.5f}, {0, 0}, {440, 44});
  h.charge = kit::image(fillObj, "gradient", {1.0f, 0.45f, 0.1f, 1.0f});
  h.charge->fillMethod = sky::FillMethod::Horizontal;
  h.charge->fillAmount = 0;
  kit::text(w, meter, "ChargeLabel", "HAMMER", {0.5f, 1.0f}, {0, 24}, {300, 40}, 30);

  auto& progress = kit::rect(w, hud, "ProgressSlider", {0.5f, 1.0f}, {0, -290}, {700, 24});
  kit::image(progress, "panel_dark");
  h.slider = progress.addComponent<sky::Slider>();
  h.slider->interactable = false;

  auto& help = kit::rect(w, hud, "HelpNew", {0.5f, 0.0f}, {0, 330}, {900, 120});
  kit::text(w, help, "Text", "PRESS, DRAG SIDEWAYS AND LET GO TO PASS", {0.5f, 0.5f}, {0, 0}, {900, 120}, 40);
  h.help = &help;
  auto& awesome = kit::rect(w, hud, "AwesomeTextAnim", {0.5f, 0.5f}, {0, 300}, {700, 160});
  kit::text(w, awesome, "Text", "AWESOME!", {0.5f, 0.5f}, {0, 0}, {700, 160}, 110, kit::kGold)->bold = true;
  awesome.setActive(false);
  h.awesome = &awesome;
  hud.setActive(false);
  return h;
}

// The vertical digit strip of one score: digit d stands 100 d below the strip's top, so the strip
// at y = 100 s - 150 shows digit s in its window.
sky::GameObject& digitStrip(sky::World& w, sky::GameObject& parent, const std::string& name, glm::vec2 at) {
  auto& window = kit::rect(w, parent, name + "_Window", {0.5f, 0.5f}, {at.x, at.y}, {110, 110});
  kit::image(window, "panel");
  auto& strip = kit::rect(w, window, name, {0.5f, 0.5f}, {0, -150}, {100, 400});
  for (int d = 0; d <= 3; ++d)
    kit::text(w, strip, sky::str("Digit_", d), std::to_string(d), {0.5f, 0.5f}, {0, 150.0f - 100.0f * d}, {100, 100}, 80,
              kit::kGold);
  return strip;
}

struct PointScreen {
  sky::GameObject* root;
  sky::GameObject *stripPlayer, *stripAI;
};

PointScreen buildPointScreen(sky::World& w, sky::GameObject& canvas, bool won, int firstStrip) {
  auto& s = kit::screen(w, canvas, won ? "WonUI" : "LostUI", false);
  kit::text(w, s, "Title", won ? "POINT WON!" : "POINT LOST", {0.5f, 0.5f}, {0, 520}, {900, 150}, 110,
            won ? kit::kGold : kit::kRed)->bold = true;
  auto& board = kit::rect(w, s, "ScoreBoard", {0.5f, 0.5f}, {0, 230}, {700, 260});
  kit::image(board, "panel");
  PointScreen p{&s, nullptr, nullptr};
  p.stripPlayer = &digitStrip(w, board, sky::str("ScrollPoint_", firstStrip), {-150, 0});
  p.stripAI = &digitStrip(w, board, sky::str("ScrollPoint_", firstStrip + 1), {150, 0});
  auto* page = s.addComponent<ScoreBoardPage>();
  if (won) {
    sky::Ref<sky::GameObject>* points[] = {&page->Point_1, &page->Point_2, &page->Point_3};
    for (int i = 0; i < 3; ++i) {
      auto& marker = kit::rect(w, s, sky::str("Point_", i + 1), {0.5f, 0.5f}, {-120.0f + 120 * i, 20}, {100, 100});
      kit::image(marker, "star", kit::kGold);
      marker.setActive(false);
      *points[i] = &marker;
    }
  }
  page->nextbtn = &kit::button(w, s, "nextbtn", "NEXT POINT", {0.5f, 0.5f}, {0, -200}, {620, 150}, kit::kGreen, "icon_next");
  if (won) {
    auto& cont = kit::button(w, s, "ContinueBtn", "CONTINUE", {0.5f, 0.5f}, {0, -200}, {620, 150}, kit::kGold, "icon_next");
    cont.setActive(false);
    page->ContinueBtn = &cont;
  } else {
    kit::button(w, s, "ReviveBtn", "REVIVE", {0.5f, 0.5f}, {0, -380}, {620, 150}, kit::kBlue, "icon_video");
    kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.5f}, {0, -560}, {620, 150}, kit::kGrey, "icon_home");
  }
  return p;
}

// The league progress panel of the match screens; their behaviours fill it in.
void leaguePanel(sky::World& w, sky::GameObject& screen, bool won) {
  auto& panel = kit::rect(w, screen, "LeaguePanel", {0.5f, 0.5f}, {0, 150}, {900, 520});
  kit::image(panel, "panel");
  kit::text(w, panel, "TournamentNameText", "", {0.5f, 1.0f}, {0, -60}, {800, 80}, 56);
  auto& bar = kit::rect(w, panel, "ScrollBar", {0.5f, 0.5f}, {0, 20}, {760, 50});
  kit::image(bar, "gradient", kit::kGreen)->fillMethod = sky::FillMethod::Horizontal;
  for (int i = 0; i < 3; ++i) {
    auto& star = kit::rect(w, panel, sky::str("Star_", i + 1), {0.5f, 0.5f}, {-190.0f + 190 * i, -90}, {120, 120});
    kit::image(star, "star", kit::kGold);
    star.setActive(false);
  }
  auto& trophies = kit::rect(w, panel, "Trofy", {0.5f, 0.5f}, {330, -90}, {140, 140});
  for (int l = 0; l < 7; ++l) {
    auto& t = kit::rect(w, trophies, sky::str("Trophy_", l), {0.5f, 0.5f}, {0, 0}, {140, 140});
    kit::image(t, sky::meshes::trophy(l));
    t.setActive(l == 0);
  }
  if (!won) return;
  auto& tint = kit::rect(w, panel, "trofyTint", {0.5f, 0.5f}, {330, -90}, {260, 260});
  kit::image(tint, "shadow", kit::kGold);
  tint.setActive(false);
  auto& unlocked = kit::rect(w, screen, "NewTournamentUnlocked", {0.5f, 0.5f}, {0, 150}, {900, 700});
  kit::image(unlocked, "panel", kit::kWhite, true);
  kit::text(w, unlocked, "Text", "NEW LEAGUE UNLOCKED!", {0.5f, 1.0f}, {0, -80}, {850, 90}, 60, kit::kGold);
  auto& newTrophies = kit::rect(w, unlocked, "NewTrofy", {0.5f, 0.5f}, {0, 0}, {260, 260});
  for (int l = 0; l < 8; ++l) {
    auto& t = kit::rect(w, newTrophies, sky::str("Trophy_", l), {0.5f, 0.5f}, {0, 0}, {260, 260});
    kit::image(t, l < 7 ? sky::meshes::trophy(l) : std::string("trophy_locked"));
    t.setActive(false);
  }
  unlocked.setActive(false);
}

sky::GameObject& buildMatchScreen(sky::World& w, sky::GameObject& canvas, bool won) {
  auto& s = kit::screen(w, canvas, won ? "GameWonUI" : "GameLostUI", false);
  kit::text(w, s, "Title", won ? "MATCH WON!" : "MATCH LOST", {0.5f, 0.5f}, {0, 620}, {900, 160}, 120,
            won ? kit::kGold : kit::kRed)->bold = true;
  leaguePanel(w, s, won);
  kit::button(w, s, won ? "NextMatch" : "RetryBtn", won ? "NEXT MATCH" : "PLAY AGAIN", {0.5f, 0.5f}, {0, -300},
              {620, 150}, kit::kGreen, won ? "icon_next" : "icon_retry");
  kit::button(w, s, "MenuBtn", "MENU", {0.5f, 0.5f}, {0, -480}, {620, 150}, kit::kGrey, "icon_home");
  return s;
}

sky::GameObject& buildPenaltyScreen(sky::World& w, sky::GameObject& canvas, bool won) {
  auto& s = kit::screen(w, canvas, won ? "PenalityWonUI" : "PenalityLostUI", false);
  kit::text(w, s, "Title", won ? "GOAL!" : "SAVED!", {0.5f, 0.5f}, {0, 520}, {900, 160}, 120,
            won ? kit::kGold : kit::kRed)->bold = true;
  if (won) {
    auto& tap = kit::button(w, s, "TapBtn", "TAP TO OPEN", {0.5f, 0.5f}, {0, 0}, {500, 500}, kit::kWhite);
    kit::image(kit::rect(w, tap, "Chest", {0.5f, 0.5f}, {0, 40}, {360, 300}), "chest_closed");
  }
  kit::button(w, s, "NextBtn", "CONTINUE", {0.5f, 0.5f}, {0, -450}, {620, 150}, kit::kGreen, "icon_next");
  return s;
}

struct MenuScreens {
  sky::GameObject *menu, *settings, *characters, *bonus, *soundBtn, *vibrateBtn;
  sky::Text *money, *money1, *shotPower;
};

sky::GameObject& switchButton(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& label,
                              vec2 at, const char* on, const char* off) {
  auto& b = kit::rect(w, parent, name, {0.5f, 0.5f}, at, {600, 150});
  // Child 0 the "on" look, child 1 the "off" look; the label comes after them.
  auto& onLook = kit::fill(w, b, "On");
  kit::image(onLook, "button", kit::kGreen);
  kit::image(kit::rect(w, onLook, "Icon", {0.0f, 0.5f}, {80, 0}, {90, 90}), on);
  auto& offLook = kit::fill(w, b, "Off");
  kit::image(offLook, "button", kit::kGrey);
  kit::image(kit::rect(w, offLook, "Icon", {0.0f, 0.5f}, {80, 0}, {90, 90}), off);
  kit::image(b, "", {1, 1, 1, 0}, true);
  b.addComponent<sky::Button>();
  kit::text(w, b, "Label", label, {0.5f, 0.5f}, {50, 0}, {400, 150}, 56)->bold = true;
  return b;
}

MenuScreens buildMenuScreens(sky::World& w, sky::GameObject& canvas) {
  MenuScreens m{};
  auto& bonus = kit::rect(w, canvas, "BonusLevelImg", {0.5f, 1.0f}, {0, -120}, {800, 150});
  kit::image(bonus, "panel", kit::kGold);
  kit::text(w, bonus, "Text", "PENALTY SHOT", {0.5f, 0.5f}, {0, 0}, {800, 150}, 80)->bold = true;
  bonus.setActive(false);
  m.bonus = &bonus;

  auto& menu = kit::screen(w, canvas, "MainMenuUI", true, {0.05f, 0.1f, 0.25f, 0.45f});
  m.menu = &menu;
  kit::text(w, menu, "Title", "SKYDISC", {0.5f, 1.0f}, {0, -300}, {1000, 220}, 190, kit::kGold)->bold = true;
  auto& wallet = kit::rect(w, menu, "Wallet", {1.0f, 1.0f}, {-190, -80}, {320, 100});
  kit::image(wallet, "panel_dark");
  kit::image(kit::rect(w, wallet, "Coin", {0.0f, 0.5f}, {55, 0}, {70, 70}), "coin");
  m.money = kit::text(w, wallet, "moneyText", "0", {0.5f, 0.5f}, {30, 0}, {220, 90}, 54, kit::kGold);
  kit::button(w, menu, "PlayBtn", "PLAY", {0.5f, 0.5f}, {0, 80}, {640, 190}, kit::kGreen, "icon_play");
  kit::button(w, menu, "PenaltyBtn", "PENALTY", {0.5f, 0.5f}, {0, -120}, {640, 150}, kit::kBlue, "icon_penalty");
  auto& shot = kit::button(w, menu, "ShotPowerBtn", "SHOT POWER", {0.5f, 0.5f}, {0, -300}, {640, 150}, kit::kGold);
  m.shotPower = kit::text(w, shot, "ShotPowerText", "50", {1.0f, 0.5f}, {-70, 0}, {120, 100}, 44);
  kit::button(w, menu, "FreeCashBtn", "FREE CASH", {0.5f, 0.5f}, {0, -480}, {640, 150}, kit::kBlue, "icon_video");
  kit::button(w, menu, "CharactersBtn", "", {0.0f, 0.0f}, {150, 150}, {180, 180}, kit::kBlue, "icon_roster");
  kit::button(w, menu, "SettingsBtn", "", {1.0f, 0.0f}, {-150, 150}, {180, 180}, kit::kGrey, "icon_settings");

  auto& characters = kit::screen(w, canvas, "CharacterSelection", false, {0.05f, 0.05f, 0.1f, 0.95f});
  m.characters = &characters;
  kit::text(w, characters, "Title", "CHARACTERS", {0.5f, 1.0f}, {0, -150}, {900, 150}, 100, kit::kGold);
  m.money1 = kit::text(w, characters, "moneyText1", "0", {1.0f, 1.0f}, {-160, -80}, {260, 90}, 54, kit::kGold);
  kit::button(w, characters, "CloseBtn", "BACK", {0.5f, 0.0f}, {0, 140}, {500, 150}, kit::kGrey, "icon_back");

  auto& settings = kit::screen(w, canvas, "SettingsPopup", false);
  m.settings = &settings;
  auto& panel = kit::rect(w, settings, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
  kit::image(panel, "panel", kit::kWhite, true);
  kit::text(w, panel, "Title", "SETTINGS", {0.5f, 1.0f}, {0, -90}, {700, 120}, 80, kit::kInk);
  m.soundBtn = &switchButton(w, panel, "SoundBtn", "SOUND", {0, 110}, "icon_sound_on", "icon_sound_off");
  m.vibrateBtn = &switchButton(w, panel, "VibrateBtn", "VIBRATE", {0, -80}, "icon_vibrate_on", "icon_vibrate_off");
  kit::button(w, panel, "CloseBtn", "CLOSE", {0.5f, 0.0f}, {0, 110}, {500, 130}, kit::kGrey, "icon_close");
  return m;
}

}  // namespace

void buildGameScene(sky::World& w, const ContentData& data) {
  const Tuning& t = data.tuning;
  sky::Audio& audio = w.audio();
  // The first-run values go in before any reader's first frame.
  w.createObject("InitializePrefabs").addComponent<InitializePrefabs>();
  auto& soundObj = w.createObject(kSoundObject);
  auto* click = soundObj.addComponent<sky::AudioSource>();
  click->clip = audio.clip("button_click");
  soundObj.addComponent<SoundManager>()->ButtonSound = click;

  if (auto* physics = w.service<sky::PhysicsWorld>()) FieldLayers::apply(*physics);
  buildStadium(w, t);
  buildCrowd(w, t);
  sky::GameObject& fireworks = buildFireworks(w, t, audio);
  DiscScript& disc = buildDisc(w, t);
  const Aim aim = buildAimCurve(w, t);
  const CameraRig rig = buildCamera(w, t, aim, disc, audio);

  auto& canvas = kit::canvas(w, kScreensCanvas, 0);
  Hud hud = buildHud(w, canvas);
  MenuScreens menuScreens = buildMenuScreens(w, canvas);
  PointScreen wonPoint = buildPointScreen(w, canvas, true, 1);
  PointScreen lostPoint = buildPointScreen(w, canvas, false, 3);
  sky::GameObject& gameWon = buildMatchScreen(w, canvas, true);
  sky::GameObject& gameLost = buildMatchScreen(w, canvas, false);
  sky::GameObject& penaltyWon = buildPenaltyScreen(w, canvas, true);
  sky::GameObject& penaltyLost = buildPenaltyScreen(w, canvas, false);
  auto& chests = kit::screen(w, canvas, "ChestBoxesParent", false, {0.05f, 0.05f, 0.1f, 0.9f});
  sky::Text* money2 = kit::text(w, gameWon, "moneyText2", "0", {1.0f, 1.0f}, {-160, -80}, {260, 90}, 54, kit::kGold);
  // Settings and the roster draw over everything else.
  menuScreens.characters->transform().setParent(&canvas.transform(), false);
  menuScreens.settings->transform().setParent(&canvas.transform(), false);

  auto& gmObj = w.createObject(kSessionObject);
  auto* gm = gmObj.addComponent<GameManager>();
  gm->WonUIGO = wonPoint.root;
  gm->LostUIGO = lostPoint.root;
  gm->GameWonUI = &gameWon;
  gm->GameOverUI = &gameLost;
  gm->GameUI = hud.root;
  gm->PenalityWonUI = &penaltyWon;
  gm->PenalityLostUI = &penaltyLost;
  gm->HelpNew = hud.help;
  gm->AwesomeTextAnim = hud.awesome;
  gm->Fireworks = &fireworks;
  gm->EnemyNameText = hud.enemyName;
  gm->ShotPowerText = menuScreens.shotPower;
  gm->PlayerScoreText = hud.playerScore;
  gm->PlayerDots = hud.playerDots;
  gm->AIScoreText = hud.aiScore;
  gm->AIDots = hud.aiDots;
  gm->Fireworks1Clip = audio.clip("fireworks_1");
  gm->Fireworks2Clip = audio.clip("fireworks_2");
  gm->FillCharge = hud.charge;
  gm->slider = hud.slider;
  gm->cameraMain = rig.control;
  gm->Disc = &disc;
  gm->Trajectory = aim.trajectory;
  gm->LevelNumberText = hud.levelNumber;
  gm->opponentTeamNames = t.opponentTeamNames;
  gm->ScrollPoint_1 = wonPoint.stripPlayer;
  gm->ScrollPoint_2 = wonPoint.stripAI;
  gm->ScrollPoint_3 = lostPoint.stripPlayer;
  gm->ScrollPoint_4 = lostPoint.stripAI;
  for (const ZoneSetup& z : data.levels.zones) gm->Zones.push_back(z.name);
  for (const ZoneSetup& z : data.levels.goalkeepers) gm->PenalityZones.push_back(z.name);
  gm->ZonesDetails = data.levels.layout;
  gm->ChestBoxesParent = &chests;

  auto& menuObj = w.createObject(kMenuObject);
  auto* menu = menuObj.addComponent<MainMenu>();
  menu->MainMenuUI = menuScreens.menu;
  menu->PlayerNameText = hud.teamName;
  menu->GameUI = hud.root;
  menu->BonusLevelImg = menuScreens.bonus;
  menu->WonUI = wonPoint.root;
  menu->LostUI = lostPoint.root;
  menu->GameWonUI = &gameWon;
  menu->GameLostUI = &gameLost;
  menu->CharacterSelection = menuScreens.characters;
  menu->SettingsPopup = menuScreens.settings;
  menu->moneyText = menuScreens.money;
  menu->moneyText1 = menuScreens.money1;
  menu->moneyText2 = money2;
  menu->SoundBtn = menuScreens.soundBtn;
  menu->VibrateBtn = menuScreens.vibrateBtn;

  buildStoreScreens(w, canvas);
  bindNavigation(w);
}

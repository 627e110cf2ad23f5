/*
 * Builds the game's world in code: the stadium and crowd, the disc, aim curve and camera, then the
 * screens, and last the managers that tie them together. The helpers in the unnamed namespace
 * create objects and return references or small structs, which buildGameScene passes on to later
 * helpers and into the fields of GameManager and MainMenu. The order of calls follows from that:
 * disc and curve before the camera, screens before the managers that point at them. Tuning
 * supplies the play's measures and LevelData the zones and layout.
 */
#include "content/game_scene.h"

#include <string>

#include "content/coin_flight.h"
#include "content/held_disc_look.h"
#include "content/humanoid.h"
#include "content/kits.h"
#include "content/level_templates.h"
#include "content/navigation.h"
#include "content/screen_kit.h"
#include "content/screens/screens.h"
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
#include "match/hand_animation_script.h"
#include "match/crowd_member.h"
#include "match/trajectory_script.h"
#include "progress/initialize_prefabs.h"
#include "progress/main_menu.h"
#include "progress/score_board_page.h"
#include "base/sfx_sounds.h"
#include "progress/sound_manager.h"
#include "services/toast_pop_up.h"


namespace {

namespace mesh = sky::meshes;
using glm::vec2;
using glm::vec3;

constexpr int kDiscSkins = 12;
constexpr float kDiscMass = 0.175f;  // kg, a flying disc's: the celebration's forces toss it about 2 m up
constexpr float kFieldMargin = 30.0f;  // ground and walls reach this far past the first and last team-mates

// Position and scale are local, so under a parent they are relative to it. The object always
// leaves with a MeshRenderer, which is why callers fetch that component and use it without a null
// check.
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

// The field runs along z from -kFieldMargin to last + kFieldMargin. If last came to 200, length
// would be 260 and centreZ 100, so z would go from -30 to 230. Stadium, crowd and fireworks all
// take their measures from here, which keeps them aligned when the spacing or the template count
// changes.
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
  // Half a unit down puts the top face of the box at y = 0, level with the ground.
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
    // Divided by the wall's own scale, which multiplies the box again: 8 / 1.2 * 1.2 gives 8 units
    // of height. The centre at 4 units then sets its foot on the ground. Change the wall's scale
    // and these divisors together.
    box->size = {0.4f / 1.0f, 8.0f / 1.2f, 1.0f};
    box->center = {0.0f, 4.0f / 1.2f, 0.0f};

    auto& stand = meshObject(w, side < 0 ? "Stand_Left" : "Stand_Right", mesh::kStand,
                             {x + static_cast<float>(side) * 7.0f, 0, f.centreZ}, {f.length, 6.0f, 6.0f});
    // The quarter turn lays the stand's local x along the field, which is why the field's length
    // went into the x scale above. The sign turns the two stands opposite ways.
    stand.transform().setLocalEulerAngles({0.0f, side < 0 ? 90.0f : -90.0f, 0.0f});
    stand.getComponent<sky::MeshRenderer>()->material.texture = "crowd";
  }
}

std::vector<sky::Ref<SpectatorsScript>> buildCrowd(sky::World& w, const Tuning& t) {
  std::vector<sky::Ref<SpectatorsScript>> crowd;
  const Field f = fieldOf(t);
  const int perSide = t.crowd.perSide;
  const int rows = 3;
  // Rounds up so that a part-filled last column still gets its place: 40 a side in 3 rows makes 14
  // columns. With perSide at 0 the result is 0, but the loop that divides by it does not run then.
  const int columns = (perSide + rows - 1) / rows;
  int n = 0;
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < perSide; ++i, ++n) {
      const int row = i % rows, col = i / rows;
      // Leaves 8 units free at each end of the field; the added half centres a fan within the
      // column's share of the rest.
      const float z = f.centreZ - f.length / 2 + 8 + (f.length - 16) * (static_cast<float>(col) + 0.5f) / columns;
      // Each row stands further out and higher: row 0 is 5 units beyond the wall at y 1.0, row 2
      // is 8.6 units beyond it at y 4.8.
      const float x = static_cast<float>(side) * (f.wallX + 5.0f + 1.8f * static_cast<float>(row));
      auto& fan = meshObject(w, sky::str("Spectator_", n), mesh::kSpectator, {x, 1.0f + 1.9f * static_cast<float>(row), z},
                             vec3(0.9f));
      fan.transform().setLocalEulerAngles({0.0f, side < 0 ? 90.0f : -90.0f, 0.0f});
      auto* r = fan.getComponent<sky::MeshRenderer>();
      // 7 and 30 share no factor, so 30 fans in a row get 30 different numbers (0, 7, 14, 21, 28,
      // 5 and so on) and neighbours do not match.
      r->material.texture = mesh::jerseyTeam((n * 7) % 30);
      r->castShadow = false;
      auto* s = fan.addComponent<SpectatorsScript>();
      s->JumpHeight = t.crowd.JumpHeight;
      s->Duration = t.crowd.Duration;
      crowd.emplace_back(s);
    }
  }
  return crowd;
}

sky::GameObject& buildFireworks(sky::World& w, const Tuning& t, sky::Audio& audio) {
  const Field f = fieldOf(t);
  auto& fw = w.createObject("Fireworks");
  auto* source = fw.addComponent<sky::AudioSource>();
  source->clip = audio.clip("fireworks_1");
  // Bursts over both stands all along the field, so some are in view wherever the play ends.
  int n = 0;
  // Taking both margins off the length leaves the stretch from 0 to the last team-mate. The loop
  // relies on mateSpacing being above zero to come to an end.
  for (float z = 0; z <= f.length - 2 * kFieldMargin; z += t.field.mateSpacing)
    for (int side = -1; side <= 1; side += 2, ++n) {
      // The counter n runs on across both sides, so names stay unique and heights cycle through
      // 12, 15 and 18.
      auto& burst = meshObject(w, sky::str("Burst_", n), mesh::kFirework,
                               {static_cast<float>(side) * (f.wallX + 3), 12.0f + static_cast<float>(n % 3) * 3, z + 10},
                               vec3(6.0f), &fw.transform());
      burst.getComponent<sky::MeshRenderer>()->castShadow = false;
    }
  // Switched off at the parent, so a single setActive on Fireworks brings back all the bursts
  // together.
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
  disc.addComponent<HeldDiscLook>()->picture = &skin;
  // The flames trail behind the disc and shrink: z -0.25, -0.55 and -0.85 with scales 0.5, 0.4 and
  // 0.3. They start hidden, and FireEffects holds them from the nearest to the furthest.
  for (int i = 0; i < 3; ++i) {
    auto& fire = meshObject(w, sky::str("Fire_", i), mesh::kFlame, {0.0f, 0.0f, -0.25f - 0.3f * static_cast<float>(i)},
                            vec3(0.5f - 0.1f * static_cast<float>(i)), &disc.transform());
    fire.getComponent<sky::MeshRenderer>()->material.texture = "flame";
    fire.setActive(false);
    ds->FireEffects.emplace_back(&fire);
  }
  // Entry i is discSkin(i), so entry 0 is the texture the disc already wears.
  for (int i = 0; i < kDiscSkins; ++i) ds->Skins.push_back(mesh::discSkin(i));
  auto* body = disc.addComponent<sky::RigidBody>();
  body->mass = kDiscMass;
  // A kinematic body ignores forces and gravity, so the disc stays where it is placed; the mass
  // above counts only once this is turned off.
  body->setKinematic(true);
  disc.addComponent<sky::SphereCollider>()->radius = 0.25f;
  return *ds;
}

struct Aim {
  TrajectoryScript* trajectory;
  sky::Transform* controlPoint;
};

// The control point is an empty object shared by two readers: the curve gets it here, the camera
// control through the returned Aim.
Aim buildAimCurve(sky::World& w, const Tuning& t) {
  auto& cp = w.createObject("ControlPoint");
  auto& curve = w.createObject("Trajectory");
  auto* line = curve.addComponent<sky::LineRenderer>();
  line->material.texture = mesh::kLineTexture;
  line->material.color = {1.0f, 0.86f, 0.15f, 1.0f};  // warm yellow over a dark border: reads on grass
  line->outlineColor = {0.04f, 0.07f, 0.12f, 0.5f};
  line->outlineWidth = 1.35f;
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

// Needs the disc and the aim curve to exist, since both GameScript and CameraControl, which sit on
// the camera object, keep pointers to them.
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
  // Begins equal to BaseThrowDuration; it has no tuning number of its own.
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
  cc->Trajectory = aim.trajectory;
  // Linked at the end because the control is added after the script.
  gs->camera = cc;
  return {gs, cc};
}


}  // namespace

// Registered in game_content.cpp as the builder of kGameScene; the callback there holds a shared
// pointer to the data, so it is alive whenever this runs. The world is passed in and filled from
// the data alone.
void buildGameScene(sky::World& w, const ContentData& data) {
  using namespace screens;
  const Tuning& t = data.tuning;
  sky::Audio& audio = w.audio();
  // The first-run values go in before any reader's first frame.
  w.createObject("InitializePrefabs").addComponent<InitializePrefabs>();
  auto& soundObj = w.createObject(kSoundObject);
  auto* click = soundObj.addComponent<sky::AudioSource>();
  click->clip = audio.clip("button_click");
  soundObj.addComponent<SoundManager>()->ButtonSound = click;

  // The layer rules are applied before the stadium adds the first colliders. A world without a
  // physics service is still built, just without them.
  if (auto* physics = w.service<sky::PhysicsWorld>()) FieldLayers::apply(*physics);
  buildStadium(w, t);
  const std::vector<sky::Ref<SpectatorsScript>> crowd = buildCrowd(w, t);
  sky::GameObject& fireworks = buildFireworks(w, t, audio);
  DiscScript& disc = buildDisc(w, t);
  const Aim aim = buildAimCurve(w, t);
  const CameraRig rig = buildCamera(w, t, aim, disc, audio);

  // The screens below share this canvas. pressBack takes an object whose parent has a Canvas for a
  // whole screen, so a new screen belongs directly under it, not inside another one.
  auto& canvas = kit::canvas(w, kScreensCanvas, 0);
  Hud hud = buildHud(w, canvas);
  MenuScreens menuScreens = buildMenuScreens(w, canvas);
  PointScreen wonPoint = buildPointScreen(w, canvas, true, 1);
  PointScreen lostPoint = buildPointScreen(w, canvas, false, 3);
  sky::GameObject& gameWon = buildMatchScreen(w, canvas, true);
  sky::GameObject& gameLost = buildMatchScreen(w, canvas, false);
  sky::GameObject& penaltyWon = buildPenaltyScreen(w, canvas, true);
  sky::GameObject& penaltyLost = buildPenaltyScreen(w, canvas, false);
  // The back button finds this screen by name in its continueScreens table, so a rename has to be
  // made in both places.
  auto& chests = kit::screen(w, canvas, "ChestBoxesParent", false, {0.05f, 0.05f, 0.1f, 0.9f});
  // This wallet stands on the match-won screen, yet its text goes to MainMenu as moneyText2
  // further down.
  sky::Text* money2 = kit::wallet(w, gameWon, "moneyText2", kit::kCashIcon);
  // Over every screen: the coins of a grant fly to the wallet.
  w.createObject("CoinFlight").addComponent<CoinFlight>()->sprite = kit::kCashIcon;
  // Settings and the roster draw over everything else.
  menuScreens.characters->transform().setParent(&canvas.transform(), false);
  menuScreens.settings->transform().setParent(&canvas.transform(), false);
  menuScreens.pause->transform().setParent(&canvas.transform(), false);

  auto& gmObj = w.createObject(kSessionObject);
  auto* gm = gmObj.addComponent<GameManager>();
  gm->WonUIGO = wonPoint.root;
  gm->LostUIGO = lostPoint.root;
  gm->GameWonUI = &gameWon;
  gm->GameOverUI = &gameLost;
  gm->GameUI = hud.root;
  gmObj.addComponent<AwayKit>();
  // In play a toast stands under the score bar and meters, not over them.
  if (auto* toast = w.findObjectOfType<ToastPopUp>()) toast->below = hud.root;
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
  gm->gameScript = rig.game;
  gm->Spectators = crowd;
  gm->LevelNumberText = hud.levelNumber;
  gm->opponentTeamNames = t.opponentTeamNames;
  // The strips are numbered by screen, the player's before the opponent's: 1 and 2 on the won
  // point, 3 and 4 on the lost one. Swapping a pair would show each side the other's strip.
  gm->ScrollPoint_1 = wonPoint.stripPlayer;
  gm->ScrollPoint_2 = wonPoint.stripAI;
  gm->ScrollPoint_3 = lostPoint.stripPlayer;
  gm->ScrollPoint_4 = lostPoint.stripAI;
  // Only the names are copied, in the order of the level data; the layout is handed over
  // separately below.
  for (const ZoneSetup& z : data.levels.zones) gm->Zones.push_back(z.name);
  for (const ZoneSetup& z : data.levels.goalkeepers) gm->PenalityZones.push_back(z.name);
  gm->ZonesDetails = data.levels.layout;
  gm->ChestBoxesParent = &chests;
  gm->flow.MainMenuUI = menuScreens.menu;
  gm->flow.BonusLevelImg = menuScreens.bonus;

  // Comes after the screens because its fields point into several of them: the team name in the
  // HUD, the buttons and money texts of the menu screens, and the match-won wallet.
  auto& menuObj = w.createObject(kMenuObject);
  auto* menu = menuObj.addComponent<MainMenu>();
  menu->PlayerNameText = hud.teamName;
  menu->CharacterSelection = menuScreens.characters;
  menu->SettingsPopup = menuScreens.settings;
  menu->moneyText = menuScreens.money;
  menu->moneyText1 = menuScreens.money1;
  menu->moneyText2 = money2;
  menu->SoundBtn = menuScreens.soundBtn;
  menu->VibrateBtn = menuScreens.vibrateBtn;
  menu->PauseSoundBtn = menuScreens.pauseSoundBtn;
  menu->PauseVibrateBtn = menuScreens.pauseVibrateBtn;

  buildStoreScreens(w, canvas);
  // The hand lies under the bonus screen, so this link has to wait until the menu screens are
  // built, long after the camera rig.
  rig.game->SwipeHand = menuScreens.bonus->getComponentInChildren<HandAnimationScript>(true);
  // Called last, when the screens and both managers are already in the world.
  bindNavigation(w);
}

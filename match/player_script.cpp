#include "match/player_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_manager.h"
#include "match/camera_control.h"
#include "match/disc_script.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "base/game_enums.h"

namespace {

constexpr std::array<std::string_view, 5> kClothCategories{"Shirt", "Trouser", "Cap", "Gloves", "Shoes"};

// Clothes colours; item i (from 1) wears entry (i - 1) mod 10.
constexpr std::array<glm::vec4, 10> kClothPalette{{
    {0.85f, 0.12f, 0.15f, 1.0f},  // red
    {0.10f, 0.35f, 0.85f, 1.0f},  // blue
    {0.10f, 0.65f, 0.25f, 1.0f},  // green
    {0.95f, 0.80f, 0.10f, 1.0f},  // yellow
    {0.95f, 0.50f, 0.10f, 1.0f},  // orange
    {0.55f, 0.20f, 0.75f, 1.0f},  // purple
    {0.10f, 0.75f, 0.80f, 1.0f},  // cyan
    {0.95f, 0.45f, 0.70f, 1.0f},  // pink
    {0.12f, 0.12f, 0.14f, 1.0f},  // black
    {0.96f, 0.96f, 0.96f, 1.0f},  // white
}};

DiscScript* findDisc(const PlayerScript& mate) {
  return mate.gameScript ? mate.gameScript->Disc.get() : nullptr;
}

}  // namespace

const sky::OpTable* PlayerScript::operations() const {
  static const sky::OpTable ops{
      sky::op<&PlayerScript::Reset>("Reset"),
      sky::op<&PlayerScript::Catch>("Catch"),
      sky::op<&PlayerScript::Tie>("Tie"),
      sky::op<&PlayerScript::ThrowDisc>("ThrowDisc"),
      sky::op<&PlayerScript::HammerThrowDisc>("HammerThrowDisc"),
      sky::op<&PlayerScript::VictoryThrow>("VictoryThrow"),
      sky::op<&PlayerScript::ChangeJersey>("ChangeJersey"),
      sky::op<&PlayerScript::ApplyShirt>("ApplyShirt"),
      sky::op<&PlayerScript::ApplyTrouser>("ApplyTrouser"),
      sky::op<&PlayerScript::ApplyCap>("ApplyCap"),
      sky::op<&PlayerScript::ApplyGloves>("ApplyGloves"),
      sky::op<&PlayerScript::ApplyShoes>("ApplyShoes"),
  };
  return &ops;
}

void PlayerScript::start() {
  anim = gameObject().getComponent<sky::Animator>();
  if (GameManager* gm = GameManager::instance) {
    gameScript = gm->gameScript;
    cameraControl = gm->cameraMain;
  }
  if (First) Tie();
  startPos = transform().position();
  startRotation = transform().rotation();
  if (Hand) handStartRot = Hand->localRotation();
  ChangeJersey();
  // Equipped clothes show on every level, not only after the shop's next change.
  for (std::string_view category : kClothCategories) applyCloth(category);
  if (anim) anim->resetTrigger("Lose");
}

void PlayerScript::Tie() {
  DiscScript* disc = findDisc(*this);
  // A team-mate of a level being removed must not take the disc down with him.
  if (!disc || !Hand || gameObject().destroyPending()) return;
  sky::Transform& d = disc->transform();
  d.setPosition(Hand->position());
  d.setRotation(Hand->rotation());
  d.setParent(Hand.get(), true);
}

void PlayerScript::update() {
  DiscScript* disc = findDisc(*this);
  if (!disc) return;
  const bool holding = Hand && disc->transform().isChildOf(*Hand);
  if (holding && GameManager::Started && !First && !Final && !disc->Dead) {
    if (!GameManager::LineVisible) {
      if (secondLast) {
        GameManager::SecondLastPlayer = true;
        const glm::vec3 p = transform().position();
        transform().setPosition({p.x, 0.0f, p.z + kRunSpeed * engine().time().deltaTime});
      } else {
        GameManager::SecondLastPlayer = false;
      }
    }
    setTrigger(secondLast ? "Running" : "Aim");
    if (cameraControl) cameraControl->CameraPhase = CameraPhases::Running;
  }
  if (disc->Dead && check == 0) {
    check = 1;
    setTrigger("Lose");
  }
}

void PlayerScript::Catch(float CatchDuration) {
  setTrigger("Catch");
  engine().tweens().rotate(transform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), CatchDuration);
}

void PlayerScript::letGoOfDisc() {
  if (DiscScript* disc = findDisc(*this)) {
    disc->transform().setParent(nullptr, true);
    disc->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void PlayerScript::ThrowDisc() {
  letGoOfDisc();
  if (gameScript) gameScript->ThrowDisc();
  if (anim) anim->resetTrigger("Running");
  // The disc is away: a "Throw" set again by a second release must not play another throw.
  if (anim) anim->resetTrigger("Throw");
  setColliderEnabled(false);
}

void PlayerScript::HammerThrowDisc() {
  letGoOfDisc();
  if (gameScript) gameScript->HammerThrowDisc();
  if (anim) anim->resetTrigger("Throw");  // a release during the wind-up throws nothing later
  setColliderEnabled(false);
}

void PlayerScript::VictoryThrow() {
  DiscScript* disc = findDisc(*this);
  if (!disc || disc->Dead) return;
  sky::Transform& d = disc->transform();
  // The dance loops and raises this on every loop: only a disc still in a hand goes up, once.
  sky::Transform* hand = d.parent();
  auto* body = disc->gameObject().getComponent<sky::RigidBody>();
  if (!hand || !body) return;
  // The holder's solid body collider encloses his hand; the disc would start inside it and stick.
  // He is done for this play, and his Reset switches it on again.
  if (auto* holder = hand->gameObject().getComponentInParent<PlayerScript>()) holder->setColliderEnabled(false);
  d.setParent(nullptr, true);
  body->setKinematic(false);
  body->addForce(glm::vec3(0.0f, 1.0f, 0.0f) * kVictoryUpForce);
  body->addForceAtPosition(glm::vec3(0.0f, -1.0f, 0.0f) * kVictoryDownForce, d.position() + d.right());
}

void PlayerScript::Reset() {
  check = 0;
  transform().setPosition(startPos);
  transform().setRotation(startRotation);
  if (Hand) Hand->setLocalRotation(handStartRot);
  if (anim) anim->setFloat("Dance", 0.0f);
  isStartRunning = false;
  if (First) Tie();
  if (anim) anim->play("Idle");
  setColliderEnabled(true);
}

void PlayerScript::setTrigger(const char* name) {
  if (anim) anim->setTrigger(name);
}

void PlayerScript::setColliderEnabled(bool on) {
  if (auto* c = gameObject().getComponent<sky::SphereCollider>()) c->setEnabled(on);
}

// --- dress

void PlayerScript::ChangeJersey() {
  if (!MaterialRenderer) return;
  if (JerseyArray.empty()) {
    sky::log::error(sky::str("PlayerScript ", gameObject().name(), ": no jerseys to wear"));
    return;
  }
  int k = engine().prefs().getInt(GameEnums::SELECTEDCHARACTER);
  if (k < 0 || k >= static_cast<int>(JerseyArray.size())) {
    sky::log::error(sky::str("Corrupt SELECTEDCHARACTER ", k, " (jerseys 0..", JerseyArray.size() - 1,
                             "); wearing jersey 0"));
    k = 0;
  }
  MaterialRenderer->material = JerseyArray[static_cast<size_t>(k)];
}

void PlayerScript::ApplyShirt() { applyCloth("Shirt"); }
void PlayerScript::ApplyTrouser() { applyCloth("Trouser"); }
void PlayerScript::ApplyCap() { applyCloth("Cap"); }
void PlayerScript::ApplyGloves() { applyCloth("Gloves"); }
void PlayerScript::ApplyShoes() { applyCloth("Shoes"); }

sky::Material PlayerScript::clothMaterial(std::string_view category, int index, const sky::Material& base) {
  if (index <= 0) return base;
  sky::Material m = base;
  std::string lower(category);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  m.name = sky::str(category, " ", index);
  m.texture = "cloth_" + lower;
  m.color = kClothPalette[static_cast<size_t>(index - 1) % kClothPalette.size()];
  m.secondColor = glm::vec4(glm::vec3(m.color) * 0.6f, 1.0f);
  return m;
}

// Parts join the list the first time a dressing sees them, keeping the material they were built
// with as item 0; parts added later (a new cap mesh) are picked up by the next dressing.
void PlayerScript::findClothParts() {
  for (sky::MeshRenderer* r : gameObject().getComponentsInChildren<sky::MeshRenderer>(true)) {
    const std::string& name = r->gameObject().name();
    if (std::find(kClothCategories.begin(), kClothCategories.end(), name) == kClothCategories.end()) continue;
    const bool known = std::any_of(clothParts_.begin(), clothParts_.end(),
                                   [r](const ClothPart& p) { return p.renderer.get() == r; });
    if (!known) clothParts_.push_back({r, name, r->material});
  }
}

void PlayerScript::applyCloth(std::string_view category) {
  findClothParts();
  const sky::PrefStore& prefs = engine().prefs();
  const std::string word(category);
  // The index counts only once an item above 0 has been chosen; before that item 0 is worn.
  int index = prefs.getInt("Got" + word) == 1 ? prefs.getInt("Selected" + word) : 0;
  if (index < 0) {
    sky::log::error(sky::str("Corrupt Selected", word, " ", index, "; wearing item 0"));
    index = 0;
  }
  for (ClothPart& part : clothParts_)
    if (part.category == category && part.renderer) part.renderer->material = clothMaterial(category, index, part.base);
}

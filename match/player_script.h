// A team-mate of the player's team: holds the disc in his hand, plays the aim, throw, catch, run,
// lose and dance animations, lets the disc go at the right moment of his throw animation and goes
// back to his start pose when the play is reset. Wears the selected character's jersey and the
// equipped clothes of the clothes shop. Team-mates carry the tag "Player".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"

namespace sky {
class Animator;
}
class GameScript;
class CameraControl;

class PlayerScript : public sky::Behaviour {
 public:
  sky::Ref<sky::Animator> anim;           // own animator, taken on the first frame
  sky::Ref<GameScript> gameScript;        // GameManager::instance->gameScript, on the first frame
  bool First = false;                     // starts each play with the disc
  bool secondLast = false;                // throws to the last receiver; runs while holding the disc
  bool Final = false;                     // the last receiver
  sky::Ref<sky::Transform> Hand;          // the hand bone that holds the disc
  glm::vec3 startPos{0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat handStartRot{1.0f, 0.0f, 0.0f, 0.0f};
  sky::Ref<CameraControl> cameraControl;  // GameManager::instance->cameraMain, on the first frame
  sky::Ref<sky::MeshRenderer> MaterialRenderer;  // the body part that shows the jersey; may be empty
  std::vector<sky::Material> JerseyArray;         // one jersey per roster character
  bool isStartRunning = false;
  int check = 0;  // 1 once "Lose" has been set in the current play
  int playerRunTime = 0;

  // Run speed of the second-last team-mate while he carries the disc, units per second.
  static constexpr float kRunSpeed = 2.0f;
  // The celebration's forces on the disc, newtons over one physics step: up, and the off-centre
  // push down that sets it spinning. A flying disc's mass (content) makes this a toss of about 2 m.
  static constexpr float kVictoryUpForce = 80.0f;
  static constexpr float kVictoryDownForce = 8.0f;

  void start() override;
  void update() override;

  void Reset();
  void Catch(float CatchDuration);
  void Tie();
  void ThrowDisc();        // animation event of "Throw"
  void HammerThrowDisc();  // animation event of "HammerShot"
  void VictoryThrow();     // animation event of a celebration

  // Dress: the selected character's jersey on MaterialRenderer, and the equipped clothes of each
  // category on the child parts named after the category ("Shirt", "Trouser", "Cap", "Gloves",
  // "Shoes"; every descendant of that name, so both shoes change).
  void ChangeJersey();
  void ApplyShirt();
  void ApplyTrouser();
  void ApplyCap();
  void ApplyGloves();
  void ApplyShoes();

  // The look of clothing item `index` of a category: item 0 is the outfit the team-mate was built
  // with; items from 1 take a colour of the clothes palette (cycling) and the texture
  // "cloth_<category>" (lower case). Exposed for the shop's previews and for tests.
  static sky::Material clothMaterial(std::string_view category, int index, const sky::Material& base);

  const sky::OpTable* operations() const override;

 private:
  void applyCloth(std::string_view category);
  void letGoOfDisc();
  void setColliderEnabled(bool on);
  void setTrigger(const char* name);

  struct ClothPart {
    sky::Ref<sky::MeshRenderer> renderer;
    std::string category;
    sky::Material base;  // the part's material as the template built it (item 0)
  };
  std::vector<ClothPart> clothParts_;
  void findClothParts();
};

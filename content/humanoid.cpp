/*
 * Builds a person as a tree of unscaled bones with scaled mesh parts hung from them. Keeping scale
 * off the bones means that moving or turning one carries its children along without stretching
 * them. build returns the few pieces that callers go on using: the root, the throwing hand and the
 * torso's renderer. skinTone and jerseys supply the looks that callers pass in or store for later
 * changes.
 */
#include "content/humanoid.h"

#include <array>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/meshes.h"

namespace humanoid {

namespace {

sky::GameObject& bone(sky::World& w, const char* name, sky::Transform& parent, glm::vec3 at) {
  auto& go = w.createObject(name, &parent);
  go.transform().setLocalPosition(at);
  return go;
}

// The material is copied into the renderer, so changing one part's colour or texture later leaves
// the others that began with the same material untouched.
sky::MeshRenderer* part(sky::World& w, const char* name, sky::Transform& parent, const char* mesh, glm::vec3 at,
                        glm::vec3 scale, const sky::Material& material) {
  auto& go = w.createObject(name, &parent);
  go.transform().setLocalPosition(at);
  go.transform().setLocalScale(scale);
  auto* r = go.addComponent<sky::MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  return r;
}

sky::Material plain(const char* name, glm::vec4 color, const char* texture = "") {
  sky::Material m;
  m.name = name;
  m.texture = texture;
  m.color = color;
  return m;
}

}  // namespace

Body build(sky::World& w, sky::GameObject& root, const Look& look, float feetBelow) {
  namespace mesh = sky::meshes;
  Body b;
  b.root = &root;
  const sky::Material skin = plain("Skin", look.skin, "skin");
  const sky::Material shorts = plain("Trouser", look.shorts);
  const sky::Material shoes = plain("Shoes", look.shoes);
  // Sleeves and gloves match the jersey's main colour until the shop dresses them.
  const sky::Material sleeve = plain("Shirt", look.jersey.color);
  const sky::Material glove = plain("Gloves", look.gloves ? glm::vec4(0.2f, 0.2f, 0.22f, 1.0f) : look.skin);

  // The rig puts the feet on the ground whatever the root's height, so the clips' keys are the same
  // for every body.
  auto& rig = bone(w, "Rig", root.transform(), {0.0f, -feetBelow, 0.0f});
  auto& hips = bone(w, kHips, rig.transform(), {0.0f, kHipHeight, 0.0f});
  part(w, "Trouser", hips.transform(), mesh::kShorts, {0, 0, 0}, {0.40f, 0.30f, 0.24f}, shorts);
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.11f : 0.11f;
    // The leg hangs at 0.95 - 0.12 = 0.83 above the feet and the shoe sits 0.83 below that, which
    // puts it at ground level. Changing kHipHeight or either offset alone would float or sink the
    // shoes.
    auto& leg = bone(w, side == 0 ? kLegL : kLegR, hips.transform(), {x, -0.12f, 0.0f});
    part(w, "Thigh", leg.transform(), mesh::kLimb, {0, 0, 0}, {0.6f, 0.42f, 0.6f}, skin);
    part(w, "Shin", leg.transform(), mesh::kLimb, {0, -0.42f, 0}, {0.5f, 0.4f, 0.5f}, skin);
    part(w, "Shoes", leg.transform(), mesh::kShoe, {0, -0.83f, 0.03f}, {0.13f, 0.12f, 0.26f}, shoes);
  }

  // Sits at the same point as the hips but is a separate bone, so the upper body can bend while
  // the legs stay put.
  auto& spine = bone(w, kSpine, hips.transform(), {0.0f, 0.0f, 0.0f});
  b.jersey = part(w, "Torso", spine.transform(), mesh::kTorso, {0, 0, 0}, {0.44f, 0.56f, 0.26f}, look.jersey);
  auto& head = bone(w, kHead, spine.transform(), {0.0f, 0.58f, 0.0f});
  part(w, "Face", head.transform(), mesh::kHead, {0, 0, 0}, {0.25f, 0.27f, 0.25f}, skin);
  if (look.cap)
    part(w, "Cap", head.transform(), mesh::kCap, {0, 0, 0}, {0.27f, 0.27f, 0.27f}, plain("Cap", look.jersey.secondColor));

  // Arms hang from the spine, which is at hip height, so the shoulder is measured from there: 1.47
  // - 0.95 = 0.52.
  const float shoulderY = kShoulderHeight - kHipHeight;
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.27f : 0.27f;
    auto& arm = bone(w, side == 0 ? kArmL : kArmR, spine.transform(), {x, shoulderY, 0.0f});
    part(w, "Shirt", arm.transform(), mesh::kLimb, {0, 0, 0}, {0.55f, 0.3f, 0.55f}, sleeve);
    part(w, "Forearm", arm.transform(), mesh::kLimb, {0, -0.3f, 0}, {0.45f, 0.3f, 0.45f}, skin);
    sky::Transform* handParent = &arm.transform();
    // The right arm alone gets a hand bone, because that is the hand callers attach to. The left
    // glove hangs straight from its arm.
    if (side == 1) {
      auto& hand = bone(w, kHand, arm.transform(), {0.0f, -kArmLength, 0.0f});
      b.hand = &hand.transform();
      handParent = b.hand;
    }
    // The hand bone is already an arm's length down, so the right glove needs no offset. The left
    // one takes the offset itself, and both end at the same distance from the shoulder.
    const glm::vec3 at = side == 1 ? glm::vec3(0.0f) : glm::vec3(0.0f, -kArmLength, 0.0f);
    part(w, "Gloves", *handParent, look.gloves ? mesh::kGlove : mesh::kHand, at, {0.1f, 0.1f, 0.1f}, glove);
  }
  return b;
}

glm::vec4 skinTone(int index) {
  static constexpr std::array<glm::vec4, 5> tones{{{0.96f, 0.80f, 0.69f, 1.0f},
                                                   {0.86f, 0.67f, 0.52f, 1.0f},
                                                   {0.72f, 0.52f, 0.38f, 1.0f},
                                                   {0.55f, 0.38f, 0.26f, 1.0f},
                                                   {0.38f, 0.26f, 0.18f, 1.0f}}};
  // The second remainder handles negative indices, since % keeps the sign in C++: -1 gives -1,
  // then 4, then 4. An index of 7 gives 2.
  return tones[static_cast<size_t>((index % 5 + 5) % 5)];
}

std::vector<sky::Material> jerseys(bool opponent) {
  // The front end paints each jersey texture in its team's colours; the material stays white.
  std::vector<sky::Material> out;
  // Position in the list equals the jersey's index, so a team or character number can pick from it
  // directly.
  for (int i = 0; i < 30; ++i) {
    sky::Material m;
    m.name = sky::str(opponent ? "Opponent jersey " : "Team jersey ", i);
    m.texture = opponent ? sky::meshes::jerseyOpponent(i) : sky::meshes::jerseyTeam(i);
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace humanoid

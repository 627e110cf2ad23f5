// The procedural art: every name the content may use paints, and the meshes are sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/art.h"
#include "app/mesh_library.h"
#include "content/humanoid.h"
#include "engine/core/world.h"
#include "engine/render/meshes.h"
#include "engine/render/render.h"

namespace {

// Sprites must paint and also have visible pixels, while for textures a result is enough. Families
// with numbered names are sampled, often at a low and a high index.
TEST(Art, EveryDocumentedSpriteAndTexturePaints) {
  const char* sprites[] = {"white", "panel", "panel_dark", "button", "button_round", "circle", "ring", "dot", "gradient",
                           "shadow", "coin", "cash", "star", "star_empty", "lock", "check", "cross", "question",
                           "placeholder", "trophy_0", "trophy_6", "trophy_locked", "chest_closed", "chest_open", "card",
                           "card_back", "icon_disc_0", "icon_disc_11", "icon_shirt_3", "icon_trouser_0", "icon_cap_5",
                           "icon_gloves_2", "icon_shoes_9", "portrait_0", "portrait_29", "tab_selected",
                           "tab_unselected", "icon_play", "icon_hand", "icon_back", "icon_close", "icon_settings", "icon_sound_on",
                           "icon_sound_off", "icon_vibrate_on", "icon_vibrate_off", "icon_video", "icon_shop",
                           "icon_shirt", "icon_roster", "icon_penalty", "icon_home", "icon_next", "icon_retry",
                           "icon_gift"};
  for (const char* name : sprites) {
    auto px = sky::paintSprite(name);
    ASSERT_TRUE(px) << name;
    int opaque = 0;
    // Pixels are four bytes in RGBA order, so starting at 3 and stepping by 4 visits the alpha
    // bytes alone. An alpha of 128 does not count as opaque, 129 does.
    for (size_t i = 3; i < px->rgba.size(); i += 4) opaque += px->rgba[i] > 128;
    EXPECT_GT(opaque, 0) << name << " is blank";
  }
  const std::string textures[] = {sky::meshes::jerseyTeam(0), sky::meshes::jerseyTeam(29), sky::meshes::jerseyOpponent(0),
                                  sky::meshes::jerseyOpponent(29), sky::meshes::discSkin(7), "shirt_1", "trouser_2",
                                  "cap_3", "gloves_4", "shoes_5", "cloth_shirt", "cloth_trouser", "cloth_cap",
                                  "cloth_gloves", "cloth_shoes", "skin", "grass", "boards", "crowd", "line", "flame"};
  for (const std::string& name : textures) EXPECT_TRUE(sky::paintTexture(name)) << name;
  // A known prefix is not enough: "icon_nothing" and "jersey_team_x" must fail just as a wholly
  // unknown name does.
  EXPECT_FALSE(sky::paintSprite("no_such_sprite"));
  EXPECT_FALSE(sky::paintSprite("icon_nothing"));
  EXPECT_FALSE(sky::paintTexture("jersey_team_x"));
  EXPECT_FALSE(sky::paintTexture("cloth_hat"));
}

// Worn items tint their fabric with the item's colour: it must be light and neutral for the colour to
// come through, yet not a flat white.
TEST(Art, ClothFabricIsLightNeutralAndPatterned) {
  for (const char* name : {"cloth_shirt", "cloth_trouser", "cloth_cap", "cloth_gloves", "cloth_shoes"}) {
    auto px = sky::paintTexture(name);
    ASSERT_TRUE(px) << name;
    EXPECT_TRUE(px->repeat) << name;
    double sum = 0;
    int lo = 255, hi = 0, tinted = 0;
    for (size_t i = 0; i < px->rgba.size(); i += 4) {
      const uint8_t* c = &px->rgba[i];
      // Red alone serves for the mean and the range, because the tinted check below requires the
      // three colour channels to be equal.
      sum += c[0];
      lo = std::min<int>(lo, c[0]);
      hi = std::max<int>(hi, c[0]);
      // Adds at most one per pixel, whether it is off grey, not fully opaque or both.
      tinted += c[0] != c[1] || c[1] != c[2] || c[3] != 255;
    }
    // The mean must be above 0.85 * 255 = 216.75, so that multiplying by an item's colour darkens
    // it only a little.
    EXPECT_GT(sum / (px->rgba.size() / 4), 0.85 * 255) << name;
    EXPECT_EQ(tinted, 0) << name << " is not an opaque grey";
    EXPECT_GT(hi - lo, 10) << name << " has no pattern";
  }
}

// The suffix must be plain digits within a bound: nothing at all, a sign, a trailing letter, a
// leading space and 99999 are all refused. Index 0 is a valid answer and must stay distinct from a
// refusal.
TEST(Art, IndexSuffixIsStrictAndBounded) {
  EXPECT_EQ(sky::indexAfter("jersey_team_7", "jersey_team_"), 7);
  EXPECT_EQ(sky::indexAfter("trophy_0", "trophy_"), 0);
  for (const char* bad : {"jersey_team_", "jersey_team_-1", "jersey_team_7a", "jersey_team_99999", "jersey_team_ 1"})
    EXPECT_FALSE(sky::indexAfter(bad, "jersey_team_")) << bad;
}

// Compares each pair within a side once, 30 * 29 / 2 = 435 pairs per side. A team jersey is never
// compared with an opponent's, so those two may look alike.
TEST(Art, ThirtyJerseysOfEachSideLookDifferent) {
  for (bool opponent : {false, true})
    for (int i = 0; i < 30; ++i)
      for (int j = i + 1; j < 30; ++j) {
        const sky::JerseyLook a = sky::jerseyLook(opponent, i), b = sky::jerseyLook(opponent, j);
        // Two jerseys clash only if both colours lie within 0.08 of each other and the pattern is
        // the same. Sharing both colours is allowed when the pattern differs.
        const bool same = glm::length(a.main - b.main) < 0.08f && glm::length(a.second - b.second) < 0.08f &&
                          a.pattern == b.pattern;
        EXPECT_FALSE(same) << (opponent ? "opponent " : "team ") << i << " and " << j;
      }
}

TEST(Meshes, EveryNamedMeshIsWellFormedAndFacesOutwards) {
  namespace m = sky::meshes;
  const char* names[] = {m::kBox,   m::kSphere, m::kCylinder, m::kCapsule, m::kPlane,  m::kCone,  m::kField,
                         m::kWall,  m::kStand,  m::kGoal,     m::kRing,    m::kTorso,  m::kShorts, m::kHead,
                         m::kLimb,  m::kHand,   m::kGlove,    m::kShoe,    m::kCap,    m::kSpectator,
                         m::kDisc,  m::kFlame,  m::kFirework, m::kRibbon};
  // Ties the list above to the library: a mesh added to the library fails here until its name is
  // listed and so checked below.
  EXPECT_EQ(sky::meshLibrary().size(), std::size(names));
  for (const char* name : names) {
    const sky::MeshData* md = sky::findMesh(name);
    ASSERT_NE(md, nullptr) << name;
    ASSERT_FALSE(md->indices.empty()) << name;
    ASSERT_EQ(md->indices.size() % 3, 0u);
    // This has to be a fatal check, since the winding loop below uses these indices to reach into
    // the vertices.
    for (uint32_t i : md->indices) ASSERT_LT(i, md->vertices.size()) << name;
    for (const sky::Vertex& v : md->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
    // Triangle winding agrees with the normals (the renderer culls by winding).
    int agree = 0, faces = 0;
    for (size_t t = 0; t < md->indices.size(); t += 3) {
      const sky::Vertex &a = md->vertices[md->indices[t]], &b = md->vertices[md->indices[t + 1]],
                        &c = md->vertices[md->indices[t + 2]];
      // The cross product points to the side from which the corners run anticlockwise, and its
      // length is twice the triangle's area.
      const glm::vec3 n = glm::cross(b.pos - a.pos, c.pos - a.pos);
      // A triangle squeezed to nearly no area has no usable direction, so it is left out of both
      // counts.
      if (glm::length(n) < 1e-9f) continue;
      ++faces;
      // Only the sign matters, so the three corner normals are summed without averaging or
      // normalising.
      agree += glm::dot(n, a.normal + b.normal + c.normal) > 0;
    }
    // Allows a few stray faces on larger meshes. The division is whole: with 12 faces the limit is
    // 11, so all 12 must agree, while with 100 at least 96 must. A mesh whose faces were all
    // skipped fails, as 0 is not above 0.
    EXPECT_GT(agree, faces * 95 / 100) << name;
  }
  // Sizes the content relies on.
  auto extent = [](const char* name) {
    // The bounds start inside out so that the first vertex replaces both. The pointer below is
    // used unchecked, as the names passed in were found by the loop above.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const sky::Vertex& v : sky::findMesh(name)->vertices) {
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
    }
    return std::pair{lo, hi};
  };
  auto [boxLo, boxHi] = extent(m::kBox);
  EXPECT_EQ(boxLo, glm::vec3(-0.5f));
  EXPECT_EQ(boxHi, glm::vec3(0.5f));
  auto [fieldLo, fieldHi] = extent(m::kField);
  // The field is a flat unit square at height 0, centred on the origin.
  EXPECT_EQ(fieldLo, glm::vec3(-0.5f, 0, -0.5f));
  EXPECT_EQ(fieldHi, glm::vec3(0.5f, 0, 0.5f));
  auto [limbLo, limbHi] = extent(m::kLimb);
  // A limb hangs from its origin down to about -1, so turning it pivots at the top end and its y
  // scale is its length.
  EXPECT_NEAR(limbHi.y, 0.0f, 0.05f);
  EXPECT_NEAR(limbLo.y, -1.0f, 0.1f);
}

// The far and tiny versions stand in for the full mesh at a distance: same names in the same
// order, each level cheaper than the one before, sound, and the same size (no pop when swapped).
TEST(Meshes, CoarserVersionsAreCheaperButKeepTheirSize) {
  const auto& far = sky::farMeshLibrary();
  const auto& tiny = sky::tinyMeshLibrary();
  // The loop below reads both lists with one index, so unequal lengths must stop the test here.
  ASSERT_EQ(far.size(), tiny.size());
  ASSERT_FALSE(far.empty());
  auto extent = [](const sky::MeshData& md) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const sky::Vertex& v : md.vertices) {
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
    }
    // Gives the size alone, not the position, so a version that is shifted from the full mesh
    // would not be noticed here.
    return hi - lo;
  };
  for (size_t i = 0; i < far.size(); ++i) {
    // Only the meshes listed in the far library are compared; a full mesh with no coarser version
    // is not an error.
    const sky::MeshData* full = sky::findMesh(far[i].name);
    ASSERT_NE(full, nullptr) << far[i].name;
    EXPECT_EQ(tiny[i].name, far[i].name);
    EXPECT_LT(far[i].indices.size(), full->indices.size()) << far[i].name;
    EXPECT_LT(tiny[i].indices.size(), far[i].indices.size()) << tiny[i].name;
    for (const sky::MeshData* md : {&far[i], &tiny[i]}) {
      ASSERT_FALSE(md->indices.empty()) << md->name;
      ASSERT_EQ(md->indices.size() % 3, 0u) << md->name;
      for (uint32_t k : md->indices) ASSERT_LT(k, md->vertices.size()) << md->name;
      EXPECT_EQ(md->shading, full->shading) << md->name;
      const glm::vec3 a = extent(*full), b = extent(*md);
      // The tolerance is a fifth of the full mesh's own size on that axis: a side of 1 may come
      // out between 0.8 and 1.2. On an axis where the full mesh is flat the tolerance is 0, so the
      // coarser one must be flat too.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(b[c], a[c], a[c] * 0.2f) << md->name << " axis " << c;
    }
  }
}

// The desktop icon: a rounded tile (clear corners, opaque inside) with the warm disc on the green
// pitch at every size the icon theme gets, and a size out of range is bounded rather than honoured.
TEST(Art, AppIconIsATileWithTheDiscAtEverySize) {
  for (int size : {48, 128, 512}) {
    const sky::Pixels px = sky::paintAppIcon(size);
    ASSERT_EQ(px.width, size);
    ASSERT_EQ(px.height, size);
    const auto at = [&](float x, float y) {
      // Takes x and y as fractions of the tile, y from the first row, and finds the pixel row by
      // row. At size 48, (0.2, 0.3) is column 9 of row 14: (14 * 48 + 9) * 4 = 2724. Both must
      // stay below 1, or the index leaves the row or the image.
      const size_t i = (static_cast<size_t>(y * size) * size + static_cast<size_t>(x * size)) * 4;
      return glm::ivec4(px.rgba[i], px.rgba[i + 1], px.rgba[i + 2], px.rgba[i + 3]);
    };
    EXPECT_EQ(at(0.0f, 0.0f).a, 0) << size;
    // 0.99 still falls on the last column at size 48, where 47.52 is cut to 47.
    EXPECT_EQ(at(0.99f, 0.0f).a, 0) << size;
    const glm::ivec4 grass = at(0.2f, 0.3f), disc = at(0.63f, 0.4f);
    EXPECT_EQ(grass.a, 255) << size;
    // Margins between channels rather than exact colours leave room for shading that varies with
    // the size.
    EXPECT_GT(grass.g, grass.r + 40) << size;
    EXPECT_EQ(disc.a, 255) << size;
    EXPECT_GT(disc.r, disc.b + 80) << size << ": the disc's warm face";
  }
  // Sizes are held between 16 and 1024, so a huge request cannot ask for a huge image.
  EXPECT_EQ(sky::paintAppIcon(4).width, 16);
  EXPECT_EQ(sky::paintAppIcon(1 << 20).width, 1024);
}

}  // namespace

namespace {

// A player's cap sits on his head: its brim below the crown, its dome above it, not floating.
TEST(Meshes, TheCapSitsOnTheHead) {
  sky::World w;
  auto& root = w.createObject("Player");
  humanoid::Look look;
  look.cap = true;
  humanoid::build(w, root, look);
  // The lowest and highest world height of a named part's mesh.
  auto heights = [&](const char* part) {
    sky::Transform* t = nullptr;
    // Goes through every renderer below the root without stopping, so if two parts shared a name
    // the last would be measured.
    for (sky::MeshRenderer* r : root.getComponentsInChildren<sky::MeshRenderer>())
      if (r->gameObject().name() == part) t = &r->transform();
    // A fatal assertion cannot be used in a lambda that returns a value, hence the separate null
    // test below. A missing part returns the inside-out bounds, which also makes the comparisons
    // at the end fail.
    EXPECT_NE(t, nullptr) << part;
    float lo = 1e9f, hi = -1e9f;
    if (t)
      for (const sky::Vertex& v : sky::findMesh(t->gameObject().getComponent<sky::MeshRenderer>()->mesh)->vertices) {
        // The 1 in the fourth place makes the matrix apply its translation, so parts with
        // different parents are compared in the same world space.
        const float y = (t->localToWorld() * glm::vec4(v.pos, 1.0f)).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
    return std::pair{lo, hi};
  };
  const auto [faceLo, faceHi] = heights("Face");
  const auto [capLo, capHi] = heights("Cap");
  // The cap's lowest point must be more than 0.05 below the top of the face mesh, so merely
  // touching it is not enough.
  EXPECT_LT(capLo, faceHi - 0.05f) << "the cap floats above the head";
  EXPECT_GT(capHi, faceHi);
}

}  // namespace

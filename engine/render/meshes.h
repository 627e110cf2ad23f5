// The names of the art the front end generates at start: meshes, textures and sprites. Content
// puts these names in MeshRenderer::mesh, Material::texture and Image::sprite. Nothing is loaded
// from files; an unknown mesh draws as a coloured box and an unknown sprite as a plain rectangle
// (each with one warning line).
//
// Mesh conventions: y is up and the mesh's front faces +z (its forward), sizes are about one unit
// so the transform's scale gives the real size. Texture colours are multiplied by
// Material::color (leave it white for jerseys and skins: each texture carries its own colours).
// Soft shadows fall under "torso" and "disc" meshes whose MeshRenderer::castShadow is set.
#pragma once

#include <string>

namespace sky::meshes {

// --- primitives
inline constexpr const char* kBox = "box";            // unit cube centred on the origin
inline constexpr const char* kSphere = "sphere";      // diameter 1, centred
inline constexpr const char* kCylinder = "cylinder";  // diameter 1, height 1 along y, centred
inline constexpr const char* kCapsule = "capsule";    // diameter 1, height 2 along y, centred
inline constexpr const char* kPlane = "plane";        // 1 x 1 in x-z at y = 0, facing up
inline constexpr const char* kCone = "cone";          // base diameter 1 at y = 0, tip at y = 1

// --- the ground and the stadium
inline constexpr const char* kField = "field";    // grass with mown stripes and white lines; spans x and z in
                                                  // [-0.5, 0.5] at y = 0: scale x by the width, z by the length
inline constexpr const char* kWall = "wall";      // a side board: 1 long (z) x 1 high (y, from 0) x 0.1 thick,
                                                  // painted with advert panels
inline constexpr const char* kStand = "stand";    // stepped crowd stand, 1 x 1 x 1 from y = 0, lowest step at its
                                                  // front (+z); the seats are filled with a painted crowd
inline constexpr const char* kGoal = "goal";      // a goal frame with net, 1 wide (x) x 0.4 high, mouth facing +z
inline constexpr const char* kRing = "ring";      // a flat ring on the ground, outer diameter 1 (zone markers)

// --- people: low-poly humanoid parts, each hung from a bone object so the animator moves it
inline constexpr const char* kTorso = "torso";    // chest and belly, 1 high from y = 0 (hips) up; wears the jersey
inline constexpr const char* kShorts = "shorts";  // hips and upper legs, 1 high hanging down from y = 0
inline constexpr const char* kHead = "head";      // diameter 1, centre at y = 0.5 (neck at the origin), face at +z
inline constexpr const char* kLimb = "limb";      // arm or leg segment: diameter 0.3, 1 long hanging down from the
                                                  // joint at the origin (tapered)
inline constexpr const char* kHand = "hand";      // a fist, diameter about 1, centred
inline constexpr const char* kGlove = "glove";    // a padded glove, diameter about 1, centred
inline constexpr const char* kShoe = "shoe";      // 1 long along +z, 0.4 high from y = 0, heel at z = -0.3
inline constexpr const char* kCap = "cap";        // a peaked cap fitting a head of diameter 1, peak towards +z
inline constexpr const char* kSpectator = "spectator";  // a whole seated fan, 1 high from y = 0 (for crowd members)

// --- the disc and effects
inline constexpr const char* kDisc = "disc";          // flying disc, diameter 1, 0.12 thick, flat in x-z, centred
inline constexpr const char* kFlame = "flame";        // a flickering flame, 1 high from y = 0; drawn additive, animated
inline constexpr const char* kFirework = "firework";  // a burst of sparks, diameter about 1; animated, additive
inline constexpr const char* kRibbon = "ribbon";      // a streamer strip, 1 long along z, 0.2 wide

// --- textures (Material::texture); indices are decimal, any index from 0 works
// "jersey_team_<i>"      i in 0..29: the character jerseys of the player's team, each its own colours and
//                        pattern (stripes, hoops, halves, sash, ...), with a number on the back
// "jersey_opponent_<i>"  i in 0..29: the opponent team jerseys
// "disc_skin_<i>"        disc skins (top face pattern)
// "shirt_<i>", "trouser_<i>", "cap_<i>", "gloves_<i>", "shoes_<i>"   clothing items of the shops
// "cloth_shirt", "cloth_trouser", "cloth_cap", "cloth_gloves", "cloth_shoes"   near-white fabric of worn items
// "skin"                 plain skin tone (Material::color picks the tone)
// "grass"                grass without lines; "boards" advert boards; "crowd" a painted crowd
// "line"                 the aim curve: bright chevrons along the line, scrolled by the float "_Offset"
// "flame"                fire gradient
// An empty texture draws Material::color alone.
inline std::string jerseyTeam(int i) { return "jersey_team_" + std::to_string(i); }
inline std::string jerseyOpponent(int i) { return "jersey_opponent_" + std::to_string(i); }
inline std::string discSkin(int i) { return "disc_skin_" + std::to_string(i); }
inline constexpr const char* kLineTexture = "line";

// --- sprites (Image::sprite); drawn in their own colours, multiplied by Image::color
// "white"                a white square (tint it with Image::color); an empty sprite is the same
// "panel"                rounded panel with a soft border; "panel_dark" the same, dark
// "button"               rounded button face (tint with Image::color); "button_round" a round one
// "circle", "ring", "dot", "gradient" (vertical, white to clear), "shadow" (soft round blob)
// "coin", "cash" (a note), "star", "star_empty", "lock", "check", "cross", "question", "placeholder"
// "trophy_<l>"           l in 0..6: the trophy of each league (wood, bronze, silver, gold, platinum, ruby,
//                        diamond), "trophy_locked" its greyed silhouette
// "chest_closed", "chest_open"      the chest box, shut and open
// "card", "card_back"    a prize card, face up and face down
// "icon_disc_<i>"        the picture of disc skin i (as in the disc shop)
// "icon_shirt_<i>", "icon_trouser_<i>", "icon_cap_<i>", "icon_gloves_<i>", "icon_shoes_<i>"
// "portrait_<i>"         i in 0..29: the character's head and jersey (roster entries)
// "tab_selected", "tab_unselected"  tab buttons
// "icon_play", "icon_hand" (a pointing hand), "icon_back", "icon_close", "icon_settings", "icon_sound_on",
// "icon_sound_off", "icon_vibrate_on", "icon_vibrate_off", "icon_video", "icon_shop", "icon_shirt", "icon_roster",
// "icon_penalty", "icon_home", "icon_next", "icon_retry", "icon_gift"
inline std::string trophy(int league) { return "trophy_" + std::to_string(league); }
inline std::string discIcon(int i) { return "icon_disc_" + std::to_string(i); }
inline std::string portrait(int i) { return "portrait_" + std::to_string(i); }
inline constexpr const char* kWhiteSprite = "white";

}  // namespace sky::meshes

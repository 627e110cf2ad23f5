// Small builders for the screen widgets of the game's screens, in reference-screen pixels
// (1080 x 1920, origin bottom left). Every widget is an object with a UIRect under its parent.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/ui.h"

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace kit {

inline const glm::vec4 kWhite{1.0f};
inline const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline const glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
// The button faces are deep enough that a white label reads on them at a glance (5:1 or more).
inline const glm::vec4 kGreen{0.06f, 0.5f, 0.23f, 1.0f};  // the way on
inline const glm::vec4 kBlue{0.15f, 0.38f, 0.9f, 1.0f};   // videos and the other ways to play
inline const glm::vec4 kRed{0.9f, 0.3f, 0.3f, 1.0f};
inline const glm::vec4 kGrey{0.38f, 0.42f, 0.49f, 1.0f};  // the ways back
inline const glm::vec4 kGoldInk{0.3f, 0.16f, 0.0f, 1.0f};  // labels on the light gold face
inline const glm::vec4 kPaleGrey{0.78f, 0.8f, 0.83f, 1.0f};  // a gold purchase the balance cannot pay for
inline const glm::vec4 kInk{0.04f, 0.05f, 0.12f, 1.0f};  // text on the light "panel" sprite
inline const glm::vec4 kDeepGold{0.55f, 0.25f, 0.0f, 1.0f};  // amounts on the light card and panel
inline constexpr const char* kCashIcon = "coin";  // the match wallet "GAMECASH"
inline constexpr const char* kShopIcon = "cash";  // the shop balance "Currency"

// The root of the screens.
sky::GameObject& canvas(sky::World& w, const std::string& name, int sortOrder);

// A rectangle `size` pixels wide and high, its centre `at` pixels from the anchor point (a
// fraction of the parent: (0.5, 0.5) is the middle, (0.5, 1) the top edge).
sky::GameObject& rect(sky::World& w, sky::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                      glm::vec2 size);
// A rectangle that fills its parent.
sky::GameObject& fill(sky::World& w, sky::GameObject& parent, const std::string& name);

sky::Image* image(sky::GameObject& go, const std::string& sprite, glm::vec4 color = kWhite, bool raycast = false);
sky::Text* text(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, glm::vec4 color = kWhite);

// Words over the 3D scene get a dark outline and a drop shadow (sky::TextOutline).
sky::Text* outlined(sky::Text* t);
// The one look of every screen's and panel's title: bold, gold (red for a loss), outlined.
sky::Text* title(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                 glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize, glm::vec4 color = kGold);
// A title at the top of a light panel: the same gold title on a dark ribbon, so that it reads there too.
sky::Text* panelTitle(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& value,
                      glm::vec2 anchor, glm::vec2 at, glm::vec2 size, float fontSize);
// The look of a label on a button face: white with a soft drop shadow on the deep faces, dark ink
// on the light gold one.
sky::Text* onFace(sky::Text* t, glm::vec4 face);

// A screen: full size, with a dimmed or panel backdrop that takes presses (so the field behind
// does not see them), hidden unless `shown`.
sky::GameObject& screen(sky::World& w, sky::GameObject& canvas, const std::string& name, bool shown,
                        glm::vec4 backdrop = kDim);
// A button face with a label; bind it through the navigation table (content/navigation.h).
sky::GameObject& button(sky::World& w, sky::GameObject& parent, const std::string& name, const std::string& label,
                        glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 color = kGreen,
                        const std::string& icon = "");

// Greys a purchase button the match wallet cannot pay for (AffordLook).
void addAffordLook(sky::GameObject& button, sky::Text* price, glm::vec4 colour);

// A balance in the top right corner: its currency's icon, then the number (its text, returned).
sky::Text* wallet(sky::World& w, sky::GameObject& parent, const std::string& textName, const std::string& icon,
                  float width = 340);
// A price or an amount: the currency's icon left of the number.
sky::Text* amount(sky::World& w, sky::GameObject& parent, const std::string& value, const std::string& icon,
                  glm::vec2 size, float fontSize);

}  // namespace kit

#include <gtest/gtest.h>

#include "content/back_button.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace {

class Screens : public sky::Behaviour {
 public:
  std::vector<std::string> calls;
  void HideSettings() { calls.push_back("HideSettings"); }
  void ToMenu() { calls.push_back("ToMenu"); }
  const sky::OpTable* operations() const override {
    static const sky::OpTable ops{sky::op<&Screens::HideSettings>("HideSettings"), sky::op<&Screens::ToMenu>("ToMenu")};
    return &ops;
  }
};

sky::GameObject& control(sky::World& w, sky::Transform& parent, const char* name, sky::GameObject& target,
                         const char* op) {
  auto& go = w.createObject(name, &parent);
  go.addComponent<sky::UIRect>();
  go.addComponent<sky::Button>()->bind(target, op);
  return go;
}

}  // namespace

TEST(BackButtonTest, PressesTheTopmostScreensWayBack) {
  sky::World w;
  auto* screens = w.createObject("screens").addComponent<Screens>();
  auto& canvas = w.createObject("Canvas");
  canvas.addComponent<sky::Canvas>();
  auto& menu = w.createObject("MainMenuUI", &canvas.transform());
  menu.addComponent<sky::UIRect>();
  auto& won = w.createObject("GameWonUI", &canvas.transform());
  won.addComponent<sky::UIRect>();
  control(w, won.transform(), "MenuBtn", screens->gameObject(), "ToMenu");
  auto& popup = w.createObject("SettingsPopup", &canvas.transform());
  popup.addComponent<sky::UIRect>();
  auto& panel = w.createObject("Panel", &popup.transform());
  panel.addComponent<sky::UIRect>();
  control(w, panel.transform(), "CloseBtn", screens->gameObject(), "HideSettings");
  w.flushNew();

  EXPECT_TRUE(pressBack(w));
  EXPECT_EQ(screens->calls, std::vector<std::string>{"HideSettings"}) << "the popup on top closes first";
  popup.setActive(false);
  EXPECT_TRUE(pressBack(w));
  EXPECT_EQ(screens->calls.back(), "ToMenu");
  won.setActive(false);
  EXPECT_FALSE(pressBack(w)) << "the menu has no way back";
  EXPECT_EQ(screens->calls.size(), 2u);
}

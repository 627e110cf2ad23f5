/*
 * Checks that a notice from the preference store reaches the player as a toast, and only once. The
 * failing store goes into the engine before build() creates the plug-in objects, and stepped
 * frames then bring its text to the toast.
 */
#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace {

// A store that cannot save, as the SQLite store is on a full disk or when another program holds it.
class UnsavableStore final : public sky::PrefStore {
 public:
  bool hasKey(std::string_view, sky::PrefKind) const override { return false; }
  int getInt(std::string_view, int d) const override { return d; }
  std::string getString(std::string_view, std::string_view d) const override { return std::string(d); }
  void setInt(std::string_view, int) override {}
  void setString(std::string_view, std::string_view) override {}
  void beginBatch() override {}
  void commitBatch() override {}
  std::vector<std::string> keys() const override { return {}; }
  // Hands the text over and leaves an empty one behind, so a further call has nothing to tell
  // until notice is set again.
  std::string takeNotice() override { return std::exchange(notice, std::string()); }
  std::string notice = "Progress cannot be saved: the disk is full";
};

class SaveNotice : public PluginFixture {};

TEST_F(SaveNotice, ThePlayerReadsOnceThatProgressCannotBeSaved) {
  auto store = std::make_unique<UnsavableStore>();
  // Ownership moves to the engine below; this pointer lets the test plant a second notice later.
  UnsavableStore* raw = store.get();
  engine.setPrefs(std::move(store));
  build(false);
  engine.steps(2);
  EXPECT_EQ(toastText->text, "Progress cannot be saved: the disk is full");
  EXPECT_TRUE(toast->showing());
  // Cleared so that a repeated toast would show up as new text.
  toastText->text.clear();
  engine.steps(10);
  EXPECT_EQ(toastText->text, "") << "told once";
  raw->notice = "Progress cannot be saved right now";  // a later problem is told too
  engine.steps(1);
  EXPECT_EQ(toastText->text, "Progress cannot be saved right now");
}

}  // namespace

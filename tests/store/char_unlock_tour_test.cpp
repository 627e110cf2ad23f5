/*
 * Drives the unlock panel through repeated showings against the preference store, checking
 * progress, buttons, portrait and claims. A showing adds a quarter to the stored percentage while
 * the bar and text count up to it. At 100 the claim button replaces the next button, and a claim
 * unlocks a character or pays cash, resets the percentage and moves the tour position on. The
 * percentage, position, roster and wallet live in the store, so tests set them before showing the
 * panel.
 */
#include "store/char_unlock_tour.h"

#include "../progress/screen_fixture.h"
#include "store/roster.h"

namespace {

struct UnlockPanel : screen_test::Scene {
  sky::GameObject* panel = nullptr;
  CharUnlockTour* tour = nullptr;

  UnlockPanel() {
    panel = &object("CharUnlockUI");
    // Inactive while its parts are attached, so the first showing meets a fully wired tour.
    panel->setActive(false);
    tour = panel->addComponent<CharUnlockTour>();
    tour->barFill = object("Fill", panel).addComponent<sky::Image>();
    tour->barPercent = object("Percent", panel).addComponent<sky::Text>();
    tour->ClaimBtn = &object("ClaimBtn", panel);
    tour->NextBtn = &object("NextBtn", panel);
    tour->CharUnlockAnim = object("Celebration", panel).addComponent<sky::Animator>();
    tour->Portrait = object("Portrait", panel).addComponent<sky::Image>();
  }
  // One showing of the panel, played to the end of its tweens.
  void showOnce() {
    // Switching the panel off first makes the next show a fresh activation; a panel left active
    // would not count as another showing.
    panel->setActive(false);
    show(*panel);
    // Just past the two-second count, so the final text and buttons are in place.
    seconds(2.1f);
  }
  bool claim() const { return tour->ClaimBtn->activeSelf(); }
  bool next() const { return tour->NextBtn->activeSelf(); }
};

TEST(UnlockPanel, ShowingsFillTheProgressInQuarters) {
  UnlockPanel u;
  u.show(*u.panel);
  EXPECT_FALSE(u.claim());
  EXPECT_FALSE(u.next());
  u.seconds(1.0f);
  // Halfway through the count the bar holds half of the quarter: 0.25 / 2 = 0.125.
  EXPECT_NEAR(u.tour->barFill->fillAmount, 0.125f, 0.01f);
  EXPECT_NE(u.tour->barPercent->text, "25 %");  // still counting
  u.seconds(1.1f);
  EXPECT_FLOAT_EQ(u.tour->barFill->fillAmount, 0.25f);
  EXPECT_EQ(u.tour->barPercent->text, "25 %");
  EXPECT_TRUE(u.next());
  EXPECT_FALSE(u.claim());

  struct Step {
    int percent;
    bool claim;
  };
  // The first showing above already stored 25, so these continue from there. The repeated 100
  // shows that an unclaimed reward stays on offer and the progress neither wraps nor grows.
  for (const Step& s : {Step{50, false}, Step{75, false}, Step{100, true}, Step{100, true}}) {
    u.showOnce();
    SCOPED_TRACE(s.percent);
    EXPECT_EQ(u.prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE), s.percent);
    EXPECT_EQ(u.tour->barPercent->text, sky::str(s.percent, " %"));
    EXPECT_EQ(u.claim(), s.claim);
    EXPECT_EQ(u.next(), !s.claim);
  }
}

TEST(UnlockPanel, ADamagedProgressIsClampedBeforeTheQuarterIsAdded) {
  struct Case {
    int stored, after;
  };
  // -40 is raised to 0 and then gains 25; 250 is cut to 100 and stays there. Both log one error,
  // while a stored 100 is valid and logs none.
  for (const Case c : {Case{-40, 25}, Case{250, 100}, Case{100, 100}}) {
    SCOPED_TRACE(c.stored);
    UnlockPanel u;
    u.prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, c.stored);
    sky::log::Capture log;
    u.showOnce();
    EXPECT_EQ(u.prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE), c.after);
    EXPECT_EQ(log.errorCount(), c.stored == 100 ? 0 : 1);
    EXPECT_EQ(u.claim(), c.after == 100);
  }
}

TEST(UnlockPanel, ClaimUnlocksTheNextTournamentCharacter) {
  UnlockPanel u;
  // One quarter short, so a single showing reaches 100 and offers the claim.
  u.prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, 75);
  u.showOnce();
  ASSERT_TRUE(u.claim());
  EXPECT_EQ(u.tour->Portrait->sprite, "portrait_21");  // the character on offer
  u.tour->ClaimBtnClick();
  EXPECT_FALSE(u.claim());
  EXPECT_TRUE(u.next());
  EXPECT_TRUE(u.tour->CharUnlockAnim->enabled());
  EXPECT_TRUE(roster::isUnlocked(roster::readUnlocked(u.prefs), 21));
  EXPECT_EQ(u.prefs.getInt(GameEnums::CHARACTERS_PERCENTAGE), 0);
  EXPECT_EQ(u.prefs.getInt(GameEnums::CURRENT_TOUR_CHAR), 2);
  // The first claim reset the percentage to 0, so a repeated press must leave the position at 2
  // and skip no character.
  u.tour->ClaimBtnClick();  // nothing left to claim
  EXPECT_EQ(u.prefs.getInt(GameEnums::CURRENT_TOUR_CHAR), 2);
  u.showOnce();
  EXPECT_EQ(u.tour->Portrait->sprite, "portrait_22");
}

TEST(UnlockPanel, ClaimsPastTheNinthPayCash) {
  // Positions 1..9 name characters 21..29; past them a claim pays cash, even with characters that
  // cost cash still locked (they stay worth buying).
  std::vector<int32_t> list(roster::kCharacters, 0);
  list[0] = 1;
  EXPECT_EQ(CharUnlockTour::claimTarget(1, list), 21);
  EXPECT_EQ(CharUnlockTour::claimTarget(9, list), 29);
  EXPECT_EQ(CharUnlockTour::claimTarget(10, list), -1);
  // The largest int: adding the offset of 20 to it before checking the range would overflow.
  EXPECT_EQ(CharUnlockTour::claimTarget(2147483647, list), -1);
  list.assign(roster::kCharacters, 1);
  EXPECT_EQ(CharUnlockTour::claimTarget(12, list), -1);

  UnlockPanel u;
  list.assign(roster::kCharacters, 0);
  list[0] = 1;  // a fresh roster: every cash character is still locked
  roster::writeUnlocked(u.prefs, list);
  u.prefs.setInt(GameEnums::CURRENT_TOUR_CHAR, 12);
  // A full percentage stays full, so one showing is enough to offer the claim.
  u.prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, 100);
  u.prefs.setInt(GameEnums::GAMECASH, 0);
  u.showOnce();
  EXPECT_EQ(u.tour->Portrait->sprite, "coin");  // the claim pays
  u.tour->ClaimBtnClick();
  EXPECT_EQ(u.prefs.getInt(GameEnums::GAMECASH), CharUnlockTour::kClaimCash);
  // A claim paid in cash still advances the position, from 12 to 13.
  EXPECT_EQ(u.prefs.getInt(GameEnums::CURRENT_TOUR_CHAR), 13);
  EXPECT_EQ(roster::readUnlocked(u.prefs), list) << "no character was given away";
}

TEST(UnlockPanel, AClaimAlwaysUnlocksACharacterThePlayerLacks) {
  // Characters 28 (video) and 29 (cash) can be owned before their claim comes.
  std::vector<int32_t> list(roster::kCharacters, 0);
  list[0] = list[28] = list[29] = 1;
  struct Case {
    int position, target;
  };
  // Position 7 gives 27, still locked. Positions 8 and 9 name 28 and 29, both owned, so the claim
  // falls back to character 1, the first one locked.
  for (const Case c : {Case{7, 27}, Case{8, 1}, Case{9, 1}}) EXPECT_EQ(CharUnlockTour::claimTarget(c.position, list), c.target) << c.position;
  std::vector<int32_t> allButOne(roster::kCharacters, 1);
  allButOne[5] = 0;
  EXPECT_EQ(CharUnlockTour::claimTarget(8, allButOne), 5);
  allButOne[5] = 1;
  EXPECT_EQ(CharUnlockTour::claimTarget(8, allButOne), -1) << "a full roster: the claim pays";
  allButOne[2] = 0;  // only a character sold for cash is left
  EXPECT_EQ(CharUnlockTour::claimTarget(8, allButOne), -1) << "a cash character is not given away";

  UnlockPanel u;
  roster::writeUnlocked(u.prefs, list);
  // Position 8 names the owned character 28, so portrait and claim must both use the fallback,
  // character 1.
  u.prefs.setInt(GameEnums::CURRENT_TOUR_CHAR, 8);
  u.prefs.setInt(GameEnums::CHARACTERS_PERCENTAGE, 100);
  u.showOnce();
  EXPECT_EQ(u.tour->Portrait->sprite, "portrait_1") << "the portrait offers a character not owned";
  u.tour->ClaimBtnClick();
  EXPECT_TRUE(roster::isUnlocked(roster::readUnlocked(u.prefs), 1));
}

}  // namespace

#include "store/character_selection_page.h"

#include "../progress/screen_fixture.h"
#include "base/prefs_int_array.h"
#include "store/roster.h"
#include "tests/progress/toast_fixture.h"

namespace {

struct Roster : screen_test::Scene {
  sky::GameObject* screen = nullptr;
  CharacterSelectionPage* page = nullptr;
  sky::MeshRenderer* preview = nullptr;
  std::vector<sky::GameObject*> locks;

  Roster() {
    screen = &object("CharacterSelection");
    screen->setActive(false);
    page = screen->addComponent<CharacterSelectionPage>();
    auto& list = object("AllCharactersList", screen);
    for (int k = 0; k < roster::kCharacters; ++k) {
      auto& entry = object(sky::str("Character_", k), &list);
      object("Portrait", &entry);
      locks.push_back(&object("Lock", &entry));
    }
    page->AllCharactersList = &list;
    page->SelectBtn = &object("SelectBtn", screen);
    page->BuyBtn = &object("BuyBtn", screen);
    page->WatchVideoBtn = &object("WatchVideoBtn", screen);
    page->CompleteTournament = &object("CompleteTournament", screen);
    for (auto* c : {&page->SelectBtn, &page->BuyBtn, &page->WatchVideoBtn, &page->CompleteTournament})
      (*c)->setActive(false);  // as the scene authors them
    page->PriceText = object("PriceText", screen).addComponent<sky::Text>();
    page->SelectedText = object("SelectedText", screen).addComponent<sky::Text>();
    preview = object("Preview", screen).addComponent<sky::MeshRenderer>();
    page->MaterialRenderer = preview;
    for (int k = 0; k < roster::kCharacters; ++k) {
      sky::Material m;
      m.texture = sky::str("jersey_team_", k);
      page->JerseyArray.push_back(m);
    }
  }
  ~Roster() { CharacterSelectionPage::ClickedCharacter = 0; }

  // Which detail controls are shown, as "select buy video tournament" flags, e.g. "0100".
  std::string controls() const {
    std::string out;
    for (auto* c : {&page->SelectBtn, &page->BuyBtn, &page->WatchVideoBtn, &page->CompleteTournament})
      out += (*c)->activeSelf() ? '1' : '0';
    return out;
  }
  void unlock(int k) {
    auto list = roster::readUnlocked(prefs);
    list[static_cast<size_t>(k)] = 1;
    roster::writeUnlocked(prefs, list);
  }
};

TEST(Roster, FirstOpeningShowsTheStoredCharacterAndTheLocks) {
  Roster r;
  r.show(*r.screen);
  EXPECT_EQ(r.preview->material.texture, "jersey_team_1");
  EXPECT_EQ(CharacterSelectionPage::ClickedCharacter, 1);
  EXPECT_EQ(r.page->SelectedText->text, "Select");
  EXPECT_FALSE(r.locks[0]->activeSelf());
  for (int k = 1; k < roster::kCharacters; ++k) EXPECT_TRUE(r.locks[static_cast<size_t>(k)]->activeSelf()) << k;
}

TEST(Roster, ControlsFollowTheUnlockTypeAndState) {
  struct Case {
    int character;
    bool unlocked;
    const char* controls;
    const char* price;
  };
  const Case cases[] = {
      {0, true, "1000", "0"},    {2, false, "0100", "250"}, {2, true, "1000", "250"}, {4, false, "0010", "0"},
      {4, true, "1000", "0"},    {21, false, "0001", "0"},  {21, true, "1000", "0"},  {29, false, "0100", "420"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sky::str("character ", c.character, c.unlocked ? " unlocked" : " locked"));
    Roster r;
    if (c.unlocked) r.unlock(c.character);
    r.show(*r.screen);
    r.page->CharacterBtn(c.character);
    EXPECT_EQ(r.controls(), c.controls);
    EXPECT_EQ(r.page->PriceText->text, c.price);
    EXPECT_EQ(r.preview->material.texture, sky::str("jersey_team_", c.character));
  }
}

TEST(Roster, BuyingNeedsTheWholePriceAndChargesOnce) {
  struct Case {
    int cash;
    bool bought;
    int cashAfter;
  };
  const Case cases[] = {{250, true, 0}, {249, false, 249}, {1000, true, 750}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    Roster r;
    r.prefs.setInt(GameEnums::GAMECASH, c.cash);
    r.show(*r.screen);
    r.page->CharacterBtn(2);
    r.page->BuyWithCash();
    EXPECT_EQ(r.prefs.getInt(GameEnums::GAMECASH), c.cashAfter);
    EXPECT_EQ(roster::isUnlocked(roster::readUnlocked(r.prefs), 2), c.bought);
    EXPECT_EQ(r.locks[2]->activeSelf(), !c.bought);
    EXPECT_EQ(r.controls(), c.bought ? "1000" : "0100");
    r.page->BuyWithCash();  // a second tap on an owned character charges nothing
    EXPECT_EQ(r.prefs.getInt(GameEnums::GAMECASH), c.bought ? c.cashAfter : c.cash);
  }
}

TEST(Roster, VideoUnlockAndSelection) {
  Roster r;
  r.show(*r.screen);
  r.page->CharacterBtn(4);
  r.page->SelectCharacter();  // locked: not selectable
  EXPECT_EQ(r.prefs.getInt(GameEnums::SELECTEDCHARACTER), 1);
  r.page->BuyWithVideo();
  r.page->WatchVideoSuccessEvent_Character();
  EXPECT_FALSE(r.locks[4]->activeSelf());
  EXPECT_EQ(r.controls(), "1000");
  r.page->SelectCharacter();
  EXPECT_EQ(r.prefs.getInt(GameEnums::SELECTEDCHARACTER), 4);
  EXPECT_EQ(r.page->SelectedText->text, "Selected");
}

// The reward arrives after the video: by then another entry may be tapped, or the character owned.
TEST(Roster, AVideoRewardUnlocksTheCharacterItWasAskedFor) {
  struct Case {
    const char* name;
    bool ask;
    int tappedMeanwhile;
    bool ownedMeanwhile;
    bool unlocked4;
  };
  const Case cases[] = {
      {"asked, another entry tapped", true, 2, false, true},
      {"asked, then owned another way", true, 4, true, true},
      {"never asked", false, 4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Roster r;
    toast_test::Toasts toasts(r.engine);
    r.show(*r.screen);
    r.page->CharacterBtn(4);  // a video character
    if (c.ask) r.page->BuyWithVideo();
    r.page->CharacterBtn(c.tappedMeanwhile);
    if (c.ownedMeanwhile) r.unlock(4);
    toasts.clear();  // offline here: the video request said so
    r.page->WatchVideoSuccessEvent_Character();
    const auto list = roster::readUnlocked(r.prefs);
    EXPECT_EQ(roster::isUnlocked(list, 4), c.unlocked4);
    EXPECT_FALSE(roster::isUnlocked(list, 2)) << "the tapped cash character is not given away";
    EXPECT_EQ(toasts.shown(), c.ask && !c.ownedMeanwhile ? "Character Unlocked" : "");
  }
}

TEST(Roster, PurchasesSayWhatHappenedInAToast) {
  struct Case {
    int cash;
    const char* toast;
  };
  for (const Case c : {Case{250, "Character Unlocked"}, Case{249, "Not Enough Cash"}}) {
    Roster r;
    toast_test::Toasts toasts(r.engine);
    r.prefs.setInt(GameEnums::GAMECASH, c.cash);
    r.show(*r.screen);
    r.page->CharacterBtn(2);
    r.page->BuyWithCash();
    EXPECT_EQ(toasts.shown(), c.toast) << c.cash;
  }
}

// Each opening shows the controls of the character it previews (the stored one) as it stands now,
// never a control left from the last visit: a buy control beside a video character, or a video
// control beside a character owned since.
TEST(Roster, EachOpeningShowsThePreviewedCharactersControlsAsTheyStandNow) {
  Roster r;
  r.show(*r.screen);
  EXPECT_EQ(r.controls(), "0010");  // the stored character 1, locked, unlocks by video
  r.page->CharacterBtn(3);          // a cash character: the buy control
  r.screen->setActive(false);
  r.prefs.setInt(GameEnums::GAMECASH, 5000);
  r.show(*r.screen);
  EXPECT_EQ(CharacterSelectionPage::ClickedCharacter, 1);
  EXPECT_EQ(r.controls(), "0010");
  // The cash handler still checks what it acts on: character 1 is not sold for cash.
  r.page->BuyWithCash();
  EXPECT_FALSE(roster::isUnlocked(roster::readUnlocked(r.prefs), 1));
  EXPECT_EQ(r.prefs.getInt(GameEnums::GAMECASH), 5000);

  // Character 4's video control, then 4 owned (won meanwhile) and chosen: the next opening selects.
  r.page->CharacterBtn(4);
  EXPECT_EQ(r.controls(), "0010");
  r.screen->setActive(false);
  r.unlock(4);
  r.prefs.setInt(GameEnums::SELECTEDCHARACTER, 4);
  r.show(*r.screen);
  EXPECT_EQ(r.controls(), "1000");
  EXPECT_EQ(r.page->PriceText->text, "0");
  // The select control reads Select on opening and on every entry; only choosing says Selected.
  EXPECT_EQ(r.page->SelectedText->text, "Select");
  r.page->CharacterBtn(4);
  EXPECT_EQ(r.page->SelectedText->text, "Select");
  r.page->SelectCharacter();
  EXPECT_EQ(r.page->SelectedText->text, "Selected");
  // A character that leaves the last visit's video control behind when the stored one is owned.
  r.page->CharacterBtn(5);
  r.screen->setActive(false);
  r.prefs.setInt(GameEnums::SELECTEDCHARACTER, 0);
  r.show(*r.screen);
  EXPECT_EQ(r.controls(), "1000");
  r.page->BuyWithVideo();  // a press on a control no longer shown asks for no video
  EXPECT_EQ(r.controls(), "1000");
}

TEST(Roster, DamagedStoredValuesFallBackSafely) {
  struct Case {
    const char* name;
    void (*damage)(sky::PrefStore&);
    int preview;
  };
  const Case cases[] = {
      {"selection -1", [](sky::PrefStore& p) { p.setInt(GameEnums::SELECTEDCHARACTER, -1); }, 0},
      {"selection 30", [](sky::PrefStore& p) { p.setInt(GameEnums::SELECTEDCHARACTER, 30); }, 0},
      {"list not Base64", [](sky::PrefStore& p) { p.setString(GameEnums::CHARACTERSUNLOCKED, "%%%"); }, 1},
      {"list an integer", [](sky::PrefStore& p) { p.setInt(GameEnums::CHARACTERSUNLOCKED, 7); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Roster r;
    sky::log::Capture log;
    c.damage(r.prefs);
    r.show(*r.screen);
    EXPECT_GE(log.errorCount(), 1);
    EXPECT_EQ(r.preview->material.texture, sky::str("jersey_team_", c.preview));
    EXPECT_FALSE(r.locks[0]->activeSelf());  // the first-run list: character 0 only
    EXPECT_TRUE(r.locks[1]->activeSelf());
    r.page->CharacterBtn(99);  // an entry outside the roster shows character 0
    EXPECT_EQ(CharacterSelectionPage::ClickedCharacter, 0);
  }
}

TEST(Roster, AnAbsentListReadsAsTheFirstRunList) {
  sky::Engine fresh;  // a store that never saw the first-run setup
  sky::log::Capture log;
  const auto list = roster::readUnlocked(fresh.prefs());
  ASSERT_EQ(list.size(), static_cast<size_t>(roster::kCharacters));
  EXPECT_EQ(list[0], 1);
  for (int k = 1; k < roster::kCharacters; ++k) EXPECT_EQ(list[static_cast<size_t>(k)], 0) << k;
  EXPECT_TRUE(log.contains("CHARACTERSUNLOCKED is missing"));
  // A missing selection reads 0 here as in the team-mates' jerseys: both show character 0.
  EXPECT_EQ(roster::selected(fresh.prefs()), 0);
}

}  // namespace

#include "autoplay/screen_walk.h"

#include <algorithm>
#include <set>

#include "adnet/adnet.h"
#include "autoplay/autoplay_bot.h"
#include "content/navigation.h"
#include "content/pause_menu.h"
#include "content/screens/screens.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "match/game_manager.h"
#include "base/game_enums.h"
#include "progress/game_won_script.h"
#include "progress/main_menu.h"
#include "progress/penality_won_script.h"
#include "store/char_unlock_tour.h"

const std::vector<std::string>& walkStops() {
  static const std::vector<std::string> stops{
      "menu",        "settings",     "roster",       "roster_character", "clothes_shop",       "clothes_bought",
      "disc_shop",   "disc_bought",  "tournament_details", "not_enough_cash", "advert", "toast",    "play",
      "pause_panel", "pass_lost",
      "point_won",   "point_lost",   "match_won",    "match_lost",       "chest_boxes",        "chest_boxes_opened",
      "prize_cards", "prize_cards_opened", "unlock_panel", "new_league", "champions",          "penalty_won",
      "penalty_chest_opened", "penalty_lost"};
  return stops;
}

namespace {

constexpr float kSettle = 0.8f;  // seconds a screen is given to come in before its stop

class Walk {
 public:
  Walk(sky::Engine& e, const std::function<void(const std::string&)>& visit, const WalkOptions& o)
      : engine_(e), visit_(visit), options_(o), bot_(e, BotSkill::Careful, o.seed) {}

  std::vector<std::string> run() {
    if (waitFor([&] { return MainMenu::instance && shown("MainMenuUI"); }, 120.0f)) menu();
    playUntilEveryStop();
    std::vector<std::string> missing;
    for (const std::string& s : walkStops())
      if (!seen_.count(s)) missing.push_back(s);
    return missing;
  }

 private:
  sky::Engine& engine_;
  const std::function<void(const std::string&)>& visit_;
  WalkOptions options_;
  AutoplayBot bot_;
  std::set<std::string> seen_;

  float now() const { return engine_.time().time; }
  bool outOfTime() const { return engine_.time().unscaledTime > options_.maxGameSeconds; }
  void step() {
    if (options_.step) options_.step();
    else engine_.step();
  }
  void settle(float seconds) {
    const uint64_t frames = static_cast<uint64_t>(seconds / sky::Time::kFixedStep);
    const uint64_t until = engine_.time().frameCount + frames;
    while (engine_.time().frameCount < until) step();
  }
  bool waitFor(const std::function<bool()>& ready, float seconds) {
    const uint64_t until = engine_.time().frameCount + static_cast<uint64_t>(seconds / sky::Time::kFixedStep);
    while (!ready()) {
      if (engine_.time().frameCount >= until || outOfTime()) return false;
      step();
    }
    return true;
  }
  sky::GameObject* find(const std::string& path) const { return findControl(engine_, path); }
  bool shown(const std::string& path) const {
    const sky::GameObject* go = find(path);
    return go && go->activeInHierarchy();
  }
  sky::GameObject* toast() const {
    sky::GameObject* root = engine_.find("ToastPopUp", true);
    sky::Transform* panel = root ? root->transform().find("Panel") : nullptr;
    return panel && panel->gameObject().activeInHierarchy() ? &panel->gameObject() : nullptr;
  }
  // A stop is pictured without an advert over it (the adverts answer on the wall clock, so one can
  // come between frames): one shown is watched to its end and closed, and the stop pictured on the
  // frame after. The advert's own stop is the exception.
  void stop(const std::string& name, bool overAdvert = false) {
    if (seen_.count(name)) return;
    for (int i = 0; i < 10 && !overAdvert && options_.adverts && options_.adverts->shown(); ++i) {
      options_.adverts->finishShown(true);
      step();
    }
    seen_.insert(name);
    visit_(name);
  }
  void press(const std::string& path) {
    if (!bot_.pressControl(path)) sky::log::error(sky::str("screen walk: \"", path, "\" is not shown"));
    step();
  }
  // Opens a panel from the menu, stops at it, and closes it again.
  void panel(const char* open, const char* screen, const char* name, const char* close) {
    press(open);
    if (!waitFor([&] { return shown(screen); }, 5.0f)) return;
    settle(kSettle);
    stop(name);
    if (close) {
      press(close);
      settle(0.4f);
    }
  }

  void menu() {
    settle(1.5f);
    stop("menu");
    panel("MainMenuUI/SettingsBtn", "SettingsPopup", "settings", "SettingsPopup/Panel/CloseBtn");
    panel("MainMenuUI/CharactersBtn", "CharacterSelection", "roster", nullptr);
    press("CharacterSelection/AllCharactersList/Character_1");
    settle(kSettle);
    stop("roster_character");
    press("CharacterSelection/CloseBtn");
    settle(0.4f);
    panel("MainMenuUI/ClothesBtn", kClothesShopScreen, "clothes_shop", nullptr);
    press("ClothesShop/Tab_Shirt/Item_1");  // bought, not yet worn
    settle(kSettle);
    stop("clothes_bought");
    press("ClothesShop/Tab_Shirt/Item_1");  // worn
    press("ClothesShop/CloseBtn");
    panel("MainMenuUI/DiscShopBtn", kDiscShopScreen, "disc_shop", nullptr);
    press("DiscShop/Skins/Skin_1");
    settle(kSettle);
    stop("disc_bought");
    press("DiscShop/Skins/Skin_1");
    press("DiscShop/CloseBtn");
    panel("MainMenuUI/LeagueBtn", kTournamentScreen, "tournament_details", "TournamentDetailsUI/LeaguePanel/CloseBtn");
    // A fresh install has no cash: the shot power it cannot buy says so.
    press("MainMenuUI/ShotPowerBtn");
    if (waitFor([&] { return toast() != nullptr; }, 5.0f)) {
      settle(0.3f);
      stop("not_enough_cash");
    }
    waitFor([&] { return toast() == nullptr; }, 5.0f);
    // Free cash: a rewarded advert when one can be shown, then the toast of the reward (or of the
    // missing network).
    press("MainMenuUI/FreeCashBtn");
    if (options_.adverts && waitFor([&] { return options_.adverts->shown().has_value() || toast(); }, 15.0f) &&
        options_.adverts->shown()) {
      settle(1.0f);
      stop("advert", true);
      options_.adverts->finishShown(true);
    }
    if (waitFor([&] { return toast() != nullptr; }, 5.0f)) {
      settle(0.3f);
      stop("toast");
    }
    waitFor([&] { return toast() == nullptr; }, 5.0f);
  }

  // The play's pause control opens the pause panel; its RESUME goes on with the play.
  void pausePanel() {
    press("GameUI/PauseBtn");
    if (!waitFor([&] { return shown(kPauseScreen); }, 2.0f)) return;
    settle(0.3f);
    stop("pause_panel");
    press("PausePanel/Panel/ResumeBtn");
  }

  // A stop that comes up during play: its screen shown for `settleSeconds`.
  struct PlayStop {
    const char* name;
    std::function<bool()> ready;
    float settleSeconds;
    float since = -1;
  };

  void playUntilEveryStop() {
    bot_.setPenaltyEvery(1);
    GameManager* gm = nullptr;
    auto decided = [&] { return GameManager::GameOver || !GameManager::Started; };
    auto announcement = [&](const char* text) {
      return [this, text] {
        const sky::GameObject* go = find("GameWonUI/NewTournamentUnlocked/Text");
        const auto* t = go ? go->getComponent<sky::Text>() : nullptr;
        return shown("GameWonUI/NewTournamentUnlocked") && t && t->text == text;
      };
    };
    auto opened = [&](const std::string& prefix, int count, const char* child) {
      return [this, prefix, count, child] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += shown(sky::str(prefix, i, child)) ? 1 : 0;
        return n;
      };
    };
    const auto chestsOpened = opened("ChestBoxesParent/ChestBoxes/Box_", 9, "/Opened");
    std::vector<PlayStop> stops{
        {"play", [&] { return shown("GameUI") && GameManager::Started && !decided() && !shown("WonUI") && !shown("LostUI"); }, 1.5f},
        {"pass_lost", [&] { return shown("GameUI/LossCallout"); }, 0.4f},
        {"point_won", [&] { return shown("WonUI"); }, 1.2f},
        {"point_lost", [&] { return shown("LostUI"); }, 1.2f},
        {"match_won", [&] { return shown("GameWonUI") && !shown("GameWonUI/NewTournamentUnlocked"); },
         GameWonScript::kBarDelay + GameWonScript::kBarDuration + 0.5f},
        {"match_lost", [&] { return shown("GameLostUI"); }, 1.5f},
        {"new_league", announcement(GameWonScript::kNewLeagueText), 1.0f},
        {"champions", announcement(GameWonScript::kChampionText), 1.0f},
        {"chest_boxes", [&] { return shown(kChestScreen) && chestsOpened() == 0; }, kSettle},
        {"chest_boxes_opened", [&] { return shown(kChestScreen) && chestsOpened() >= 3; }, 0.6f},
        {"prize_cards", [&] { return shown(kPrizeCardsScreen) && !shown("BestPrizeUI/Card_1/FaceUp"); }, kSettle},
        {"prize_cards_opened", [&] { return shown("BestPrizeUI/Card_1/FaceUp"); }, 1.0f},
        {"unlock_panel", [&] { return shown(kUnlockScreen); }, CharUnlockTour::kFillSeconds + 0.5f},
        {"penalty_won", [&] { return shown("PenalityWonUI") && shown("PenalityWonUI/TapBtn"); }, kSettle},
        // Once its coins and the way on have come.
        {"penalty_chest_opened", [&] { return shown("PenalityWonUI") && !shown("PenalityWonUI/TapBtn"); },
         PenalityWonScript::kNextDelay + 0.5f},
        {"penalty_lost", [&] { return shown("PenalityLostUI"); }, 1.0f},
    };
    bool ladderSet = false, topSet = false;
    while (!outOfTime() && !std::all_of(stops.begin(), stops.end(), [&](const PlayStop& s) { return seen_.count(s.name); })) {
      gm = GameManager::instance;
      // An advert between points is watched to its end and closed, as a player would; the frame
      // after it is the first without it, so no stop is pictured under it.
      if (options_.adverts && options_.adverts->shown()) {
        options_.adverts->finishShown(true);
        step();
        continue;
      }
      bool holding = false;
      for (PlayStop& s : stops) {
        if (seen_.count(s.name) || !s.ready()) {
          s.since = -1;
          continue;
        }
        if (s.since < 0) s.since = now();
        if (now() - s.since >= s.settleSeconds) {
          stop(s.name);
          if (std::string(s.name) == "play") pausePanel();
        } else {
          holding = true;  // the bot waits while the screen comes in
        }
        break;
      }
      // The ladder moves on faster than a player's: the next won match completes the league, and
      // once a new league has been shown, the one after completes the top league.
      if (seen_.count("match_won") && !ladderSet && shown("MainMenuUI") == false && !shown("GameWonUI")) {
        engine_.prefs().setInt(GameEnums::TOURNAMENT_GAMES, 3);
        ladderSet = true;
      }
      if (seen_.count("new_league") && !topSet && !shown("GameWonUI")) {
        engine_.prefs().setInt(GameEnums::CURRENT_TOURNAMENT, 7);
        engine_.prefs().setInt(GameEnums::TOURNAMENT_GAMES, 3);
        topSet = true;
      }
      if (seen_.count("penalty_won") && seen_.count("penalty_lost")) bot_.setPenaltyEvery(0);
      // The careful bot seldom misses a penalty: once one is won, it throws anywhere in penalty
      // games until one is lost, so the walk meets the lost screen whatever the timing of a run.
      const bool wantMiss = seen_.count("penalty_won") && !seen_.count("penalty_lost") && GameManager::PenalityShot;
      bot_.setSkill(wantMiss ? BotSkill::Random : BotSkill::Careful);
      if (!holding) bot_.act();
      step();
    }
    (void)gm;
  }
};

}  // namespace

std::vector<std::string> walkScreens(sky::Engine& engine, const std::function<void(const std::string&)>& visit,
                                     const WalkOptions& options) {
  return Walk(engine, visit, options).run();
}

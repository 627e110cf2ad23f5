// The autoplay bot: plays the game the way a finger does. It reads what is on the screen (which
// controls are shown, where the team-mates and opponents stand) and answers only through the input
// layer, through the same PointerRouter a player's fingers go through: a quick tap (down and up at
// one spot before the next frame) at the centre of a control, and press-drag-release on the field.
// It never sets game state. Like a player it takes every video offer it
// meets while a rewarded video is loaded (so only online), and rests while an advert is on screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/random/random.h"

namespace sky {
class Engine;
class GameObject;
class PointerRouter;
}  // namespace sky

enum class BotSkill {
  Random,   // drags anywhere
  Careful,  // picks the drag whose curve keeps farthest from the opponents and the walls
};

// When a control is one the bot wants: always, or only when a penalty game is due (the way to the
// menu and its penalty control), or only when none is (the way to the next match).
enum class BotWhen { Always, PenaltyDue, NoPenaltyDue };

// A control the bot presses when it is shown: after `wait` seconds on screen (a way out that waits
// for something better to appear has a long wait). The control is named by what the content's
// navigation table says it does: the screen (or panel) it sits directly under, and the target,
// operation and argument of one of its rows. The table gives its path.
struct BotControl {
  std::string screen;  // path below the screens' canvas of the screen or panel holding the control
  const char* target;
  const char* op;
  sky::OpArg arg{};
  float wait = 0;  // seconds the control must have been shown before the bot presses it
  BotWhen when = BotWhen::Always;
  // A video offer: pressed only while a rewarded video is loaded, and once a visit of its screen.
  bool video = false;
  // Pressed only when this says the press leads somewhere (null: always).
  bool (*worth)(sky::Engine&, const BotControl&) = nullptr;
};

// In priority order: the first shown control that has waited long enough is pressed.
const std::vector<BotControl>& botControls();

// The path of the control the navigation table names for c; empty, with *why, when no row or more
// than one control fits. Among several controls that have a fitting row, the one whose first row
// it is (its own action, not one it shares) is taken.
std::string controlPath(const BotControl& c, std::string* why = nullptr);

class AutoplayBot {
 public:
  // With a router of its own (a finger nobody else uses), or through the given one (a front end's,
  // shared with the player's fingers, or a test's), which must outlive the bot.
  AutoplayBot(sky::Engine& engine, BotSkill skill, uint64_t seed);
  AutoplayBot(sky::Engine& engine, sky::PointerRouter& router, BotSkill skill, uint64_t seed);
  ~AutoplayBot();

  // Looks at the current frame and feeds the input for the next one. Call it before each step.
  // While an advert covers the screen, and for a moment after it closes, the finger rests.
  void act();

  // A penalty game after every `k` matches (0: never; kPenaltiesOnly: nothing but penalty games).
  void setPenaltyEvery(int k) { penaltyEvery_ = k; }
  static constexpr int kPenaltiesOnly = -1;
  void setSkill(BotSkill skill) { skill_ = skill; }
  // The careful bot's aim error: its drag misses the chosen one by a uniform draw within +-px
  // pixels of the 1080-wide canvas (kDefaultAimError: a steady hand; 60 or 100: a less sure one).
  void setAimError(float px) { aimError_ = px; }
  float aimError() const { return aimError_; }
  static constexpr float kDefaultAimError = 12.0f;
  bool penaltyDue() const {
    return penaltyEvery_ == kPenaltiesOnly || (penaltyEvery_ > 0 && matchesSeen_ / penaltyEvery_ > penaltiesSeen_);
  }
  // Match results that have come on screen so far.
  int matchesSeen() const { return matchesSeen_; }

  // Controls pressed so far (video offers among them), and throws made.
  int presses() const { return presses_; }
  int videoPresses() const { return videoPresses_; }
  // One press at the centre of the control at this path below the canvas, if it is shown and
  // pressable (the screen walk and tests press controls by name).
  bool pressControl(const std::string& path);
  int throws() const { return throws_; }

  // The drag (pixels, signed) the careful bot chooses for the current segment, and its clearance
  // (the smallest distance from the curve to an opponent's catch reach or a wall); exposed for tests.
  struct Choice {
    float drag = 0;
    float clearance = 0;
  };
  Choice chooseCarefulDrag() const;

  static constexpr float kPressY = 760.0f;  // where the finger goes down on the field, clear of controls

 private:
  AutoplayBot(sky::Engine& engine, std::unique_ptr<sky::PointerRouter> own, BotSkill skill, uint64_t seed);
  enum class Phase { Idle, Thinking, Dragging, Released };
  bool readyToAim() const;
  void aim();
  // A tap at p when a control lies there (false, and no finger down, when none does).
  bool tap(glm::vec2 p);

  sky::Engine& engine_;
  std::unique_ptr<sky::PointerRouter> ownRouter_;
  sky::PointerRouter* router_;  // the router in use: its own or the one given
  BotSkill skill_;
  float aimError_ = kDefaultAimError;
  sky::Random random_;
  Phase phase_ = Phase::Idle;
  int wait_ = 0;        // frames before the next step of the gesture
  int dragFrames_ = 0;  // frames of the drag still to go
  float dragTarget_ = 0, dragNow_ = 0, pressX_ = 0;
  int releasedFrames_ = 0;
  int presses_ = 0, throws_ = 0, videoPresses_ = 0;
  int restFrames_ = 0;  // frames to rest after an advert has closed
  bool advertOnScreen() const;
  bool videoReady() const;
  // How long each control has been on screen (frames), by its index in botControls(), and the
  // control objects once found (looked up again, now and then, while missing).
  std::vector<int> shownFrames_;
  std::vector<sky::Ref<sky::GameObject>> controls_;
  std::vector<uint64_t> lookedUpAt_;
  std::vector<std::string> paths_;  // by index in botControls(); empty when the table names none
  std::vector<sky::Ref<sky::GameObject>> screens_;  // the screen each control stands on
  std::vector<bool> taken_;  // a video offer taken since its screen opened
  sky::GameObject* control(size_t i);
  // Counts the match and penalty results that come on screen.
  void watchResults();
  int penaltyEvery_ = 0;
  int matchesSeen_ = 0, penaltiesSeen_ = 0;
  bool matchShown_ = false, penaltyShown_ = false;
};

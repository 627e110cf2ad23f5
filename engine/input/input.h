// The primary pointer (a finger or the mouse) in pixels of the 1080 x 1920 reference screen,
// origin at the bottom left, y up. The front end, the tests and the autoplay bot feed events;
// the engine takes a snapshot at the start of each frame, so each press and each release is seen
// in exactly one frame even when both arrive between two frames.
#pragma once

#include <deque>

#include <glm/glm.hpp>

namespace sky {

class Input {
 public:
  static constexpr float kScreenWidth = 1080.0f;
  static constexpr float kScreenHeight = 1920.0f;

  // Feeding.
  void pointerDown(glm::vec2 pos) { queue_.push_back({Kind::Down, pos}); }
  void pointerMove(glm::vec2 pos) { queue_.push_back({Kind::Move, pos}); }
  void pointerUp(glm::vec2 pos) { queue_.push_back({Kind::Up, pos}); }
  // The press ends without a release (focus lost, the system took the touch): no frame sees a
  // release for it. A press still waiting in the queue is dropped with its moves.
  void pointerCancel();

  // The snapshot of this frame.
  bool pressed() const { return pressed_; }    // went down this frame
  bool held() const { return held_; }          // is down
  bool released() const { return released_; }  // went up this frame
  bool cancelled() const { return cancelled_; }  // was cancelled this frame (not released)
  glm::vec2 position() const { return position_; }

  // Called by the engine at the start of a frame: applies queued events up to the first change
  // of the button state; the rest waits for the next frame.
  void beginFrame();

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Event {
    Kind kind;
    glm::vec2 pos;
  };
  std::deque<Event> queue_;
  bool pressed_ = false, held_ = false, released_ = false, cancelled_ = false;
  glm::vec2 position_{0.0f};
};

}  // namespace sky

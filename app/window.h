// The game window: SDL2 + OpenGL front end over the headless engine. One fixed-step engine frame per
// display frame, letterboxed portrait picture, mouse and touch as the primary pointer, synthesised
// sound, advert overlays and toasts, the pause hook on minimise, screenshot and benchmark modes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace adnet {
class Network;
}

namespace sky {

class Engine;

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  bool autoplay = false;  // a demo: perFrame drives the game (the bot)
  // Called before every engine step (the bot feeds the pointer here).
  std::function<void(Engine&)> perFrame;
  // The phone's back button (Escape): backs out of the current popup or screen.
  std::function<void()> onBack;
  // A toast not shown yet, or empty.
  std::function<std::string()> pollToast;
  // The advertising stand-in whose shown adverts and banners are drawn (may be null).
  adnet::Network* adverts = nullptr;
  std::string screenshot;  // write a PNG after `frames` frames and exit
  int frames = -1;         // with a screenshot: frames before it (default 30); alone: frames before exit
  int benchFrames = 0;     // measure this many frames, print the times and exit
  // With benchFrames: whether this frame counts (the bench measures frames of play only); empty: all.
  std::function<bool()> measureFrame;
};

// Runs until the window closes (0), or the screenshot or benchmark is done. 2 when the window,
// the GL context or the font cannot be had (with a message on stderr).
int runWindow(Engine& engine, const WindowOptions& options);

// Frame-time figures of a benchmark run, in milliseconds.
struct FrameStats {
  double median = 0, p99 = 0, fps = 0;
};
FrameStats frameStats(std::vector<double> millis);

}  // namespace sky

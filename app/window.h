// The game window: the SDL2 + OpenGL desktop platform under the game host (app/game_host.h). Each
// display frame pumps SDL's events into the host, advances it, feeds the sound device and the
// rumble, presents and swaps; screenshot, benchmark and counted-frame runs are modes beside that
// loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/game_host.h"

namespace sky {

class Engine;
class GlWindow;

struct WindowOptions {
  int width = 540, height = 960;
  bool fullscreen = false;
  int samples = 4;  // multisample anti-aliasing (0: off)
  std::string assetsDir;  // where the game font is
  bool autoplay = false;  // a demo: perFrame drives the game (the bot)
  // Called before every engine step (the bot feeds the pointer here).
  std::function<void(Engine&)> perFrame;
  // The phone's back button (Escape): backs out of the current popup or screen, or asks for the
  // pause in play.
  std::function<BackOutcome()> onBack;
  // The game's pause panel: shows or hides it, and whether it shows.
  std::function<void(bool)> showPause;
  std::function<bool()> pauseShown;
  // Checked after every frame: true ends the run (0), as when the demo has played its matches.
  std::function<bool()> finished;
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

// Writes the picture last drawn into the window as a PNG; false with a log line on failure.
bool saveFrame(const GlWindow& window, const std::string& path);

// Frame-time figures of a benchmark run, in milliseconds.
struct FrameStats {
  double median = 0, p99 = 0, fps = 0;
};
FrameStats frameStats(std::vector<double> millis);

}  // namespace sky

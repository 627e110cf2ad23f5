// The game's tuning numbers: throw feel, aim curve, camera, field layout, crowd and the opponent
// team names. Every value has its default here; assets/tuning.json may override any of them. A
// missing or unreadable file, or a field of the wrong kind or out of its range, logs an error and
// keeps the default.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "match/camera_control.h"

struct ThrowTuning {
  float MaxX = 14.0f;              // control-point shift at full drag (world units)
  float BaseThrowDuration = 1.0f;  // an unbent pass, and every hammer shot (seconds)
  float MaxThrowDuration = 1.5f;   // a fully bent pass
  float CatchDuration = 0.2f;
  float maxDragDistance = 400.0f;  // screen pixels for the full bend
};

struct TrajectoryTuning {
  float SEGMENT_COUNT = 50.0f;
  float LineWidth = 0.42f;
  float ScrollSpeed = 2.5f;
};

struct CameraTuning {
  IdleSettings idle{0.6f, {0.0f, 3.4f, -7.5f}};
  AimSettings aim{-2.5f, 1.8f, 0.5f, 1.0f, 1.0f};
  FlyingSettings flying{{0.0f, 4.2f, -7.0f}};  // over the thrower, who then leaves the picture quickly
  GameOverSettings gameOver{1.2f, {0.0f, 6.0f, -8.0f}};  // high enough that the point screen leaves him in sight
  float fieldOfView = 60.0f;
};

struct FieldTuning {
  float mateSpacing = 40.0f;   // along z between team-mates; zones stand halfway (20 units)
  float wallX = 11.0f;         // the side walls stand at x = -wallX and +wallX
  float handHeight = 1.2f;     // where passes leave and arrive
  std::vector<float> playerPosX{-5.0f, -2.5f, 0.0f, 2.5f, 5.0f};  // scatter from level count 7 on
};

struct CrowdTuning {
  int perSide = 60;  // crowd members on each stand
  float JumpHeight = 0.45f;
  float Duration = 0.22f;
};

struct Tuning {
  ThrowTuning throwing;
  TrajectoryTuning trajectory;
  CameraTuning camera;
  FieldTuning field;
  CrowdTuning crowd;
  std::vector<std::string> opponentTeamNames = defaultTeamNames();

  static std::vector<std::string> defaultTeamNames();
};

// Reads the file; the defaults where it is missing or bad (with error lines).
Tuning loadTuning(const std::filesystem::path& file);
// Parses a document's text; the defaults where it is bad. `origin` names it in the log.
Tuning parseTuning(const std::string& text, const std::string& origin);

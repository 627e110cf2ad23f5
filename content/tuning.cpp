/*
 * Turns a JSON document into a Tuning. Loading reads the file's text and hands it to the parser,
 * which starts from a Tuning full of defaults and goes through it section by section, so whatever
 * the document leaves out stays as it was. Fields are read one at a time against their own limits;
 * two pairs are then checked together, because values that are fine alone can clash.
 */
#include "content/tuning.h"

#include "content/json_fields.h"
#include "engine/log/log.h"

// Runs for each Tuning constructed, as the initialiser of its opponentTeamNames, so a fresh list
// of 30 names is in place before a document is read.
std::vector<std::string> Tuning::defaultTeamNames() {
  return {"Red Comets",     "Blue Harriers",   "Storm Riders",    "Golden Eagles",  "Night Owls",
          "Iron Foxes",     "Coastal Gulls",   "River Otters",    "Thunder Bulls",  "Silver Wolves",
          "Desert Hawks",   "Polar Bears",     "Jungle Cats",     "Canyon Rams",    "Harbour Seals",
          "Mountain Lynx",  "Prairie Dogs",    "Sky Rockets",     "Lava Lizards",   "Frost Giants",
          "Emerald Vipers", "Crimson Kites",   "Copper Coyotes",  "Sunset Flyers",  "Ocean Sharks",
          "Shadow Ravens",  "Northern Lights", "Valley Stallions", "Granite Titans", "Galaxy Stars"};
}

namespace {

void readCameraPhase(const content_json::Reader& r, const nlohmann::json& cam, Tuning& t) {
  if (const auto* o = r.object(cam, "idle")) {
    r.number(*o, "Duration", t.camera.idle.Duration, 0.0f, 10.0f);
    r.vec3(*o, "Offset", t.camera.idle.Offset, 50.0f);
  }
  if (const auto* o = r.object(cam, "aim")) {
    r.number(*o, "DeZoomZ", t.camera.aim.DeZoomZ, -30.0f, 30.0f);
    r.number(*o, "DeZoomY", t.camera.aim.DeZoomY, -30.0f, 30.0f);
    r.number(*o, "Duration", t.camera.aim.Duration, 0.0f, 10.0f);
    r.number(*o, "PlayerWeight", t.camera.aim.PlayerWeight, 0.0f, 100.0f);
    r.number(*o, "CPWeight", t.camera.aim.CPWeight, 0.0f, 100.0f);
    // Both weights have a lower limit of 0, so this holds only when both are 0. A document that
    // sets just PlayerWeight to 0 passes, since CPWeight keeps its default of 1.
    if (t.camera.aim.PlayerWeight + t.camera.aim.CPWeight <= 0) {
      r.bad("camera.aim", "weights must not both be 0");
      t.camera.aim.PlayerWeight = t.camera.aim.CPWeight = 1.0f;
    }
  }
  if (const auto* o = r.object(cam, "flying")) r.vec3(*o, "Offset", t.camera.flying.Offset, 50.0f);
  if (const auto* o = r.object(cam, "gameOver")) {
    r.number(*o, "Duration", t.camera.gameOver.Duration, 0.0f, 10.0f);
    r.vec3(*o, "Offset", t.camera.gameOver.Offset, 50.0f);
  }
  // Read from the camera object itself, as it belongs to no single phase.
  r.number(cam, "fieldOfView", t.camera.fieldOfView, 20.0f, 120.0f);
}

}  // namespace

Tuning parseTuning(const std::string& text, const std::string& origin) {
  Tuning t;
  auto doc = content_json::parseDocument(text, origin);
  if (!doc) return t;
  const content_json::Reader r{origin};
  const nlohmann::json& d = *doc;
  if (const auto* o = r.object(d, "throw")) {
    r.number(*o, "MaxX", t.throwing.MaxX, 0.0f, 40.0f);
    r.number(*o, "BaseThrowDuration", t.throwing.BaseThrowDuration, 0.1f, 10.0f);
    r.number(*o, "MaxThrowDuration", t.throwing.MaxThrowDuration, 0.1f, 10.0f);
    r.number(*o, "CatchDuration", t.throwing.CatchDuration, 0.0f, 5.0f);
    r.number(*o, "maxDragDistance", t.throwing.maxDragDistance, 10.0f, 1080.0f);
    // Tested after both reads, since either value may come from the document or the defaults: a
    // document giving only a BaseThrowDuration of 2 meets the default maximum of 1.5, which is
    // raised to 2. Both share the limits 0.1 to 10, so the raised value stays in range.
    if (t.throwing.MaxThrowDuration < t.throwing.BaseThrowDuration) {
      r.bad("throw.MaxThrowDuration", "is shorter than BaseThrowDuration");
      t.throwing.MaxThrowDuration = t.throwing.BaseThrowDuration;
    }
  }
  if (const auto* o = r.object(d, "trajectory")) {
    r.number(*o, "SEGMENT_COUNT", t.trajectory.SEGMENT_COUNT, 1.0f, 200.0f);
    r.number(*o, "LineWidth", t.trajectory.LineWidth, 0.01f, 5.0f);
    r.number(*o, "ScrollSpeed", t.trajectory.ScrollSpeed, -50.0f, 50.0f);
  }
  if (const auto* o = r.object(d, "camera")) readCameraPhase(r, *o, t);
  if (const auto* o = r.object(d, "field")) {
    r.number(*o, "mateSpacing", t.field.mateSpacing, 21.0f, 100.0f);
    r.number(*o, "wallX", t.field.wallX, 3.0f, 50.0f);
    r.number(*o, "handHeight", t.field.handHeight, 0.5f, 3.0f);
    r.numbers(*o, "playerPosX", t.field.playerPosX, 1, 16, -20.0f, 20.0f);
  }
  if (const auto* o = r.object(d, "crowd")) {
    r.integer(*o, "perSide", t.crowd.perSide, 0, 400);
    r.number(*o, "JumpHeight", t.crowd.JumpHeight, 0.0f, 5.0f);
    r.number(*o, "Duration", t.crowd.Duration, 0.01f, 5.0f);
  }
  r.texts(d, "opponentTeamNames", t.opponentTeamNames, 30, 40);
  return t;
}

Tuning loadTuning(const std::filesystem::path& file) {
  auto text = content_json::readDocumentText(file);
  if (!text) return Tuning{};
  return parseTuning(*text, sky::log::path(file));
}

// The browser front end: the same engine step, scene and screens as the desktop window, driven
// by the page's animation frames. Touch (the first finger) and the mouse are the primary pointer;
// sound starts on the first touch or click (browsers allow audio only after one); the page's
// visibility drives the application-pause hook; the data folder lives in the browser's storage
// (IndexedDB), copied there after every commit.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio_output.h"
#include "app/game_boot.h"
#include "app/game_host.h"
#include "app/input_mapping.h"
#include "app/options.h"
#include "app/web/page_widgets.h"
#include "autoplay/autoplay_bot.h"
#include "autoplay/simulator.h"
#include "content/back_button.h"
#include "content/pause_menu.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/prefs/storage_hook.h"
#include "engine/prefs/prefs.h"
#include "match/game_manager.h"
#include "match/game_script.h"
#include "services/plugin_host.h"

namespace sky {
namespace {

constexpr const char* kCanvas = "#canvas";
// The most pixels the 3D scene draws with, about a 1x phone's: on a software rasteriser a dense
// screen's frame time falls with every pixel of the scene saved (BENCHMARKS.md).
constexpr float kScenePixelBudget = 350000.0f;

// The page's own parts (app/web/page.js): the address's parameters as command-line words, the
// copy of the data folder to IndexedDB, vibration, full screen.
EM_JS(char*, pageArguments, (), { return stringToNewUTF8(Module.skyPage.arguments()); });
EM_JS(void, pageSyncStorage, (), { Module.skyPage.syncStorage(); });
EM_JS(void, pageVibrate, (int ms), { Module.skyPage.vibrate(ms); });
EM_JS(void, pageToggleFullscreen, (), { Module.skyPage.toggleFullscreen(); });
EM_JS(void, pageFirstFrame, (double ms), { Module.skyPage.firstFrame(ms); });
EM_JS(double, pageCanvasLeft, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, pageCanvasTop, (), { return Module.canvas.getBoundingClientRect().top; });
// One side (0 left, 1 right, 2 bottom, 3 top) of the browser's safe area, env(safe-area-inset-*),
// in CSS pixels, read from a hidden probe padded by it.
EM_JS(double, pageSafeInset, (int side), {
  var probe = Module.skySafeProbe;
  if (!probe) {
    probe = Module.skySafeProbe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;padding:env(safe-area-inset-top) ' +
                          'env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var cs = getComputedStyle(probe);
  return parseFloat([cs.paddingLeft, cs.paddingRight, cs.paddingBottom, cs.paddingTop][side]) || 0;
});
EM_JS(double, pageSceneScale, (), { return Module.skyPage.sceneScale(); });
EM_JS(void, pageSetSoundOn, (int on), { Module.skyPage.setSoundOn(on); });
EM_JS(void, pageFailed, (const char* why), { Module.skyPage.failed(UTF8ToString(why)); });

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

struct WebApp {
  Game game;
  Options options;
  std::unique_ptr<AutoplayBot> bot;
  // Never acts: only answers the page's tests with the drag the careful bot would throw.
  std::unique_ptr<AutoplayBot> aimHint;
  std::unique_ptr<GameHost> host;
  AudioOutput audio;
  bool audioTried = false;
  long touchId = -1;
  bool touchDown = false, mouseDown = false, hidden = false, firstFrame = false;
  bool handedOver = false;  // another tab plays: this one stays stopped
  bool tabHidden = false, turned = false;  // the two reasons the page hides the game (see setHidden)
  bool soundOn = true;      // the game's sound setting, as the page last heard it
  double startedMs = 0, lastMs = 0;
  uint64_t vibrations = 0;
  // Frames of a running play, for the page's measurement: the time between animation frames and
  // this thread's own work in each.
  std::vector<float> playIntervals, playWork;

  Engine& engine() { return *game.engine; }

  glm::ivec2 cssSize() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return {static_cast<int>(w + 0.5), static_cast<int>(h + 0.5)};
  }
  glm::ivec2 drawableSize() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return {w, h};
  }
  std::optional<glm::vec2> toReference(double x, double y, bool clamp) const {
    return windowToReference({static_cast<float>(x), static_cast<float>(y)}, cssSize(), drawableSize(), clamp);
  }

  void send(HostEvent::Kind kind, glm::vec2 at = glm::vec2(0.0f)) { host->handle(HostEvent{kind, at}); }
  // The first press of the page may start the sound (browsers allow it only from a gesture).
  void press(glm::vec2 p) {
    if (!audioTried) {
      audioTried = true;
      audio.open();
    }
    send(HostEvent::Kind::PointerDown, p);
  }
  void setHidden(bool on) {
    if (on == hidden || handedOver) return;
    hidden = on;
    if (on) touchDown = mouseDown = false;
    send(on ? HostEvent::Kind::Background : HostEvent::Kind::Foreground);
    if (on) pageSyncStorage();  // whatever the pause saved, before the page may be dropped
  }

  // The game draws under the notch and the home bar and keeps its controls clear of them: the page's
  // safe area, in canvas units, whenever the canvas changes size.
  glm::ivec2 safeAreaFor{0};
  void followSafeArea() {
    const glm::ivec2 css = cssSize();
    if (css == safeAreaFor || css.x <= 0) return;
    safeAreaFor = css;
    const float units = fitCanvas(drawableSize()).canvas.x / static_cast<float>(css.x);
    host->setSafeArea({static_cast<float>(pageSafeInset(0)) * units, static_cast<float>(pageSafeInset(1)) * units,
                       static_cast<float>(pageSafeInset(2)) * units, static_cast<float>(pageSafeInset(3)) * units});
  }

  // The 3D scene's resolution follows the canvas: a dense screen draws it with fewer pixels than
  // the text (see kScenePixelBudget), unless the address names a scale.
  glm::ivec2 scaleFor{0};
  float chosenSceneScale(glm::ivec2 size) const {
    const double asked = pageSceneScale();
    return asked > 0 ? static_cast<float>(asked)
                     : sceneScaleFor(size, static_cast<float>(emscripten_get_device_pixel_ratio()), kScenePixelBudget);
  }
  void followSceneScale() {
    const glm::ivec2 size = drawableSize();
    if (size == scaleFor) return;
    scaleFor = size;
    host->renderer().setSceneScale(chosenSceneScale(size));
    log::info(str("the scene draws at ", host->renderer().sceneScale(), " of the canvas's ", size.x, " x ", size.y));
  }

  void frame() {
    followSafeArea();
    followSceneScale();
    const double nowMs = emscripten_get_now();
    const double intervalMs = nowMs - lastMs;
    lastMs = nowMs;
    const double wall = (nowMs - startedMs) / 1000.0;
    host->advance(intervalMs / 1000.0, wall);
    audio.sync(engine());
    if (const uint64_t v = engine().audio().vibrations(); v > vibrations) pageVibrate(250);
    vibrations = engine().audio().vibrations();
    followSoundSetting();
    const bool inPlay = GameManager::Started && !GameManager::GameOver;
    host->present(drawableSize(), wall);
    if (inPlay && firstFrame && !host->idle() && playIntervals.size() < 20000) {
      playIntervals.push_back(static_cast<float>(intervalMs));
      playWork.push_back(static_cast<float>(emscripten_get_now() - nowMs));
    }
    if (!firstFrame) {
      firstFrame = true;
      log::info(str("first frame after ", static_cast<int>(nowMs - startedMs), " ms"));
      pageFirstFrame(emscripten_get_now());
    }
  }

  // The sound setting mutes the mix (the listener volume); the page also suspends the browser's
  // audio context then, so a muted game costs no sound work.
  void followSoundSetting() {
    const bool on = engine().audio().listenerVolume > 0.0f;
    if (on == soundOn) return;
    soundOn = on;
    pageSetSoundOn(on);
  }

  // Another tab takes the play: paused (which stores where play stands) and stopped for good;
  // the page then writes the data folder out one last time.
  void handOver() {
    if (handedOver) return;
    setHidden(true);
    handedOver = true;
    emscripten_pause_main_loop();
  }
};

WebApp* g_app = nullptr;

// --- Events. Handled touches are not turned into mouse events by the browser (the handler
// returns true: preventDefault), so each touch counts once.

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  WebApp& a = *g_app;
  if (a.hidden) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (a.touchDown || a.mouseDown) continue;  // the first finger is the pointer
      if (auto p = a.toReference(t.targetX, t.targetY, false)) {
        a.touchId = t.identifier;
        a.touchDown = true;
        a.press(*p);
      }
    } else if (a.touchDown && t.identifier == a.touchId) {
      auto p = a.toReference(t.targetX, t.targetY, true);
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (p) a.send(HostEvent::Kind::PointerMove, *p);
      } else {
        a.touchDown = false;
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL || !p) a.send(HostEvent::Kind::PointerCancel);
        else a.send(HostEvent::Kind::PointerUp, *p);
      }
    }
  }
  // A cancel cannot be prevented (the browser logs an error for trying): only the others are taken.
  return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebApp& a = *g_app;
  if (a.hidden || a.touchDown) return EM_FALSE;
  // Down is taken on the canvas; moves and the release anywhere in the window (a drag may leave it).
  const double x = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? e->targetX : e->clientX - pageCanvasLeft();
  const double y = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? e->targetY : e->clientY - pageCanvasTop();
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    if (e->button != 0) return EM_FALSE;
    if (auto p = a.toReference(x, y, false)) {
      a.mouseDown = true;
      a.press(*p);
    }
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    if (!a.mouseDown) return EM_FALSE;
    if (auto p = a.toReference(x, y, true)) a.send(HostEvent::Kind::PointerMove, *p);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (e->button != 0 || !a.mouseDown) return EM_FALSE;
    a.mouseDown = false;
    if (auto p = a.toReference(x, y, true)) a.send(HostEvent::Kind::PointerUp, *p);
    else a.send(HostEvent::Kind::PointerCancel);
  }
  return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
  WebApp& a = *g_app;
  if (e->repeat) return EM_FALSE;
  const std::string key = e->key;
  if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
    a.send(HostEvent::Kind::Back);
    return EM_TRUE;
  }
  if (key == "F11" || key == "f") {
    pageToggleFullscreen();
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  g_app->tabHidden = e->hidden;
  g_app->setHidden(g_app->tabHidden || g_app->turned);
  return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  WebApp& a = *g_app;
  a.send(HostEvent::Kind::PointerCancel);  // the release will not come here
  a.touchDown = a.mouseDown = false;
  return EM_FALSE;
}

void frameCallback() { g_app->frame(); }

}  // namespace
}  // namespace sky

using namespace sky;

extern "C" {

// Called by the page once the data folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void skyBoot() {
  auto* a = new WebApp();
  g_app = a;
  a->startedMs = a->lastMs = emscripten_get_now();
  std::vector<std::string> args = splitWords(std::unique_ptr<char, decltype(&free)>(pageArguments(), &free).get());
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    log::error(str("page address: ", parsed.error, "; playing with the defaults"));
    parsed = parseOptions({"--data-dir", "/data", "--assets-dir", "/assets", "--services", "local"});  // the page's defaults
  }
  a->options = parsed.options;
  std::string error;
  if (!bootGame(a->game, a->options, &error)) {
    log::error(error);
    pageFailed(error.c_str());
    return;
  }
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  // WebGL lets the page ask for anti-aliasing, not for a count: any --msaa above 0 turns it on
  // (Chromium then takes 4 samples).
  attrs.antialias = a->options.msaa > 0 ? EM_TRUE : EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
  if (gl <= 0 || emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
    log::error("this browser offers no WebGL 2");
    pageFailed("this browser offers no WebGL 2 (3D drawing) for the game");
    return;
  }
  Engine& engine = a->engine();
  HostHooks hooks;
  hooks.adverts = a->game.services ? &a->game.services->ads() : nullptr;
  hooks.onBack = [&engine] { return pressBack(engine) == BackAction::InPlay ? BackOutcome::PausePlay : BackOutcome::Handled; };
  hooks.showPause = [&engine](bool on) { showPause(engine, on); };
  hooks.pauseShown = [&engine] { return pauseShown(engine); };
  if (a->options.autoplay) {
    BotSkill skill = BotSkill::Careful;
    parseBotSkill(a->options.skill, skill);
    a->bot = std::make_unique<AutoplayBot>(engine, skill, a->options.seed ? *a->options.seed : 1);
    a->bot->setPenaltyEvery(a->options.penaltyEvery);
    hooks.perFrame = [bot = a->bot.get()](Engine&) { bot->act(); };
  }
  a->host = std::make_unique<GameHost>(engine, std::move(hooks), false);
  if (!a->host->init(&error, a->game.assetsDir)) {
    log::error(error);
    pageFailed(error.c_str());
    a->host.reset();
    return;
  }
  setStorageWrittenHook(pageSyncStorage);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
  emscripten_set_main_loop(frameCallback, 0, EM_FALSE);
}

// The page's tab and history (app/web/page.js): another tab takes the play over, and the phone's
// back gesture, which acts as Escape.
EMSCRIPTEN_KEEPALIVE void skyHandOver() {
  if (g_app && g_app->host) g_app->handOver();
}

// The page covers the game while a phone is held sideways; play pauses under it.
EMSCRIPTEN_KEEPALIVE void skySetTurned(int on) {
  if (!g_app) return;
  g_app->turned = on != 0;
  if (g_app->host) g_app->setHidden(g_app->tabHidden || g_app->turned);
}

EMSCRIPTEN_KEEPALIVE void skyBack() {
  if (g_app && g_app->host && !g_app->hidden) g_app->send(HostEvent::Kind::Back);
}

// For the page's tests and measurements: the texts on screen with their centres in canvas pixels
// (CSS), and where play stands with the stored progress.
EMSCRIPTEN_KEEPALIVE const char* skyWidgets() {
  static std::string json;
  if (!g_app || !g_app->host) return "[]";
  json = visibleWidgetsJson(g_app->engine(), g_app->cssSize(), g_app->drawableSize());
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* skyState() {
  static std::string json;
  const bool booted = g_app && g_app->host;
  const GameScript* gs = GameScript::instance;
  nlohmann::json prefs = nlohmann::json::object();
  if (booted) {
    PrefStore& p = g_app->engine().prefs();
    for (const std::string& k : p.keys()) {
      const std::string text = p.getString(k, "\x01");
      prefs[k] = text == "\x01" ? nlohmann::json(p.getInt(k)) : nlohmann::json(text);
    }
  }
  const bool canAim = gs && GameManager::Started && !GameManager::GameOver && gs->CanAim && !gs->Aiming;
  // Where the careful bot would press (reference pixels, y up) and how far it would drag.
  nlohmann::json aim = nullptr;
  if (booted && canAim) {
    if (!g_app->aimHint) g_app->aimHint = std::make_unique<AutoplayBot>(g_app->engine(), BotSkill::Careful, 1);
    aim = {{"drag", g_app->aimHint->chooseCarefulDrag().drag}, {"y", AutoplayBot::kPressY}};
  }
  // A full-screen advert over the game: its countdown and its close control's centre (reference
  // pixels, y up).
  nlohmann::json advert = nullptr;
  if (booted)
    if (const auto full = g_app->host->adverts().full()) {
      const glm::vec2 close = g_app->host->adverts().closeRect().center();
      advert = {{"secondsLeft", full->secondsLeft}, {"closeX", close.x}, {"closeY", close.y}};
    }
  json = nlohmann::json{{"booted", booted},
                        {"started", GameManager::Started},
                        {"gameOver", GameManager::GameOver},
                        {"canAim", canAim},
                        {"aim", aim},
                        {"advert", advert},
                        {"background", booted && g_app->host->inBackground()},
                        {"paused", booted && g_app->host->pausedByPlayer()},
                        {"frame", booted ? g_app->engine().time().frameCount : 0},
                        {"player", GameManager::PlayerScore},
                        {"opponent", GameManager::AIScore},
                        {"prefs", prefs}}
             .dump();
  return json.c_str();
}

// Frame times (ms) of the play frames so far, and the top of the game's heap in bytes.
EMSCRIPTEN_KEEPALIVE const char* skyFrames() {
  static std::string json;
  if (!g_app) return "{}";
  json = nlohmann::json{{"intervals", g_app->playIntervals},
                        {"work", g_app->playWork},
                        {"heapTop", reinterpret_cast<uintptr_t>(sbrk(0))}}
             .dump();
  return json.c_str();
}

}  // extern "C"

// The page calls skyBoot once storage is ready; until then the runtime just stays up.
int main() {
  EM_ASM({ Module.skyPage.mountStorage('/data', function() { Module._skyBoot(); }); });
  return 0;
}

#include "app/options.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace sky {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parseReal(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

struct Flag {
  const char* name;
  const char* value;  // null: takes no value
  const char* help;
  std::function<std::string(Options&, const std::string&)> apply;  // returns an error or ""
};

std::string bad(const char* flag, const std::string& v, const char* want) {
  return std::string("bad value for ") + flag + ": \"" + v + "\" (" + want + ")";
}

const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      {"--help", nullptr, "show this help and exit", [](Options& o, auto&) { o.help = true; return ""; }},
      {"--version", nullptr, "print the version and exit", [](Options& o, auto&) { o.version = true; return ""; }},
      {"--headless", nullptr, "run without a window", [](Options& o, auto&) { o.headless = true; return ""; }},
      {"--frames", "N", "step N frames, then exit (with --screenshot: frames before the picture)",
       [](Options& o, const std::string& v) {
         return parseNumber(v, o.frames) && o.frames >= 0 ? "" : bad("--frames", v, "a whole number, 0 or more");
       }},
      {"--autoplay", nullptr, "let the bot play (headless: the simulator; in the window: a demo)",
       [](Options& o, auto&) { o.autoplay = true; return ""; }},
      {"--matches", "N", "matches the bot plays (default 1)",
       [](Options& o, const std::string& v) {
         o.matchesSet = true;
         return parseNumber(v, o.matches) && o.matches >= 1 ? "" : bad("--matches", v, "a whole number, 1 or more");
       }},
      {"--seed", "S", "seed of the game's random numbers",
       [](Options& o, const std::string& v) {
         uint64_t s = 0;
         if (!parseNumber(v, s)) return bad("--seed", v, "a whole number, 0 or more");
         o.seed = s;
         return std::string();
       }},
      {"--skill", "random|careful", "how the bot aims (default careful)",
       [](Options& o, const std::string& v) {
         if (v != "random" && v != "careful") return bad("--skill", v, "random or careful");
         o.skill = v;
         return std::string();
       }},
      {"--penalty-every", "K", "the bot plays a penalty game every K matches (0: never; default 4)",
       [](Options& o, const std::string& v) {
         return parseNumber(v, o.penaltyEvery) && o.penaltyEvery >= 0 ? ""
                                                                      : bad("--penalty-every", v, "a whole number, 0 or more");
       }},
      {"--data-dir", "DIR", "folder of the player's progress (default $XDG_DATA_HOME/skydisc)",
       [](Options& o, const std::string& v) {
         if (v.empty()) return bad("--data-dir", v, "a folder");
         o.dataDir = v;
         return std::string();
       }},
      {"--assets-dir", "DIR", "folder of the game's data files (default: assets beside the program, or ../share/skydisc/assets)",
       [](Options& o, const std::string& v) {
         if (v.empty()) return bad("--assets-dir", v, "a folder");
         o.assetsDir = v;
         return std::string();
       }},
      {"--screenshot", "FILE", "render frames (see --frames), write a PNG and exit",
       [](Options& o, const std::string& v) {
         if (v.empty()) return bad("--screenshot", v, "a file name");
         o.screenshot = v;
         return std::string();
       }},
      {"--tour", "DIR", "walk every screen from a fresh install and write one PNG per screen and an index into DIR",
       [](Options& o, const std::string& v) { return v.empty() ? bad("--tour", v, "a folder") : (o.tour = v, std::string()); }},
      {"--bench-frames", "N", "measure N frames of play (the bot plays; --data-dir picks the league) and print frame times",
       [](Options& o, const std::string& v) {
         return parseNumber(v, o.benchFrames) && o.benchFrames >= 1 ? ""
                                                                    : bad("--bench-frames", v, "a whole number, 1 or more");
       }},
      {"--size", "WxH", "window size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         const auto x = v.find('x');
         int w = 0, h = 0;
         if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 90 ||
             h < 160 || w > 8192 || h > 8192)
           return bad("--size", v, "WIDTHxHEIGHT, e.g. 540x960");
         o.width = w;
         o.height = h;
         return std::string();
       }},
      {"--fullscreen", nullptr, "start in full screen (F11 switches)",
       [](Options& o, auto&) { o.fullscreen = true; return ""; }},
      {"--services", "default|local|offline",
       "where the time service and connectivity probe live: the settings, an in-process local service, or none",
       [](Options& o, const std::string& v) {
         if (v != "default" && v != "local" && v != "offline") return bad("--services", v, "default, local or offline");
         o.services = v;
         return std::string();
       }},
      {"--serve-local", "PORT", "only serve the local time service on 127.0.0.1:PORT",
       [](Options& o, const std::string& v) {
         return parseNumber(v, o.serveLocalPort) && o.serveLocalPort >= 1 && o.serveLocalPort <= 65535
                    ? ""
                    : bad("--serve-local", v, "a port number 1 to 65535");
       }},
      {"--web-root", "DIR", "with --serve-local: also serve the browser build in DIR (scripts/web serve)",
       [](Options& o, const std::string& v) {
         if (v.empty()) return bad("--web-root", v, "a folder");
         o.webRoot = v;
         return std::string();
       }},
      {"--probe-url", "URL", "connectivity probe address",
       [](Options& o, const std::string& v) {
         if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return bad("--probe-url", v, "an http(s) address");
         o.probeUrl = v;
         return std::string();
       }},
      {"--time-url", "URL", "time service address",
       [](Options& o, const std::string& v) {
         if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) return bad("--time-url", v, "an http(s) address");
         o.timeUrl = v;
         return std::string();
       }},
      {"--ad-fill", "F", "share of advert loads that fill, 0 to 1",
       [](Options& o, const std::string& v) {
         double f = 0;
         if (!parseReal(v, f) || !(f >= 0 && f <= 1)) return bad("--ad-fill", v, "a number from 0 to 1");
         o.adFill = f;
         return std::string();
       }},
      {"--ad-latency-ms", "MS", "time an advert takes to load",
       [](Options& o, const std::string& v) {
         int ms = 0;
         if (!parseNumber(v, ms) || ms < 0 || ms > 600000) return bad("--ad-latency-ms", v, "milliseconds, 0 to 600000");
         o.adLatencyMs = ms;
         return std::string();
       }},
      {"--ad-reward", "watch|close", "what the headless player does with a rewarded advert",
       [](Options& o, const std::string& v) {
         if (v != "watch" && v != "close") return bad("--ad-reward", v, "watch or close");
         o.adReward = v;
         return std::string();
       }},
  };
  return table;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : flags())
      if (name == f.name) flag = &f;
    if (!flag) {
      r.error = "unknown option: " + args[i];
      return r;
    }
    if (flag->value && !inlineValue) {
      if (i + 1 >= args.size()) {
        r.error = std::string("missing value for ") + flag->name + " (" + flag->value + ")";
        return r;
      }
      value = args[++i];
    } else if (!flag->value && inlineValue) {
      r.error = std::string(flag->name) + " takes no value";
      return r;
    }
    if (std::string e = flag->apply(r.options, value); !e.empty()) {
      r.error = e;
      return r;
    }
  }
  return r;
}

std::string usageText() {
  std::ostringstream out;
  out << "Usage: skydisc [options]\n"
         "Skydisc: pass the disc down the field past the other team. Without options it opens the game window.\n\n";
  for (const Flag& f : flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    if (left.size() < 30) left.resize(30, ' ');
    else left += "\n" + std::string(30, ' ');
    out << left << f.help << "\n";
  }
  out << "\nExamples:\n"
         "  skydisc --headless --autoplay --matches 20 --seed 1\n"
         "  SDL_VIDEODRIVER=offscreen skydisc --screenshot menu.png --frames 30\n";
  return out.str();
}

std::string versionText() { return "skydisc " SKY_VERSION; }

}  // namespace sky

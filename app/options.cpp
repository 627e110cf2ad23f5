/*
 * Turns the command line into an Options value and prints the help from the same table. Each row
 * of flags() pairs a name and help text with a function that checks a value and stores it,
 * returning an error text or an empty string. parseOptions registers the rows with CLI11, whose
 * callbacks run those functions and throw on the first refusal. usageText walks the same rows, so
 * a new option needs one row and a field in Options.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <sstream>

#include "engine/log/log.h"
#include "services/service_settings.h"

namespace sky {
namespace {

// Accepts text only when the number uses all of it: "12x" fails although 12 has already been
// written to out. from_chars takes no leading space or plus sign, and no minus for an unsigned
// type, so a seed of "-1" is refused. A number too large for T fails through ec.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// stod throws when there is no number or it is out of range, and the catch turns both into false.
// It also reads "nan" and "inf", so callers must check the range themselves.
bool parseReal(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

using Apply = std::function<std::string(Options&, const std::string&)>;  // returns an error or ""

// One row of the option table. The strings are literals and are not copied; apply returns an empty
// string when it has stored the value.
struct Flag {
  const char* name;
  const char* value;  // null: takes no value
  const char* help;
  Apply apply;
};

// The value is the user's text: escaped and cut as the log does, so it cannot forge a line.
std::string bad(const char* flag, const std::string& v, const char* want) {
  return std::string("bad value for ") + flag + ": \"" + log::outside(v) + "\" (" + want + ")";
}

// One-line rows for the common shapes.
Flag toggle(const char* name, const char* help, bool Options::*field) {
  return {name, nullptr, help, [field](Options& o, const std::string&) { o.*field = true; return std::string(); }};
}
// Field is deduced from the member pointer, so the same helper fills std::string fields and the
// filesystem path of assetsDir. The text is stored unchecked.
template <class Field>
Flag text(const char* name, const char* value, const char* help, Field Options::*field) {
  return {name, value, help, [field](Options& o, const std::string& v) { o.*field = v; return std::string(); }};
}
// Both limits are inclusive. The field is written only after the check, so a refused value leaves
// the earlier one. The lambda copies its captures because it outlives this call inside the table.
Flag whole(const char* name, const char* value, const char* help, int Options::*field, int min, int max,
           const char* want) {
  return {name, value, help, [=](Options& o, const std::string& v) {
            int n = 0;
            if (!parseNumber(v, n) || n < min || n > max) return bad(name, v, want);
            o.*field = n;
            return std::string();
          }};
}
Flag address(const char* name, const char* help, std::string Options::*field) {
  return {name, "URL", help, [=](Options& o, const std::string& v) {
            // Scheme, a host, no spaces or control characters: "http://" and "http://a b" are refused.
            if (!services::isServiceAddress(v)) return bad(name, v, "an http(s) address with a host");
            o.*field = v;
            return std::string();
          }};
}

// The table is built on the first call and lives until the program ends. parseOptions relies on
// that, since its callbacks keep references to the rows. The order here is the order of the help
// text.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> table = {
      toggle("--help", "show this help and exit", &Options::help),
      toggle("--version", "print the version and exit", &Options::version),
      toggle("--headless", "run without a window", &Options::headless),
      whole("--frames", "N", "step N frames, then exit (with --screenshot: frames before the picture)", &Options::frames,
            0, INT32_MAX, "a whole number, 0 or more"),
      toggle("--autoplay", "let the bot play (headless: the simulator; in the window: a demo)", &Options::autoplay),
      {"--matches", "N", "matches the bot plays (default 1)",
       [](Options& o, const std::string& v) {
         // Set even when the value is then refused, and parseNumber writes straight into
         // o.matches. That does no harm as long as the caller looks at ParseResult::error before
         // using the options.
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
      {"--aim-error", "PX",
       "the careful bot's drag misses by up to PX pixels of the 1080-wide canvas either way (default 12)",
       [](Options& o, const std::string& v) {
         double px = 0;
         // Written as a negated range so that NaN, which fails both comparisons, is refused too.
         if (!parseReal(v, px) || !(px >= 0 && px <= 1080)) return bad("--aim-error", v, "a number from 0 to 1080");
         o.aimError = px;
         return std::string();
       }},
      whole("--penalty-every", "K", "the bot plays a penalty game every K matches (0: never; default 4)",
            &Options::penaltyEvery, 0, INT32_MAX, "a whole number, 0 or more"),
      text("--data-dir", "DIR", "folder of the player's progress (default $XDG_DATA_HOME/skydisc)", &Options::dataDir),
      text("--assets-dir", "DIR",
           "folder of the game's data files (default: assets beside the program, or ../share/skydisc/assets)",
           &Options::assetsDir),
      text("--screenshot", "FILE", "render frames (see --frames), write a PNG and exit", &Options::screenshot),
      text("--tour", "DIR", "walk every screen from a fresh install and write one PNG per screen and an index into DIR",
           &Options::tour),
      whole("--bench-frames", "N",
            "measure N frames of play (the bot plays; --data-dir picks the league) and print frame times",
            &Options::benchFrames, 1, INT32_MAX, "a whole number, 1 or more"),
      {"--size", "WxH", "window (and --tour picture) size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
         // "960x2" is not a number. A missing side is an empty string, which parseNumber refuses.
         const auto x = v.find('x');
         int w = 0, h = 0;
         if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) || w < 90 ||
             h < 160 || w > 8192 || h > 8192)
           return bad("--size", v, "WIDTHxHEIGHT, e.g. 540x960");
         o.width = w;
         o.height = h;
         return std::string();
       }},
      toggle("--fullscreen", "start in full screen (F11 switches)", &Options::fullscreen),
      {"--msaa", "N", "multisample anti-aliasing: 0 (off), 2, 4 or 8 samples (default 4; the browser page's ?msaa=N)",
       [](Options& o, const std::string& v) {
         int n = -1;
         if (!parseNumber(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return bad("--msaa", v, "0, 2, 4 or 8");
         o.msaa = n;
         return std::string();
       }},
      {"--services", "default|local|offline",
       "where the time service and connectivity probe live: the settings, an in-process local service, or none",
       [](Options& o, const std::string& v) {
         if (v != "default" && v != "local" && v != "offline") return bad("--services", v, "default, local or offline");
         o.services = v;
         return std::string();
       }},
      whole("--serve-local", "PORT", "only serve the local time service on 127.0.0.1:PORT", &Options::serveLocalPort, 1,
            65535, "a port number 1 to 65535"),
      text("--web-root", "DIR", "with --serve-local: also serve the browser build in DIR (scripts/web serve)",
           &Options::webRoot),
      address("--probe-url", "connectivity probe address", &Options::probeUrl),
      address("--time-url", "time service address", &Options::timeUrl),
      {"--ad-fill", "F", "share of advert loads that fill, 0 to 1",
       [](Options& o, const std::string& v) {
         // Stays unset in Options unless given, so a typed 0 can be told from no option at all.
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

// Fills the options as CLI11 calls back. On an error the result can hold the values accepted
// before it, so callers must test error first.
ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  CLI::App app;
  app.set_help_flag();  // --help is ours, with our text
  app.allow_windows_style_options(false);
  std::string error;
  // A callback that refuses its value stops the parse; the message is ours, not the library's.
  auto refuse = [&](const char* name, std::string message) {
    // Stored before the throw: the handler below prefers this text to the library's wording.
    error = std::move(message);
    throw CLI::ValidationError(name, error);
  };
  // f refers to a row of the static table, so capturing it by reference stays valid after the loop
  // has moved on.
  for (const Flag& f : flags()) {
    if (!f.value) {
      app.add_flag_callback(f.name, [&r, &f] { f.apply(r.options, ""); }, f.help);
      continue;
    }
    // Zero or one value: a following option ends the value list instead of becoming the value.
    app.add_option_function<std::string>(
           f.name,
           [&, name = f.name, want = f.value, apply = &f.apply](const std::string& v) {
             // With zero values allowed, "--seed" at the end of the line arrives here as an empty
             // string. The check makes it a missing value before apply can see it, so an empty
             // text is refused for the text options as well.
             if (v.empty()) refuse(name, std::string("missing value for ") + name + " (" + want + ")");
             if (std::string e = (*apply)(r.options, v); !e.empty()) refuse(name, e);
           },
           f.help)
        ->type_name(f.value)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  // CLI11 reads the arguments from the back.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // ExtrasError derives from ParseError, so its handler has to come first or unknown options would
  // get the general message.
  try {
    app.parse(reversed);
  } catch (const CLI::ExtrasError&) {
    const std::vector<std::string> extra = app.remaining();
    r.error = "unknown option: " + (extra.empty() ? std::string("?") : log::outside(extra.front()));
  } catch (const CLI::ParseError& e) {
    // An empty error means the library itself objected and not one of the callbacks. Its message
    // may quote the user's text, so it goes through log::outside.
    r.error = error.empty() ? log::outside(e.what(), 300) : error;
  }
  return r;
}

// Builds the help from the table, so it cannot list an option the parser lacks.
std::string usageText() {
  std::ostringstream out;
  out << "Usage: skydisc [options]\n"
         "Skydisc: pass the disc down the field past the other team. Without options it opens the game window.\n"
         "Options with a value take it as \"--name value\" or \"--name=value\".\n\n";
  for (const Flag& f : flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // The help starts at column 30. "--services default|local|offline" takes 34 characters with
    // its indent, so its help goes on the next line, indented by 30 spaces.
    if (left.size() < 30) left.resize(30, ' ');
    else left += "\n" + std::string(30, ' ');
    out << left << f.help << "\n";
  }
  out << "\nExamples:\n"
         "  skydisc --headless --autoplay --matches 20 --seed 1\n"
         "  SDL_VIDEODRIVER=offscreen skydisc --screenshot menu.png --frames 30\n";
  return out.str();
}

// SKY_VERSION must be a string literal, since it is joined to the text before it at compile time.
std::string versionText() { return "skydisc " SKY_VERSION; }

}  // namespace sky

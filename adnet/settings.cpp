/*
 * Turns settings text, from a JSON document or from command-line flags, into a Settings value,
 * checking each value before it is stored. loadSettings reads the file and hands its bytes to
 * parseSettings, which edits a copy of base; applyFlag edits the caller's object in place. Both
 * routes use the same range checks, so they accept the same limits. A refused value is logged and
 * the earlier one stays.
 */
#include "adnet/settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/files/json_depth.h"
#include "engine/files/read_file.h"
#include "engine/log/log.h"

namespace adnet {
namespace {

using nlohmann::json;

// The finite test is needed because NaN compares false with both bounds and would otherwise pass.
// Both ends, 0 and 1, are accepted.
std::optional<double> parseFill(double v) {
  if (!std::isfinite(v) || v < 0.0 || v > 1.0) return std::nullopt;
  return v;
}

// Takes a long long so the range is checked before narrowing to int: 600000 passes, 600001 does
// not.
std::optional<int> parseMs(long long v) {
  if (v < 0 || v > kMaxLatencyMs) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<RewardPolicy> parsePolicy(std::string_view v) {
  if (v == "watch") return RewardPolicy::Watch;
  if (v == "close") return RewardPolicy::Close;
  return std::nullopt;
}

// The whole text must be a number: "12" gives 12, while "12x" and empty text give nothing.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  if (text.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // Not std::from_chars: some standard libraries (the browser build's) have it for integers only.
    // A stream in the classic locale reads the same plain decimal forms; leading blanks and signs
    // other than '-' are refused as from_chars refuses them.
    if (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return std::nullopt;
    std::istringstream in{std::string(text)};
    // The classic locale keeps the point as decimal separator whatever the program's global locale
    // is.
    in.imbue(std::locale::classic());
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  return value;
}

void bad(std::string_view key, const json& value) {
  sky::log::error(sky::str("advert settings: bad value for \"", key, "\": ", sky::log::outside(value.dump()),
                           "; kept the default"));
}

}  // namespace

Settings parseSettings(std::string_view text, const Settings& base) {
  Settings s = base;
  if (!sky::jsonDepthWithin(text)) {
    sky::log::error(sky::str("advert settings: the document nests deeper than ", sky::kMaxJsonDepth,
                             " levels; using the defaults"));
    return s;
  }
  json doc = sky::parseJsonBounded(text);
  if (doc.is_discarded() || !doc.is_object()) {
    sky::log::error("advert settings: the document is not a JSON object; using the defaults");
    return s;
  }
  // Keys are judged one by one, so a bad value does not stop the others from being applied.
  for (const auto& [key, value] : doc.items()) {
    if (key == "fill") {
      auto v = value.is_number() ? parseFill(value.get<double>()) : std::nullopt;
      v ? void(s.fill = *v) : bad(key, value);
    } else if (key == "latencyMs" || key == "showMs") {
      // A value written as 300.0 is a floating-point number in JSON terms and is refused. An
      // unsigned number too large for long long turns negative in the conversion, so parseMs
      // refuses it as well.
      auto v = value.is_number_integer() ? parseMs(value.get<long long>()) : std::nullopt;
      if (!v) bad(key, value);
      else (key == "latencyMs" ? s.latencyMs : s.showMs) = *v;
    } else if (key == "reward") {
      auto v = value.is_string() ? parsePolicy(value.get<std::string>()) : std::nullopt;
      v ? void(s.reward = *v) : bad(key, value);
    } else if (key == "seed") {
      // The parser stores non-negative integers as unsigned, so -1 and 1.0 both fail here.
      if (value.is_number_unsigned() && value.get<unsigned long long>() <= UINT32_MAX) {
        s.seed = static_cast<uint32_t>(value.get<unsigned long long>());
      } else {
        bad(key, value);
      }
    } else {
      sky::log::error(sky::str("advert settings: unknown key \"", sky::log::outside(key), "\" ignored"));
    }
  }
  return s;
}

Settings loadSettings(const std::filesystem::path& file, const Settings& base) {
  constexpr std::size_t kMax = 64 * 1024;  // a settings file is a few lines
  sky::files::FileRead read = sky::files::readRegular(file, kMax);
  if (!read.ok) {
    sky::log::error(sky::str("advert settings: ", read.error, "; using the defaults"));
    return base;
  }
  return parseSettings(read.bytes, base);
}

bool applyFlag(Settings& s, std::string_view flag, std::string_view value) {
  bool ok = false;
  if (flag == "--ad-fill") {
    auto v = parseNumber<double>(value);
    // This tests whether parseFill returned something, not the number itself, so a fill of 0 is
    // accepted.
    if (v && parseFill(*v)) s.fill = *v, ok = true;
  } else if (flag == "--ad-latency-ms") {
    auto v = parseNumber<long long>(value);
    if (v && parseMs(*v)) s.latencyMs = static_cast<int>(*v), ok = true;
  } else if (flag == "--ad-reward") {
    if (auto v = parsePolicy(value)) s.reward = *v, ok = true;
  } else {
    sky::log::error(sky::str("advert settings: unknown flag ", sky::log::outside(flag)));
    return false;
  }
  if (!ok) sky::log::error(sky::str("advert settings: bad value for ", flag, ": \"", sky::log::outside(value), "\"; ignored"));
  return ok;
}

}  // namespace adnet

/*
 * Takes the outside addresses from a small JSON file and from command-line flags, and accepts an
 * address only when it passes one shared check. isServiceAddress tests length, scheme and bytes,
 * then hands the part up to the first slash, question mark or hash to isAuthority, which leaves
 * the port to isPort. loadServiceSettings works on a copy of its base, so a value it refuses stays
 * as it was. applyServicesFlag writes into the caller's options and passes the flags it does not
 * handle itself to the advert settings.
 */
#include "services/service_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/files/read_file.h"
#include "engine/files/json_depth.h"
#include "engine/log/log.h"

namespace services {
namespace {

constexpr std::size_t kMaxAddress = 2048;
constexpr std::size_t kMaxSettingsFile = 64 * 1024;

// from_chars has to use up the whole text, so "80x" fails. It also reads a minus sign, which the
// range then refuses. The length limit lets "00080" through as 80 but not "000080".
bool isPort(std::string_view digits) {
  int port = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return !digits.empty() && digits.size() <= 5 && ec == std::errc() && end == digits.data() + digits.size() &&
         port >= 1 && port <= 65535;
}

// [user@]host[:port]: a name or IPv4 address of letters, digits, '-', '.', '_', '~' or escapes, or
// a bracketed IPv6 address; a port, when there is a colon, from 1 to 65535.
bool isAuthority(std::string_view authority) {
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  bool hasPort = false;
  if (authority.starts_with('[')) {
    // In "[::1]:80" the bracket closes at index 4, which gives the host "::1" and the rest ":80".
    // The brackets are what tells the colons of the address from the one before the port.
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    hasPort = !rest.empty();
    port = hasPort ? rest.substr(1) : rest;
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        }))
      return false;
  } else {
    // The first colon splits, so "host:80:90" has the port "80:90", which isPort refuses, and an
    // IPv6 address without brackets such as "::1" fails on its empty host.
    const size_t colon = authority.find(':');
    hasPort = colon != std::string_view::npos;
    host = authority.substr(0, colon);
    if (hasPort) port = authority.substr(colon + 1);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
        }))
      return false;
  }
  // hasPort keeps "host" apart from "host:", whose empty port is refused.
  return !hasPort || isPort(port);
}

}  // namespace

bool isServiceAddress(std::string_view url) {
  if (url.size() > kMaxAddress) return false;
  std::string_view rest;
  if (url.starts_with("http://")) rest = url.substr(7);
  else if (url.starts_with("https://")) rest = url.substr(8);
  else return false;
  // Printable ASCII only: a raw byte outside it is no address a request can carry.
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  }
  return isAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

ServiceSettings loadServiceSettings(const std::filesystem::path& dataDir, const ServiceSettings& base) {
  ServiceSettings s = base;
  auto file = dataDir / kSettingsFileName;
  sky::files::FileRead read = sky::files::readRegular(file, kMaxSettingsFile);
  // Tested before ok, so that a player without the file gets no error line.
  if (read.missing) return s;
  if (!read.ok) {
    sky::log::error(sky::str("service settings: ", read.error, "; using the defaults"));
    return s;
  }
  const std::string where = sky::log::path(file);
  // Depth is measured on the raw bytes, before the parser has to build the nested values.
  if (!sky::jsonDepthWithin(read.bytes)) {
    sky::log::error(sky::str("service settings: ", where, " nests deeper than ", sky::kMaxJsonDepth,
                             " levels; using the defaults"));
    return s;
  }
  auto doc = sky::parseJsonBounded(read.bytes);
  if (doc.is_discarded() || !doc.is_object()) {
    sky::log::error(sky::str("service settings: ", where, " is not a JSON object; using the defaults"));
    return s;
  }
  for (const auto& [key, value] : doc.items()) {
    // Each key is judged alone: a bad timeUrl does not undo a good probeUrl. The offline switch is
    // no key of the file, only of the flags.
    std::string* field = key == "probeUrl" ? &s.probeUrl : key == "timeUrl" ? &s.timeUrl : nullptr;
    if (!field) {
      sky::log::error(sky::str("service settings: unknown key \"", sky::log::outside(key), "\" ignored"));
    } else if (!value.is_string() || !isServiceAddress(value.get<std::string>())) {
      sky::log::error(sky::str("service settings: \"", key, "\" is not an http(s) address; kept ", sky::log::outside(*field, 200)));
    } else {
      *field = value.get<std::string>();
    }
  }
  return s;
}

// Keep this list in step with applyServicesFlag: the first four flags are handled there, the three
// advert flags go on to adnet::applyFlag.
bool isServicesFlag(std::string_view flag) {
  return flag == "--probe-url" || flag == "--time-url" || flag == "--services" || flag == "--serve-local" ||
         flag == "--ad-fill" || flag == "--ad-latency-ms" || flag == "--ad-reward";
}

bool applyServicesFlag(ServicesOptions& o, std::string_view flag, std::string_view value) {
  if (flag == "--probe-url" || flag == "--time-url") {
    if (!isServiceAddress(value)) {
      sky::log::error(sky::str(flag, ": \"", sky::log::outside(value, 200), "\" is not an http(s) address; ignored"));
      return false;
    }
    (flag == "--probe-url" ? o.urls.probeUrl : o.urls.timeUrl) = std::string(value);
    return true;
  }
  if (flag == "--services") {
    if (value != "local" && value != "offline" && value != "default") {
      sky::log::error(sky::str("--services: unknown value \"", sky::log::outside(value), "\" (local, offline or default); ignored"));
      return false;
    }
    // Both fields are written each time, so the last --services wins: "offline" after "local"
    // leaves only offline set, and "default" clears both.
    o.localService = value == "local";
    o.urls.offline = value == "offline";
    return true;
  }
  if (flag == "--serve-local") {
    int port = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (ec != std::errc() || end != value.data() + value.size() || port < 1 || port > 65535) {
      sky::log::error(sky::str("--serve-local: \"", sky::log::outside(value), "\" is not a port from 1 to 65535"));
      return false;
    }
    o.serveLocalPort = port;
    return true;
  }
  return adnet::applyFlag(o.ads, flag, value);
}

}  // namespace services

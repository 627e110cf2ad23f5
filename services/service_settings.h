// Where the plug-in layer's outside services are: the connectivity probe page and the time
// service. Defaults here, a settings file in the player's data folder, then command-line flags.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "adnet/settings.h"

namespace services {

inline constexpr const char* kDefaultProbeUrl = "https://www.google.com/";
inline constexpr const char* kSettingsFileName = "services.json";

struct ServiceSettings {
  std::string probeUrl = kDefaultProbeUrl;
  std::string timeUrl;  // empty: GameConstants_Pellmark::DATE_TIME_URL
  bool offline = false;  // no outside requests at all: the probe reports no connection at once
};

// Reads "services.json" in the data folder ({"probeUrl": "...", "timeUrl": "..."}). A missing
// file keeps base silently; a bad document, a bad address or an unknown key is logged and
// that value keeps base.
ServiceSettings loadServiceSettings(const std::filesystem::path& dataDir, const ServiceSettings& base = {});

// An http:// or https:// address of sensible length in printable ASCII without spaces, whose host is
// a name, an IPv4 address or a bracketed IPv6 address, with a port from 1 to 65535 if any.
bool isServiceAddress(std::string_view url);

// Everything the command line may say about the plug-in layer.
struct ServicesOptions {
  ServiceSettings urls;
  adnet::Settings ads;
  bool localService = false;  // --services local
  int serveLocalPort = -1;    // --serve-local PORT
};

// Applies one flag with its value: --probe-url URL, --time-url URL, --services local|offline,
// --serve-local PORT and the advert stand-in's --ad-fill, --ad-latency-ms, --ad-reward.
// Returns false (and logs) for a bad value, which is ignored; flags of other parts are not
// ours: isServicesFlag tells them apart.
bool applyServicesFlag(ServicesOptions& options, std::string_view flag, std::string_view value);
bool isServicesFlag(std::string_view flag);

}  // namespace services

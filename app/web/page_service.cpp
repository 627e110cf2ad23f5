// In the browser the local service is the server the page came from (skydisc --serve-local PORT
// --web-root DIR answers the probe at "/" and the time at "/time.php" beside the page): "starting"
// it only takes the page's own address.
#include <emscripten.h>

#include "engine/log/log.h"
#include "services/local_service.h"

namespace services {

// The native service's server type, never built here; LocalService's pointer to it stays empty.
class HttpServer {};

namespace {

EM_JS(int, pagePort, (), {
  const l = globalThis.location;
  if (!l || (l.protocol != 'http:' && l.protocol != 'https:')) return -1;
  return l.port ? Number(l.port) : (l.protocol == 'https:' ? 443 : 80);
});
EM_JS(char*, pageOrigin, (), { return stringToNewUTF8(globalThis.location.origin); });

}  // namespace

LocalService::LocalService() = default;
LocalService::~LocalService() = default;

bool LocalService::start(int) {
  port_ = pagePort();
  if (port_ <= 0) {
    sky::log::error("local service: the page was not served over http; no local service");
    port_ = 0;
    return false;
  }
  sky::log::info(sky::str("local service: the page's own server, ", url("/")));
  return true;
}

void LocalService::stop() { port_ = 0; }

bool LocalService::running() const { return port_ > 0; }

std::string LocalService::url(const std::string& path) const {
  char* origin = pageOrigin();
  std::string out = std::string(origin) + path;
  free(origin);
  return out;
}

}  // namespace services

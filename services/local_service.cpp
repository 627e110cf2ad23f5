#include "services/local_service.h"

#include <signal.h>

#include "engine/log/log.h"
#include "services/date_time.h"
#include "services/http_server.h"
#include "services/web_root.h"

namespace services {
namespace {

constexpr const char* kProbePage =
    "<!DOCTYPE html>\n<html><head><title>Skydisc local service</title></head>"
    "<body><p>Skydisc local service is running.</p></body></html>\n";

HttpReply text(std::string body, const char* type, int status = 200) {
  HttpReply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = type;
  return r;
}

// The time at "/time.php"; the probe page at "/" or, with a web root, the browser page's files.
// Cross-origin isolation lets the page share memory with its worker threads; no-cache makes a
// rebuilt page load at once. The target goes to webRootFile as sent: it decodes it once.
HttpReply answer(const std::filesystem::path& root, const HttpRequest& request) {
  const std::string path = request.path();
  if (path == "/time.php") return text(formatTimeText(DateTime::deviceNow()), "text/plain");
  if (root.empty() && path == "/") return text(kProbePage, "text/html");
  const std::optional<std::filesystem::path> file = root.empty() ? std::nullopt : webRootFile(root, request.target);
  if (!file) return text("not found\n", "text/plain", 404);
  // The compressed copy the browser accepts, and validators, so a second visit downloads nothing.
  const WebRootReply send = webRootReply(*file, request.acceptEncoding, request.ifNoneMatch);
  HttpReply r;
  r.contentType = std::string(webContentType(*file));
  r.headers = {{"Cross-Origin-Opener-Policy", "same-origin"},
               {"Cross-Origin-Embedder-Policy", "require-corp"},
               {"Cross-Origin-Resource-Policy", "same-origin"},
               {"X-Content-Type-Options", "nosniff"},
               {"Cache-Control", "no-cache"},
               {"Vary", "Accept-Encoding"},
               {"ETag", send.etag},
               {"Last-Modified", send.lastModified}};
  if (send.notModified) {
    r.status = 304;
    return r;
  }
  r.file = send.body;
  if (!send.encoding.empty()) r.headers.emplace_back("Content-Encoding", send.encoding);
  return r;
}

}  // namespace

LocalService::LocalService() = default;

LocalService::~LocalService() { stop(); }

bool LocalService::start(int port) {
  if (server_) {
    sky::log::error("local service: already running");
    return false;
  }
  if (port < 0 || port > 65535) {
    sky::log::error(sky::str("local service: bad port ", port));
    return false;
  }
  auto server = std::make_unique<HttpServer>([root = webRoot_](const HttpRequest& r) { return answer(root, r); });
  std::string why;
  const int bound = server->listen(port, &why);
  if (bound <= 0) {
    sky::log::error(sky::str("local service: cannot listen on 127.0.0.1:", port, " (", why, ")"));
    return false;
  }
  port_ = bound;
  server_ = std::move(server);
  thread_ = std::thread([s = server_.get()] { s->run(); });
  sky::log::info(sky::str("local service on ", url("/")));
  return true;
}

void LocalService::stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

bool LocalService::running() const { return server_ && server_->running(); }

std::string LocalService::url(const std::string& path) const { return sky::str("http://127.0.0.1:", port_, path); }

int serveLocalUntilSignalled(int port, const std::filesystem::path& webRoot) {
  // Block the signals first, so the server's thread inherits the mask and sigwait gets them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  LocalService service;
  if (!webRoot.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(webRoot, ec)) {
      sky::log::error(sky::str("local service: the web root ", sky::log::outside(webRoot.string(), 300), " is not a folder"));
      return 1;
    }
    service.setWebRoot(webRoot);
  }
  if (port <= 0 || !service.start(port)) {
    sky::log::error(sky::str("local service: cannot serve on port ", port));
    return 1;
  }
  int sig = 0;
  sigwait(&set, &sig);
  sky::log::info("local service: stopping");
  service.stop();
  return 0;
}

}  // namespace services

#include "services/local_service.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/files/read_file.h"
#include "engine/log/log.h"
#include "services/date_time.h"
#include "services/web_root.h"

namespace services {
namespace {

constexpr const char* kProbePage =
    "<!DOCTYPE html>\n<html><head><title>Skydisc local service</title></head>"
    "<body><p>Skydisc local service is running.</p></body></html>\n";

// Each connection holds a worker until it has been answered or has timed out; idle connections
// time out after a second, and at most kWorkers are served at once with kMaxWaiting more queued
// (the listener waits beyond that, leaving the rest to the system's backlog).
constexpr std::size_t kWorkers = 64;
constexpr std::size_t kMaxWaiting = 256;
constexpr time_t kIdleSeconds = 1;

class BoundedPool final : public httplib::TaskQueue {
 public:
  explicit BoundedPool(std::size_t workers) {
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  ~BoundedPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return waiting_.size() < kMaxWaiting || stopping_; });
    waiting_.push_back(std::move(fn));
    ready_.notify_one();
  }

  // Serves what is queued, then stops the workers.
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) return;
        fn = std::move(waiting_.front());
        waiting_.pop_front();
      }
      room_.notify_one();
      fn();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> waiting_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

constexpr std::uintmax_t kMaxPageFile = 64u << 20;

// The browser page's files. Cross-origin isolation lets the page share memory with its worker
// threads; no-cache makes a rebuilt page load at once.
void servePage(httplib::Server& server, const std::filesystem::path& root) {
  server.Get(R"(/.*)", [root](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::filesystem::path> file = webRootFile(root, req.path);
    sky::files::FileRead read;
    if (file) read = sky::files::readRegular(*file, kMaxPageFile);
    if (!read.ok) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
    res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    res.set_header("Cross-Origin-Resource-Policy", "same-origin");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::move(read.bytes), std::string(webContentType(*file)));
  });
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
  auto server = std::make_unique<httplib::Server>();
  // One request per connection, so idle keep-alive connections hold no worker thread.
  server->set_keep_alive_max_count(1);
  server->set_keep_alive_timeout(kIdleSeconds);
  server->set_read_timeout(kIdleSeconds, 0);
  server->set_write_timeout(kIdleSeconds, 0);
  server->new_task_queue = [] { return new BoundedPool(kWorkers); };
  // Address reuse only: the library's default also shares the port with another listener,
  // which would hide a busy port.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (webRoot_.empty())
    server->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content(kProbePage, "text/html"); });
  server->Get("/time.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(formatTimeText(DateTime::deviceNow()), "text/plain");
  });
  if (!webRoot_.empty()) servePage(*server, webRoot_);
  int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    sky::log::error(sky::str("local service: cannot listen on 127.0.0.1:", port));
    return false;
  }
  port_ = bound;
  server_ = std::move(server);
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  // stop() only takes effect once the server loop runs, so wait for it (briefly).
  for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

bool LocalService::running() const { return server_ && server_->is_running(); }

std::string LocalService::url(const std::string& path) const { return sky::str("http://127.0.0.1:", port_, path); }

int serveLocalUntilSignalled(int port, const std::filesystem::path& webRoot) {
  // Block the signals first, so the server's threads inherit the mask and sigwait gets them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  LocalService service;
  if (!webRoot.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(webRoot, ec)) {
      sky::log::error(sky::str("local service: the web root ", webRoot.string(), " is not a folder"));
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

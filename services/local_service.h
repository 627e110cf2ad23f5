// A small HTTP service on the loopback address for machines without internet: the probe page
// at "/" and the time service at "/time.php" (the machine's local time as day-month-year "#"
// hour:minute:second, the zone the device clock that stands in for it offline reads). With a web
// root it also serves the browser build's page from that folder (then "/" is the page),
// cross-origin isolated as the page's threads need. It runs on its own thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace services {

class HttpServer;

class LocalService {
 public:
  LocalService();
  ~LocalService();  // stops
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  // Serve the files of this folder too (before start).
  void setWebRoot(std::filesystem::path root) { webRoot_ = std::move(root); }
  // Listens on 127.0.0.1:port (0: a free port). False, with a log line, when it cannot.
  bool start(int port = 0);
  void stop();
  bool running() const;
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(const std::string& path) const;

 private:
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::filesystem::path webRoot_;
};

// For `skydisc --serve-local PORT [--web-root DIR]`: serves until the process gets SIGINT or
// SIGTERM. Returns the process exit code.
int serveLocalUntilSignalled(int port, const std::filesystem::path& webRoot = {});

}  // namespace services

// Web requests for the game: HTTP(S) GET with a time-out, picture downloads, and files
// packaged with the game. Transfers run on a worker thread owned by the client; the main
// thread polls isDone() (a routine waits on it) and then reads the result.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sky {

namespace net_detail {
struct Shared;
}

// One request. Every accessor is safe from any thread; the result is fixed once isDone().
class WebRequest {
 public:
  enum class Kind { Text, Picture };

  WebRequest(std::string url, double timeoutSeconds, Kind kind);
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  double timeoutSeconds() const { return timeoutSeconds_; }
  Kind kind() const { return kind_; }

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Done without error. HTTP answers of 400 and above count as errors.
  bool ok() const;
  long status() const;  // the HTTP status; 0 for packaged files and transport failures
  std::string text() const;
  std::vector<uint8_t> bytes() const;
  std::string error() const;  // empty unless the request failed

  // Abandons the request: a transfer under way is aborted and its result dropped. The
  // request then reads as done with the error "request disposed".
  void dispose();
  bool isDisposed() const { return disposed_.load(std::memory_order_acquire); }

  // Used by the client's worker.
  void finish(long status, std::vector<uint8_t> body, std::string error);
  void attach(std::weak_ptr<net_detail::Shared> owner) { owner_ = std::move(owner); }

 private:
  const std::string url_;
  const double timeoutSeconds_;
  const Kind kind_;
  std::weak_ptr<net_detail::Shared> owner_;  // set before the request is handed out
  std::atomic<bool> done_{false};
  std::atomic<bool> disposed_{false};
  mutable std::mutex mutex_;
  long status_ = 0;
  std::vector<uint8_t> body_;
  std::string error_;
};

class WebClient {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 1u << 20;  // 1 MiB

  // assetsDir is the folder that the "jar:file://…!/assets/NAME" form reads from.
  explicit WebClient(std::filesystem::path assetsDir, std::size_t maxBytes = kDefaultMaxBytes);
  ~WebClient();  // aborts what is still running and joins the worker
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Addresses: http:// and https:// go to the network; "file://PATH" reads PATH; and
  // "jar:file://<package>!/assets/NAME" reads NAME under the assets folder (no "..", no
  // absolute names). A time-out of 0 or less means none.
  std::shared_ptr<WebRequest> get(std::string url, double timeoutSeconds);
  // The same, but the answer must be a PNG or JPEG picture.
  std::shared_ptr<WebRequest> getPicture(std::string url, double timeoutSeconds);

  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // Requests handed out that are not done yet and that someone still holds (a caller waits on them).
  std::size_t pending() const;
  std::size_t maxBytes() const { return maxBytes_; }

  // The address of a packaged file, in the form the game builds it.
  static std::string packagedAddress(const std::string& packagePath, const std::string& name);

 private:
  std::shared_ptr<WebRequest> start(std::string url, double timeoutSeconds, WebRequest::Kind kind);
  std::shared_ptr<WebRequest> handOut(std::shared_ptr<WebRequest> request);  // counted by pending() until done
  void run();

  std::filesystem::path assetsDir_;
  std::size_t maxBytes_;
  std::shared_ptr<net_detail::Shared> shared_;
  mutable std::mutex handedOutMutex_;
  mutable std::vector<std::weak_ptr<WebRequest>> handedOut_;  // pruned by pending()
  std::thread worker_;
};

}  // namespace sky

// The local service's HTTP/1.1 server: GET and HEAD on the loopback address, one request per
// connection, every connection on one poll() loop. Nothing a client does can hold it: the request's
// headers have a total deadline and a size cap, a request with a body is refused unread, a file is
// sent a chunk at a time as the client takes it, and a full house makes room by dropping the
// connection nearest its own deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct HttpRequest {
  std::string method;  // GET or HEAD
  std::string target;  // as sent, not decoded: "/a%20b.js?x=1"
  std::string acceptEncoding, ifNoneMatch;  // those headers' values, empty when absent
  std::string path() const { return target.substr(0, target.find_first_of("?#")); }
};

// A text body, or a regular file streamed from disk (a single byte range of it when asked).
struct HttpReply {
  int status = 200;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::filesystem::path file;  // when not empty, the body; an unreadable file is a 404
};

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

struct HttpLimits {
  std::chrono::milliseconds headerDeadline{2000};  // from accept to the end of the headers
  std::chrono::milliseconds stallTimeout{10000};   // a reply the client takes nothing of for this long
  std::size_t maxHeaderBytes = 8192;
  std::size_t maxConnections = 256;
  std::size_t chunkBytes = 64 * 1024;  // what a connection holds of a file at a time
};

// The parts of a "Range: bytes=..." header that one reply can serve: a single range within a file
// of size bytes, as [first, last]. Several ranges, another unit or a malformed value give nothing
// (the whole file is sent); unsatisfiable is a range that starts past the end.
struct ByteRange {
  std::uint64_t first = 0, last = 0;
  bool unsatisfiable = false;
};
std::optional<ByteRange> parseSingleRange(std::string_view header, std::uint64_t size);

class HttpServer {
 public:
  explicit HttpServer(HttpHandler handler, HttpLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1:port (0: a free one) and listens; the bound port, or -1 with errno's reason in error.
  int listen(int port, std::string* error);
  // Serves until stop(), on the caller's thread.
  void run();
  // From any thread.
  void stop();
  bool running() const { return running_.load(); }

 private:
  struct Connection;
  void acceptAll(std::vector<Connection>& connections);
  void readFrom(Connection& c);
  void writeTo(Connection& c);
  void answer(Connection& c);
  void startReply(Connection& c, HttpReply reply, bool head, std::string_view range);

  HttpHandler handler_;
  HttpLimits limits_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace services

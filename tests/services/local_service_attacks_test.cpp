// Hostile clients of the local service with a web root: many ranges, trickled headers, request
// bodies, oddly formed requests. Each talks raw HTTP over a socket.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "services/local_service.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int connectTo(int port, std::chrono::milliseconds timeout) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval tv{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Everything the server sends until it closes (or the timeout passes).
std::string readAll(int fd) {
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, static_cast<size_t>(n));
  return got;
}

// Whether the server closes the connection before the deadline (reading and dropping what it sends).
bool hungUpBy(int fd, std::chrono::steady_clock::time_point deadline) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    timeval tv{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

std::string exchange(int port, const std::string& request, std::chrono::milliseconds timeout = 3000ms) {
  const int fd = connectTo(port, timeout);
  if (fd < 0) return "";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply = readAll(fd);
  close(fd);
  return reply;
}

std::string statusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }
std::string body(const std::string& reply) {
  const size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "" : reply.substr(at + 4);
}
std::string header(const std::string& reply, const std::string& name) {
  const size_t at = reply.find("\r\n" + name + ": ");
  if (at == std::string::npos || at > reply.find("\r\n\r\n")) return "";
  const size_t from = at + name.size() + 4;
  return reply.substr(from, reply.find("\r\n", from) - from);
}

class LocalServiceAttacks : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("skydisc_attacks_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "index.html") << "<html>page</html>";
    std::ofstream(root_ / "100%.txt") << "a hundred per cent";
    for (int i = 0; i < 65536; ++i) file_ += static_cast<char>('a' + i % 26);
    std::ofstream(root_ / "big.data", std::ios::binary) << file_;
    service_.setWebRoot(root_);
    ASSERT_TRUE(service_.start(0));
  }
  void TearDown() override {
    service_.stop();
    fs::remove_all(root_);
  }
  std::string get(const std::string& path, const std::string& headers = "") {
    return exchange(service_.port(), "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
  }
  fs::path root_;
  std::string file_;
  services::LocalService service_;
};

// Hundreds of ranges used to be answered as that many copies of the file, built in memory: one
// request could exhaust it. Several ranges now get the file once; one range gets just that part.
TEST_F(LocalServiceAttacks, ManyRangesGetTheFileOnceAndOneRangeItsBytes) {
  std::string ranges = "bytes=0-";
  for (int i = 0; i < 300; ++i) ranges += ",0-";
  const std::string many = get("/big.data", "Range: " + ranges + "\r\n");
  EXPECT_EQ(statusLine(many), "HTTP/1.1 200 OK");
  EXPECT_EQ(header(many, "Content-Length"), std::to_string(file_.size()));
  EXPECT_TRUE(body(many) == file_);  // (not printed: 64 KB)

  const std::string one = get("/big.data", "Range: bytes=100-109\r\n");
  EXPECT_EQ(statusLine(one), "HTTP/1.1 206 Partial Content");
  EXPECT_EQ(header(one, "Content-Range"), "bytes 100-109/65536");
  EXPECT_EQ(body(one), file_.substr(100, 10));

  const std::string past = get("/big.data", "Range: bytes=65536-\r\n");
  EXPECT_EQ(statusLine(past), "HTTP/1.1 416 Range Not Satisfiable");
  EXPECT_EQ(header(past, "Content-Range"), "bytes */65536");
}

// Clients that send their headers a byte at a time held the server's workers for as long as they
// kept trickling, and a real request waited behind them. Headers now have a total deadline, and
// a request that arrives whole is answered while any number of them trickle.
TEST_F(LocalServiceAttacks, TricklingClientsNeitherStayNorDelayARealRequest) {
  std::vector<int> slow;
  for (int i = 0; i < 100; ++i) {
    const int fd = connectTo(service_.port(), 6000ms);
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4000, 'a');
    for (size_t i = 0; i < request.size() && !done; ++i) {
      for (int fd : slow) send(fd, &request[i], 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(300ms);
  const std::string real = get("/");
  EXPECT_EQ(statusLine(real), "HTTP/1.1 200 OK");
  EXPECT_EQ(body(real), "<html>page</html>");
  // Within the deadline and a margin the server has hung up on every trickler.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  int closed = 0;
  for (int fd : slow) closed += hungUpBy(fd, deadline);
  EXPECT_EQ(closed, 100);
  done = true;
  trickle.join();
  for (int fd : slow) close(fd);
}

// A body was read whole before the answer, however large; nothing here takes one, so the answer
// comes before any of it is read.
TEST_F(LocalServiceAttacks, RequestsWithABodyAreRefusedUnread) {
  const int fd = connectTo(service_.port(), 3000ms);
  ASSERT_GE(fd, 0);
  const std::string request =
      "POST /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 500000000\r\n\r\n" + std::string(1024, 'x');
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buffer[256] = {};
  const ssize_t n = recv(fd, buffer, sizeof buffer - 1, 0);
  close(fd);
  ASSERT_GT(n, 0);
  EXPECT_EQ(statusLine(buffer), "HTTP/1.1 413 Content Too Large");
  EXPECT_EQ(statusLine(get("/", "Transfer-Encoding: chunked\r\n")), "HTTP/1.1 413 Content Too Large");
}

TEST_F(LocalServiceAttacks, OddRequestsGetAClearStatus) {
  struct Case {
    const char* request;
    const char* status;
  } cases[] = {
      {"GET /100%25.txt HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},  // "%25" is decoded once
      {"GET /index.html?v=2 HTTP/1.0\r\n\r\n", "HTTP/1.1 200 OK"},
      {"GET /time.php HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK"},
      {"GET /nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"DELETE /index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
      {"GET /index.html HTTP/2.0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/1.1\r\n folded: line\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) EXPECT_EQ(statusLine(exchange(service_.port(), c.request)), c.status) << c.request;
  EXPECT_EQ(body(get("/100%25.txt")), "a hundred per cent");
  const std::string huge = get("/", "X-Big: " + std::string(10000, 'b') + "\r\n");
  EXPECT_EQ(statusLine(huge), "HTTP/1.1 431 Request Header Fields Too Large");
  // HEAD: the headers of the reply, no body.
  const std::string head = exchange(service_.port(), "HEAD /big.data HTTP/1.1\r\n\r\n");
  EXPECT_EQ(header(head, "Content-Length"), "65536");
  EXPECT_EQ(body(head), "");
}

}  // namespace

/*
 * Serves HTTP from a single poll loop in run(), where a connection goes from Headers to Reply to
 * Linger and is then closed. readFrom gathers bytes up to the blank line, answer parses them and
 * calls the handler, startReply builds the reply's head and opens its file, and writeTo sends what
 * the socket will take. Each stage sets a deadline that run() enforces. listen() must succeed
 * before run(), and the handler runs on the loop's thread, so a slow one delays all the other
 * connections.
 */
#include "services/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/log/log.h"

namespace services {
namespace {

using Clock = std::chrono::steady_clock;

// After the reply the connection reads and drops what the client still sends for a moment before
// closing, so that closing on unread bytes does not reset the connection before the reply is read.
constexpr std::chrono::milliseconds kLinger{1000};
// When descriptors run out, the waiting client keeps the listener readable and poll would return
// at once again and again; run() leaves the listener out for this long.
constexpr std::chrono::milliseconds kAcceptPause{100};
constexpr int kChunksPerTurn = 4;  // a fast reader does not keep the loop from the others
// With readFrom's 4096-byte buffer this is at most 64 KiB from one client in a turn.
constexpr int kReadsPerTurn = 16;

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
  }
}

HttpReply plain(int status, const char* text) {
  HttpReply r;
  r.status = status;
  r.body = text;
  return r;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // The casts matter: tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool isTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// The whole text must be one unsigned number: "", "+5", "12x" and a value past 64 bits all give
// null.
std::optional<std::uint64_t> digits(std::string_view s) {
  std::uint64_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The Range value stays outside HttpRequest, so the handler does not see it; startReply applies it
// to whatever file the handler names.
struct Head {
  int refusal = 0;  // a status to answer with instead of the handler
  HttpRequest request;
  std::string range;
};

Head refused(int status) {
  Head h;
  h.refusal = status;
  return h;
}

// The request line and headers, without the blank line that ends them.
Head parseHead(std::string_view text) {
  Head h;
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find("\r\n", start);
    // The last piece is pushed even without a line end, so lines is never empty and front() below
    // is valid.
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  const std::string_view line = lines.front();
  // Splitting at the first and last space leaves stray spaces in the target, where the character
  // check refuses them: "GET /a b HTTP/1.1" gives the target "/a b". A line with a single space
  // has no version and is refused too.
  const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string_view::npos || sp2 == sp1) return refused(400);
  const std::string_view method = line.substr(0, sp1), target = line.substr(sp1 + 1, sp2 - sp1 - 1),
                         version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return refused(400);
  if (method.empty() || !std::all_of(method.begin(), method.end(), isTokenChar)) return refused(400);
  for (unsigned char c : target)
    if (c <= 0x20 || c >= 0x7F) return refused(400);
  // Only noted here and refused after the loop, so a malformed header later on gives 400 rather
  // than 413.
  bool body = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    const size_t colon = l.find(':');
    // No folded lines, no space before the colon, no control characters in a value.
    if (colon == 0 || colon == std::string_view::npos) return refused(400);
    const std::string_view name = l.substr(0, colon), value = trim(l.substr(colon + 1));
    if (!std::all_of(name.begin(), name.end(), isTokenChar)) return refused(400);
    for (unsigned char c : value)
      if ((c < 0x20 && c != '\t') || c == 0x7F) return refused(400);
    // "Content-Length: 0" passes as no body. Where one of the stored headers is repeated, the last
    // value wins.
    if (equalsNoCase(name, "Content-Length")) body = body || value != "0";
    else if (equalsNoCase(name, "Transfer-Encoding")) body = true;
    else if (equalsNoCase(name, "Range")) h.range = std::string(value);
    else if (equalsNoCase(name, "Accept-Encoding")) h.request.acceptEncoding = std::string(value);
    else if (equalsNoCase(name, "If-None-Match")) h.request.ifNoneMatch = std::string(value);
  }
  // Nothing here reads a body: refuse one before a byte of it is read.
  if (body) return refused(413);
  // Tested after the body, so a POST with a body gets 413 and one without gets 405.
  if (method != "GET" && method != "HEAD") return refused(405);
  if (target.empty() || target.front() != '/') return refused(400);
  // Copies are needed: the views point into the connection's input, which answer() frees as soon
  // as this returns.
  h.request.method = std::string(method);
  h.request.target = std::string(target);
  return h;
}

}  // namespace

// For a file of 1000 bytes, "bytes=-300" gives 700 to 999, "bytes=900-2000" gives 900 to 999,
// "bytes=1000-" is unsatisfiable and "bytes=5-2" gives null.
std::optional<ByteRange> parseSingleRange(std::string_view header, std::uint64_t size) {
  header = trim(header);
  if (!header.starts_with("bytes=")) return std::nullopt;
  const std::string_view wanted = trim(header.substr(6));
  if (wanted.find(',') != std::string_view::npos) return std::nullopt;
  const size_t dash = wanted.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view a = trim(wanted.substr(0, dash)), b = trim(wanted.substr(dash + 1));
  ByteRange r;
  if (a.empty()) {  // the last b bytes
    const auto n = digits(b);
    if (!n) return std::nullopt;
    // Catching an empty file here also keeps size - 1 below from wrapping round.
    if (*n == 0 || size == 0) return ByteRange{0, 0, true};
    r.first = *n >= size ? 0 : size - *n;
    r.last = size - 1;
    return r;
  }
  const auto first = digits(a);
  // An open end becomes the largest number, which the min below cuts to the file's last byte.
  const auto last = b.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : digits(b);
  if (!first || !last || *last < *first) return std::nullopt;
  // With size 0 any start lands here, so size - 1 is not reached.
  if (*first >= size) return ByteRange{0, 0, true};
  r.first = *first;
  r.last = std::min(*last, size - 1);
  return r;
}

enum class Stage { Headers, Reply, Linger };

// Has no destructor that closes the descriptors, because the vector moves connections about and a
// move copies the plain numbers. Whoever drops one must call close() first.
struct HttpServer::Connection {
  int fd = -1;
  Stage stage = Stage::Headers;
  // Fixed from accept during Headers, pushed forward by each successful send during Reply, and
  // fixed again during Linger.
  Clock::time_point deadline;
  std::string in;
  std::string out;
  std::size_t outAt = 0;
  int file = -1;
  // The offset of the next read, and how many bytes of the promised length are still to be read.
  std::uint64_t fileAt = 0, fileLeft = 0;

  // Only marks the entry with fd -1; run() erases it later, so indexes hold while events are
  // served. Calling it twice is harmless, and the swaps give the strings' memory back.
  void close() {
    if (file >= 0) ::close(file);
    if (fd >= 0) ::close(fd);
    fd = file = -1;
    std::string().swap(in);
    std::string().swap(out);
  }
};

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits) : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() {
  if (listener_ >= 0) ::close(listener_);
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

int HttpServer::listen(int port, std::string* error) {
  auto fail = [&](const char* what) {
    // The reason is read first, since closing the listener may change errno.
    if (error) *error = sky::str(what, ": ", std::strerror(errno));
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return -1;
  };
  if (listener_ >= 0 || port < 0 || port > 65535) {
    // No system call has failed here, so errno is set by hand for fail() to describe.
    errno = EINVAL;
    return fail("listen");
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return fail("socket");
  // Address reuse only, never port sharing: a busy port must show as busy.
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail("bind");
  if (::listen(listener_, SOMAXCONN) != 0) return fail("listen");
  socklen_t length = sizeof address;
  // With port 0 the system picks the port, so the number is read back from the socket.
  if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return fail("getsockname");
  // Both ends are non-blocking: run() can drain the pipe until it is empty, and stop() cannot hang
  // on a full one.
  if (wake_[0] < 0 && pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return fail("pipe");
  running_ = true;
  return ntohs(address.sin_port);
}

void HttpServer::stop() {
  // Set before the byte is written, so the loop that the byte wakes already sees it. Nothing
  // clears it, so a later run() returns at once.
  stopping_ = true;
  if (wake_[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
  }
}

void HttpServer::run() {
  std::vector<Connection> connections;
  std::vector<pollfd> polled;
  Clock::time_point acceptPausedUntil{};
  while (listener_ >= 0 && !stopping_) {
    const Clock::time_point now = Clock::now();
    polled.clear();
    // The order is fixed: the wake pipe at 0, the listener at 1, connection i at i + 2. No
    // connection may be added or erased between filling this list and serving its events.
    polled.push_back({wake_[0], POLLIN, 0});
    const bool accepting = now >= acceptPausedUntil;
    // poll ignores an entry of -1 and reports no events for it, which keeps the places of the
    // others during a pause.
    polled.push_back({accepting ? listener_ : -1, POLLIN, 0});
    Clock::time_point next = accepting ? Clock::time_point::max() : acceptPausedUntil;
    for (const Connection& c : connections) {
      polled.push_back({c.fd, static_cast<short>(c.stage == Stage::Reply ? POLLOUT : POLLIN), 0});
      next = std::min(next, c.deadline);
    }
    // Waits without limit when there is no deadline. Otherwise the wait is rounded up, so a
    // deadline 0.4 ms away waits 1 ms instead of spinning on 0, and one already past waits 0.
    int timeout = -1;
    if (next != Clock::time_point::max())
      timeout = static_cast<int>(
          std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count(), 0, 60000));
    // After an interrupted call the revents are still the zeros set above, so the pass only checks
    // deadlines.
    if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
      sky::log::error(sky::str("local service: poll failed: ", std::strerror(errno)));
      break;
    }
    if (polled[0].revents) {
      char drain[64];
      while (::read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    for (size_t i = 0; i < connections.size(); ++i) {
      const short events = polled[i + 2].revents;
      // Hang-ups and errors count too: the read or write that follows meets the failure and closes
      // the connection.
      if (!events) continue;
      Connection& c = connections[i];
      if (c.stage == Stage::Reply) writeTo(c);
      else readFrom(c);
    }
    const Clock::time_point after = Clock::now();
    for (Connection& c : connections)
      if (c.fd >= 0 && after >= c.deadline) c.close();
    // Before accepting, so that places just freed count towards the connection limit.
    std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
    if (polled[1].revents) {
      acceptAll(connections);
      // Relies on acceptAll leaving errno as the failure that ended it, or 0 after a full batch.
      if (errno == EMFILE || errno == ENFILE) acceptPausedUntil = Clock::now() + kAcceptPause;
    }
  }
  for (Connection& c : connections) c.close();
  running_ = false;
}

void HttpServer::acceptAll(std::vector<Connection>& connections) {
  // Bounded so that a rush of new clients cannot keep the loop from those already connected; the
  // rest wait for the next turn.
  for (int i = 0; i < 64; ++i) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // A full house drops the connection nearest its deadline, which is about to go anyway: slow
    // clients can crowd each other out but never a request that arrives whole.
    if (connections.size() >= limits_.maxConnections) {
      auto oldest = std::min_element(connections.begin(), connections.end(),
                                     [](const Connection& a, const Connection& b) { return a.deadline < b.deadline; });
      oldest->close();
      *oldest = std::move(connections.back());
      // The last entry has filled the gap; order does not matter, as the poll list is rebuilt each
      // turn.
      connections.pop_back();
    }
    Connection c;
    c.fd = fd;
    // Reads do not extend this, so sending headers a byte at a time gains a client nothing.
    c.deadline = Clock::now() + limits_.headerDeadline;
    connections.push_back(std::move(c));
  }
  errno = 0;
}

void HttpServer::readFrom(Connection& c) {
  char buffer[4096];
  // A few reads a turn: a client that keeps sending (after a refusal, say) cannot hold the loop.
  for (int reads = 0; reads < kReadsPerTurn; ++reads) {
    const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      c.close();
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (c.stage == Stage::Linger) continue;  // dropped
    // The blank line may be split between two reads, such as "\r\n\r" and then "\n", so the search
    // steps back three bytes.
    const size_t searchFrom = c.in.size() < 3 ? 0 : c.in.size() - 3;
    c.in.append(buffer, static_cast<size_t>(n));
    const size_t end = c.in.find("\r\n\r\n", searchFrom);
    if (end == std::string::npos && c.in.size() <= limits_.maxHeaderBytes) continue;
    // A blank line found too late is refused as well: with a limit of 8192, end may be 8188 at
    // most.
    if (end == std::string::npos || end + 4 > limits_.maxHeaderBytes) {
      startReply(c, plain(431, "request headers too large\n"), false, {});
    } else {
      // Cuts off the blank line, which parseHead does not expect, and whatever followed it; a
      // second request sent along is not answered.
      c.in.resize(end);
      answer(c);
    }
    return;
  }
}

void HttpServer::answer(Connection& c) {
  Head head = parseHead(c.in);
  std::string().swap(c.in);
  if (head.refusal == 413) return startReply(c, plain(413, "request bodies are not accepted\n"), false, {});
  if (head.refusal == 405) {
    HttpReply r = plain(405, "only GET and HEAD\n");
    r.headers.emplace_back("Allow", "GET, HEAD");
    return startReply(c, std::move(r), false, {});
  }
  if (head.refusal) return startReply(c, plain(head.refusal, "bad request\n"), false, {});
  const bool isHead = head.request.method == "HEAD";
  startReply(c, handler_(head.request), isHead, head.range);
}

// The calls to itself for 404 and 416 pass a plain reply without a file, so they go one level
// deep.
void HttpServer::startReply(Connection& c, HttpReply reply, bool head, std::string_view range) {
  std::uint64_t length = reply.body.size(), first = 0;
  std::string extra;
  if (!reply.file.empty()) {
    struct stat st {};
    // O_NONBLOCK keeps a named pipe from blocking the loop at open. Type and size are then taken
    // from the open descriptor, so they belong to the very file that is sent.
    const int file = ::open(reply.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0 || ::fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
      if (file >= 0) ::close(file);
      return startReply(c, plain(404, "not found\n"), head, {});
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    length = size;
    extra = "Accept-Ranges: bytes\r\n";
    // A range applies only when the handler answered 200; other statuses send the file whole.
    if (const auto r = reply.status == 200 ? parseSingleRange(range, size) : std::nullopt; r && r->unsatisfiable) {
      ::close(file);
      HttpReply refused = plain(416, "range not satisfiable\n");
      refused.headers.emplace_back("Content-Range", sky::str("bytes */", size));
      return startReply(c, std::move(refused), head, {});
    } else if (r) {
      reply.status = 206;
      first = r->first;
      // Both ends are included: 700 to 999 is 300 bytes.
      length = r->last - r->first + 1;
      extra += sky::str("Content-Range: bytes ", r->first, "-", r->last, "/", size, "\r\n");
    }
    // HEAD needed the file only for its length; c.file stays -1, so nothing is streamed.
    if (head) ::close(file);
    else c.file = file;
  }
  std::string& out = c.out;
  out = sky::str("HTTP/1.1 ", reply.status, " ", reason(reply.status), "\r\nContent-Type: ", reply.contentType,
                 "\r\nContent-Length: ", length, "\r\n", extra);
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (!head && c.file < 0) out += reply.body;
  c.outAt = 0;
  c.fileAt = first;
  c.fileLeft = c.file >= 0 ? length : 0;
  c.stage = Stage::Reply;
  c.deadline = Clock::now() + limits_.stallTimeout;
  // Tries at once instead of waiting for poll to report room.
  writeTo(c);
}

// Sends out from outAt and, when it is used up, refills it from the file; the reply's head goes
// through the same buffer first.
void HttpServer::writeTo(Connection& c) {
  for (int chunks = 0;;) {
    if (c.outAt == c.out.size()) {
      if (c.fileLeft == 0) {
        // All sent: read out what the client still says, then close.
        ::shutdown(c.fd, SHUT_WR);
        if (c.file >= 0) ::close(c.file);
        c.file = -1;
        std::string().swap(c.out);
        c.stage = Stage::Linger;
        c.deadline = Clock::now() + kLinger;
        return;
      }
      // Leaves with the stage still Reply, so the next turn carries on from the same offset.
      if (++chunks > kChunksPerTurn) return;
      const auto want = static_cast<size_t>(std::min<std::uint64_t>(limits_.chunkBytes, c.fileLeft));
      c.out.resize(want);
      const ssize_t n = ::pread(c.file, c.out.data(), want, static_cast<off_t>(c.fileAt));
      // The length has already been promised, so no error reply can follow; closing early lets the
      // client see that the body is short.
      if (n <= 0) {  // the file shrank or failed under us: the reply cannot be finished
        c.close();
        return;
      }
      c.out.resize(static_cast<size_t>(n));
      c.outAt = 0;
      // Counts what was read, not what was wanted, since a read may come back short.
      c.fileAt += static_cast<std::uint64_t>(n);
      c.fileLeft -= static_cast<std::uint64_t>(n);
    }
    // MSG_NOSIGNAL turns a vanished client into an error return; the signal would by default end
    // the process.
    const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) c.close();
      return;
    }
    c.outAt += static_cast<size_t>(n);
    c.deadline = Clock::now() + limits_.stallTimeout;
  }
}

}  // namespace services

/*
 * Maps a request path to a file inside a served folder, then works out which bytes and cache
 * headers answer the request. webRootFile yields a canonical path, and webRootReply relies on that
 * when it compares parent folders. webRootReply picks a compressed copy if the client accepts one
 * and it is no older than the plain file, and only then builds the entity tag, which depends on
 * that choice. Nothing is remembered between calls, so a changed file shows in the next reply.
 */
#include "services/web_root.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/net/local_address.h"

namespace services {
namespace fs = std::filesystem;
std::optional<fs::path> webRootFile(const fs::path& root, std::string_view requestPath) {
  const size_t cut = requestPath.find_first_of("?#");
  if (cut != std::string_view::npos) requestPath = requestPath.substr(0, cut);
  if (requestPath.empty() || requestPath.front() != '/' || requestPath.size() > 1024) return std::nullopt;
  // Decoding comes before the split, so an escaped dot or slash is checked below as the character
  // it stands for.
  const std::optional<std::string> decoded = sky::net::percentDecode(requestPath);
  if (!decoded) return std::nullopt;
  // Segment by segment: no "..", nothing a file system might read as a separator or an end.
  fs::path relative;
  // Starts past the leading slash. "/a//b/" gives "a", "", "b" and "", of which the empty ones are
  // dropped, leaving a/b; "/" leaves nothing and so means the folder itself.
  size_t start = 1;
  while (start <= decoded->size()) {
    size_t end = decoded->find('/', start);
    if (end == std::string::npos) end = decoded->size();
    const std::string segment = decoded->substr(start, end - start);
    for (unsigned char c : segment)
      if (c < 0x20 || c == 0x7F || c == '\\') return std::nullopt;
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") relative /= segment;
    start = end + 1;
  }
  std::error_code ec;
  // The base is resolved as the file is below. Otherwise a root reached through a link would not
  // match the resolved path of its own files.
  const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec) return std::nullopt;
  fs::path file = base / relative;
  if (fs::is_directory(file, ec)) file /= "index.html";
  // Links are followed to where they lead, which must still be inside the folder.
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec || !sky::net::isWithin(base, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

std::string_view webContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";  // .data, the packaged assets
}

// --- Compressed copies and validators.
namespace {

constexpr size_t kMaxHeader = 1024;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whether a comma-separated header names the coding with a weight above zero ("br;q=0" refuses).
bool accepts(std::string_view header, std::string_view coding) {
  while (!header.empty()) {
    const size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const size_t semi = item.find(';');
    // The first item that names the coding settles the answer. In "gzip;q=0.5, br" a search for
    // "br" skips the first item and accepts the second, which has no weight.
    if (trim(item.substr(0, semi)) != coding) continue;
    if (semi == std::string_view::npos) return true;
    const std::string_view param = trim(item.substr(semi + 1));
    if (param.substr(0, 2) != "q=") return true;
    const std::string_view q = param.substr(2);
    return q.find_first_not_of("0.") != std::string_view::npos;  // "0", "0.0", "0.000" refuse
  }
  return false;
}

// Dropping "W/" lets a weak tag match its strong form, as HTTP compares tags for If-None-Match.
// Splitting at commas suits the tags made here, which hold only hex digits, dashes and a coding
// name between their quotes.
bool namesTag(std::string_view header, std::string_view etag) {
  while (!header.empty()) {
    const size_t comma = header.find(',');
    std::string_view tag = trim(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == "*" || tag == etag) return true;
  }
  return false;
}

// Size and modification time (ns since the epoch) of a regular file.
struct Stamp {
  // Nanoseconds serve the tag and the age comparison; whole seconds serve the date header, which
  // has no finer unit.
  unsigned long long size = 0, ns = 0;
  std::time_t seconds = 0;
};
std::optional<Stamp> stampOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return Stamp{static_cast<unsigned long long>(st.st_size),
               static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull + static_cast<unsigned long long>(st.st_mtim.tv_nsec),
               st.st_mtim.tv_sec};
}

// The names come from fixed tables because HTTP dates are in English, while strftime follows the
// locale. Zero gives "Thu, 01 Jan 1970 00:00:00 GMT", 29 characters.
std::string httpDate(std::time_t secs) {
  std::tm tm{};
  gmtime_r(&secs, &tm);
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char out[40];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

}  // namespace

WebRootReply webRootReply(const fs::path& file, std::string_view acceptEncoding, std::string_view ifNoneMatch) {
  // An overlong header counts as absent: the client gets the plain file or a full reply instead of
  // an error.
  if (acceptEncoding.size() > kMaxHeader) acceptEncoding = {};
  if (ifNoneMatch.size() > kMaxHeader) ifNoneMatch = {};
  WebRootReply reply;
  reply.body = file;
  const std::optional<Stamp> stamp = stampOf(file);
  if (!stamp) return reply;  // gone meanwhile: the server's read fails as for any missing file
  // Order is preference: "br" wins when both are accepted, whatever their weights.
  for (const auto& [coding, ext] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
    if (!accepts(acceptEncoding, coding)) continue;
    fs::path copy = file;
    copy += ext;
    // Beside the file for real (not a link elsewhere), and written after it.
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(copy, ec);
    if (ec || real.parent_path() != file.parent_path()) continue;
    // weakly_canonical also takes a path that does not exist, so a missing copy is noticed here. A
    // copy with the same time as the file still counts as current.
    const std::optional<Stamp> written = stampOf(real);
    if (!written || written->ns < stamp->ns) continue;
    reply.body = real;
    reply.encoding = coding;
    break;
  }
  char tag[80];
  // Size and time are those of the plain file, in hex: 255 bytes at 16 ns served as br give
  // "ff-10-br". The suffix keeps a cached compressed body from being taken for the plain one.
  std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", stamp->size, stamp->ns, reply.encoding.empty() ? "" : "-",
                reply.encoding.c_str());
  reply.etag = tag;
  reply.lastModified = httpDate(stamp->seconds);
  reply.notModified = namesTag(ifNoneMatch, reply.etag);
  return reply;
}

}  // namespace services

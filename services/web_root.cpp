/*
 * Maps a request path to a file under the web folder and names its content type. webRootFile
 * checks twice: first the decoded text, segment by segment, then the real location on disk after
 * links are resolved. Either check can refuse, and a refusal is an empty result with no reason
 * given.
 */
#include "services/web_root.h"

#include <string>
#include <system_error>

#include "engine/net/local_address.h"

namespace services {
namespace fs = std::filesystem;
std::optional<fs::path> webRootFile(const fs::path& root, std::string_view requestPath) {
  // The cut comes before decoding, so an escaped "%3F" stays part of the file name and does not
  // start a query.
  const size_t cut = requestPath.find_first_of("?#");
  if (cut != std::string_view::npos) requestPath = requestPath.substr(0, cut);
  if (requestPath.empty() || requestPath.front() != '/' || requestPath.size() > 1024) return std::nullopt;
  const std::optional<std::string> decoded = sky::net::percentDecode(requestPath);
  if (!decoded) return std::nullopt;
  // Segment by segment: no "..", nothing a file system might read as a separator or an end.
  fs::path relative;
  size_t start = 1;
  // "/a//b/" yields "a", "", "b" and "", and the empty ones are skipped, giving a/b. For "/"
  // nothing is added and the root folder itself is looked up.
  while (start <= decoded->size()) {
    size_t end = decoded->find('/', start);
    if (end == std::string::npos) end = decoded->size();
    const std::string segment = decoded->substr(start, end - start);
    for (unsigned char c : segment)
      if (c < 0x20 || c == 0x7F || c == '\\') return std::nullopt;
    // The test sees decoded text, so "%2e%2e" is refused like "..".
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") relative /= segment;
    start = end + 1;
  }
  std::error_code ec;
  // The root is resolved the same way as the file below; otherwise a link in the root's own path
  // would make its files seem to lie outside it.
  const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec) return std::nullopt;
  fs::path file = base / relative;
  if (fs::is_directory(file, ec)) file /= "index.html";
  // Links are followed to where they lead, which must still be inside the folder.
  const fs::path real = fs::weakly_canonical(file, ec);
  if (ec || !sky::net::isWithin(base, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

// Extensions are compared by exact case, so ".HTML" falls through to plain bytes.
std::string_view webContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  // Browsers compile WebAssembly while it streams in only when it carries this type.
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".json") return "application/json";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";  // .data, the packaged assets
}

}  // namespace services

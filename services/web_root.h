// The built browser page served from a folder by the local service: which file a request path
// names (never one outside the folder) and the type a browser needs to be told for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The regular file under root that the request path names ("/" and folders give their
// index.html), or empty. The path must start with '/'; a query or fragment is ignored; percent
// escapes are decoded first, and a path with a ".." segment, a backslash, a control character
// or a bad escape is refused, as is anything whose real place (links followed) is outside root.
std::optional<std::filesystem::path> webRootFile(const std::filesystem::path& root, std::string_view requestPath);

// The Content-Type for a file of the page by its extension; unknown ones are plain bytes.
std::string_view webContentType(const std::filesystem::path& file);

// --- Sending a file of the page: compressed copies and validators.
//
// The build writes NAME.br and NAME.gz beside each file worth compressing (app/web/stage_site.py).
// For a file found by webRootFile, the server sends the copy the browser accepts (brotli before
// gzip; one older than the file is stale and skipped) with Content-Encoding, always with
// Vary: Accept-Encoding, the file's Content-Type (webContentType of the file, not of the copy),
// ETag and Last-Modified, and answers 304 without a body when If-None-Match names the ETag.
struct WebRootReply {
  std::filesystem::path body;  // what to send: the file or its compressed copy
  std::string encoding;        // "br", "gzip", or empty for the file as it is
  std::string etag;            // quoted, from the file's size and time and the encoding
  std::string lastModified;    // the file's time as an HTTP date
  bool notModified = false;    // the browser's copy is current: 304
};

// acceptEncoding and ifNoneMatch are the request's headers (empty when absent); either one past
// 1,024 characters is ignored whole.
WebRootReply webRootReply(const std::filesystem::path& file, std::string_view acceptEncoding,
                          std::string_view ifNoneMatch);

}  // namespace services

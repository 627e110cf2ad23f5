// The built browser page served from a folder by the local service: which file a request path
// names (never one outside the folder) and the type a browser needs to be told for it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace services {

// The regular file under root that the request path names ("/" and folders give their
// index.html), or empty. The path must start with '/'; a query or fragment is ignored; percent
// escapes are decoded first, and a path with a ".." segment, a backslash, a control character
// or a bad escape is refused, as is anything whose real place (links followed) is outside root.
std::optional<std::filesystem::path> webRootFile(const std::filesystem::path& root, std::string_view requestPath);

// The Content-Type for a file of the page by its extension; unknown ones are plain bytes.
std::string_view webContentType(const std::filesystem::path& file);

}  // namespace services

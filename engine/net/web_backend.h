// What the request and the two transports (libcurl natively, the browser's fetch on the web)
// share. Internal to engine/net.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_client.h"

namespace sky::net_detail {

// The transport's state shared with its requests; each transport defines it.
struct Shared;
// A request was disposed of: the transport drops its transfer soon.
void wake(Shared& shared);

// A request attached to its transport; already finished when refusal() refuses its address.
std::shared_ptr<WebRequest> newRequest(std::string url, double timeoutSeconds, WebRequest::Kind kind,
                                       const std::shared_ptr<Shared>& shared);
// Finishes the request, turning an answer that should be a picture and is not into an error.
void finishChecked(WebRequest& r, long status, std::vector<uint8_t> body, std::string error);
// Why an address is not fetched at all (too long, not http, https or a local file), with a log
// line; empty when it may be.
std::string refusal(const std::string& url);
// Answers a request for a local address from the file it names.
void readLocal(WebRequest& r, const std::filesystem::path& assetsDir, std::size_t maxBytes);

}  // namespace sky::net_detail

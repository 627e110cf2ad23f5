/*
 * Carries a request through the steps that do not depend on the transport. get() and getPicture()
 * call the transport's start(), which builds the request with newRequest() and may get it back
 * already refused. The transport later delivers the answer through finishChecked() or finish().
 * The result is written under the request's mutex before done_ is set, and whichever of finish()
 * and dispose() completes the request first decides its status and error, though dispose() also
 * drops a body that has arrived.
 */
#include <algorithm>

#include "engine/log/log.h"
#include "engine/net/local_address.h"
#include "engine/net/web_backend.h"
#include "engine/net/web_client.h"

namespace sky {
namespace {

constexpr std::size_t kMaxUrlLength = 8192;

bool isPicture(const std::vector<uint8_t>& b) {
  static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= sizeof png && std::equal(std::begin(png), std::end(png), b.begin())) return true;
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

}  // namespace

namespace net_detail {

void finishChecked(WebRequest& r, long status, std::vector<uint8_t> body, std::string error) {
  // An earlier error is kept rather than replaced, so a 404 page fetched as a picture still
  // reports the HTTP status.
  if (error.empty() && r.kind() == WebRequest::Kind::Picture && !isPicture(body)) {
    error = "the answer is not a PNG or JPEG picture";
  }
  r.finish(status, std::move(body), std::move(error));
}

// An empty result means accepted. An address of exactly 8192 bytes passes, 8193 does not, and one
// that is too long is left out of the message.
std::string refusal(const std::string& u) {
  const bool supported = net::isLocalAddress(u) || u.starts_with("http://") || u.starts_with("https://");
  if (u.size() <= kMaxUrlLength && supported) return {};
  std::string why = u.size() > kMaxUrlLength ? "address too long" : str("unsupported address: ", log::outside(u, 200));
  log::error(str("web request refused: ", why));
  return why;
}

std::shared_ptr<WebRequest> newRequest(std::string url, double timeoutSeconds, WebRequest::Kind kind,
                                       const std::shared_ptr<Shared>& shared) {
  auto request = std::make_shared<WebRequest>(std::move(url), timeoutSeconds, kind);
  request->attach(shared);
  if (std::string why = refusal(request->url()); !why.empty()) request->finish(0, {}, why);
  return request;
}

void readLocal(WebRequest& r, const std::filesystem::path& assetsDir, std::size_t maxBytes) {
  auto read = net::readLocalAddress(r.url(), assetsDir, maxBytes);
  if (read.refused) log::error(str("web request for ", log::outside(r.url(), 200), " refused: ", log::outside(read.error, 300)));
  else if (!read.ok) log::info(str("web request for ", log::outside(r.url(), 200), " failed: ", log::outside(read.error, 300)));
  finishChecked(r, 0, std::move(read.bytes), read.error);
}

}  // namespace net_detail

// --- WebRequest

WebRequest::WebRequest(std::string url, double timeoutSeconds, Kind kind)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), kind_(kind) {}

bool WebRequest::ok() const {
  // error_ is also empty while the request is under way, so that must be ruled out before it can
  // mean success.
  if (!isDone()) return false;
  std::lock_guard g(mutex_);
  return error_.empty();
}

long WebRequest::status() const {
  std::lock_guard g(mutex_);
  return status_;
}

std::string WebRequest::text() const {
  std::lock_guard g(mutex_);
  return std::string(body_.begin(), body_.end());
}

std::vector<uint8_t> WebRequest::bytes() const {
  std::lock_guard g(mutex_);
  return body_;
}

std::string WebRequest::error() const {
  std::lock_guard g(mutex_);
  return error_;
}

void WebRequest::dispose() {
  // Set before taking the lock, so a finish() that comes later drops its result. If finish() came
  // first, its status and error stay and only the body goes.
  if (disposed_.exchange(true)) return;
  {
    std::lock_guard g(mutex_);
    if (!done_.load()) {
      error_ = "request disposed";
      status_ = 0;
    }
    body_.clear();
    body_.shrink_to_fit();
  }
  done_.store(true, std::memory_order_release);
  if (auto owner = owner_.lock()) net_detail::wake(*owner);
}

void WebRequest::finish(long status, std::vector<uint8_t> body, std::string error) {
  std::lock_guard g(mutex_);
  if (disposed_.load() || done_.load()) return;  // the result of an abandoned request is dropped
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  done_.store(true, std::memory_order_release);
}

// --- WebClient: what does not depend on the transport

std::string WebClient::packagedAddress(const std::string& packagePath, const std::string& name) {
  return str("jar:file://", packagePath, "!/assets/", name);
}

std::shared_ptr<WebRequest> WebClient::get(std::string url, double timeoutSeconds) {
  return handOut(start(std::move(url), timeoutSeconds, WebRequest::Kind::Text));
}

std::shared_ptr<WebRequest> WebClient::getPicture(std::string url, double timeoutSeconds) {
  return handOut(start(std::move(url), timeoutSeconds, WebRequest::Kind::Picture));
}

std::shared_ptr<WebRequest> WebClient::handOut(std::shared_ptr<WebRequest> request) {
  std::lock_guard g(handedOutMutex_);
  // Requests already answered, such as refused ones, are not listed. The list holds weak pointers,
  // so it keeps none alive.
  if (!request->isDone()) handedOut_.push_back(request);
  return request;
}

std::size_t WebClient::pending() const {
  std::lock_guard g(handedOutMutex_);
  std::erase_if(handedOut_, [](const std::weak_ptr<WebRequest>& w) {
    auto r = w.lock();
    return !r || r->isDone();
  });
  return handedOut_.size();
}

}  // namespace sky

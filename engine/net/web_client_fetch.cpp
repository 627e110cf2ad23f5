// The browser's transport: the page's fetch (Emscripten's XMLHttpRequest-based Fetch API).
// Requests start on the main thread and their answers arrive there too, between frames; local
// addresses read the packaged files from the page's file system at once.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/log/log.h"
#include "engine/net/local_address.h"
#include "engine/net/web_backend.h"
#include "engine/net/web_client.h"

namespace sky {
namespace net_detail {

struct Shared {
  std::mutex mutex;
  bool stopping = false;
  std::size_t maxBytes = 0;
  // Transfers in flight, so the client's end can answer them.
  std::map<emscripten_fetch_t*, std::shared_ptr<WebRequest>> active;
};

// A fetch under way cannot be torn down safely (its answer would land in freed memory): it runs
// to its end or time-out, and WebRequest::finish drops the answer of a disposed request.
void wake(Shared&) {}

}  // namespace net_detail

namespace {

using net_detail::Shared;

// What a fetch carries back to its callbacks.
struct Ticket {
  std::weak_ptr<Shared> shared;
};

std::shared_ptr<WebRequest> take(emscripten_fetch_t* f, std::shared_ptr<Shared>* sharedOut) {
  auto* ticket = static_cast<Ticket*>(f->userData);
  std::shared_ptr<Shared> shared = ticket->shared.lock();
  delete ticket;
  f->userData = nullptr;
  if (!shared) return nullptr;
  std::lock_guard g(shared->mutex);
  auto it = shared->active.find(f);
  if (it == shared->active.end()) return nullptr;
  std::shared_ptr<WebRequest> r = std::move(it->second);
  shared->active.erase(it);
  *sharedOut = std::move(shared);
  return r;
}

void onSuccess(emscripten_fetch_t* f) {
  std::shared_ptr<Shared> shared;
  if (std::shared_ptr<WebRequest> r = take(f, &shared)) {
    const long status = f->status;
    std::string error;
    std::vector<uint8_t> body;
    if (f->numBytes > shared->maxBytes) {
      error = str("answer larger than ", shared->maxBytes, " bytes");
    } else {
      body.assign(reinterpret_cast<const uint8_t*>(f->data), reinterpret_cast<const uint8_t*>(f->data) + f->numBytes);
      if (status >= 400) error = str("HTTP ", status);
    }
    if (!error.empty() && !r->isDisposed()) log::info(str("web request for ", log::outside(r->url(), 200), " failed: ", log::outside(error, 300)));
    net_detail::finishChecked(*r, status, std::move(body), std::move(error));
  }
  emscripten_fetch_close(f);
}

void onError(emscripten_fetch_t* f) {
  std::shared_ptr<Shared> shared;
  if (std::shared_ptr<WebRequest> r = take(f, &shared)) {
    // The browser tells a script little about a failed transfer (no name resolution, refused,
    // a cross-origin answer without permission all look alike).
    const long status = f->status;
    std::string error = status >= 400 ? str("HTTP ", status)
                                      : str("network error", f->statusText[0] ? ": " : "", f->statusText);
    if (!r->isDisposed()) log::info(str("web request for ", log::outside(r->url(), 200), " failed: ", log::outside(error, 300)));
    r->finish(status >= 400 ? status : 0, {}, std::move(error));
  }
  emscripten_fetch_close(f);
}

}  // namespace

WebClient::WebClient(std::filesystem::path assetsDir, std::size_t maxBytes)
    : assetsDir_(std::move(assetsDir)), maxBytes_(maxBytes), shared_(std::make_shared<Shared>()) {
  shared_->maxBytes = maxBytes_;
}

WebClient::~WebClient() {
  std::map<emscripten_fetch_t*, std::shared_ptr<WebRequest>> active;
  {
    std::lock_guard g(shared_->mutex);
    shared_->stopping = true;
    active.swap(shared_->active);
  }
  // Their callbacks find no client (the ticket's pointer is weak) and only close the fetch.
  for (auto& [f, r] : active) r->finish(0, {}, "web client shut down");
}

std::shared_ptr<WebRequest> WebClient::start(std::string url, double timeoutSeconds, WebRequest::Kind kind) {
  auto request = net_detail::newRequest(std::move(url), timeoutSeconds, kind, shared_);
  if (request->isDone()) return request;
  if (net::isLocalAddress(request->url())) {
    net_detail::readLocal(*request, assetsDir_, maxBytes_);
    return request;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  if (timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(std::min(timeoutSeconds, 86400.0) * 1000.0);
  attr.onsuccess = onSuccess;
  attr.onerror = onError;
  attr.userData = new Ticket{shared_};
  std::lock_guard g(shared_->mutex);
  if (shared_->stopping) {
    delete static_cast<Ticket*>(attr.userData);
    request->finish(0, {}, "web client shut down");
    return request;
  }
  // The callbacks run on this thread later, never inside emscripten_fetch.
  if (emscripten_fetch_t* f = emscripten_fetch(&attr, request->url().c_str())) shared_->active.emplace(f, request);
  return request;
}

void WebClient::run() {}

}  // namespace sky

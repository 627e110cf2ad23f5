// The native transport: libcurl on a worker thread.
#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <deque>
#include <map>

#include "engine/log/log.h"
#include "engine/net/local_address.h"
#include "engine/net/web_backend.h"

namespace sky {
namespace net_detail {

// What the client and its requests share with the worker: the incoming queue and the curl
// multi handle, which any thread may wake.
struct Shared {
  std::mutex mutex;
  std::deque<std::shared_ptr<WebRequest>> incoming;
  bool stopping = false;
  CURLM* multi = nullptr;

  // The lock keeps the client's destructor from cleaning up the multi handle during the wakeup.
  // Once the destructor has swapped the pointer to null, a late call from a disposed request does
  // nothing.
  void wake() {
    std::lock_guard g(mutex);
    if (multi) curl_multi_wakeup(multi);
  }
};

void wake(Shared& shared) { shared.wake(); }

}  // namespace net_detail

namespace {

using net_detail::finishChecked;

// One network transfer as the worker sees it.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  // curl writes its message here while the easy handle lives, so a Transfer must not move in
  // memory; run() keeps each one behind a unique_ptr.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // Checked before copying, and an exact fit passes: with maxBytes 100 and 90 bytes held, a chunk
  // of 10 is kept and one of 11 aborts the transfer.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl abort with a write error
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

// Aborts a transfer whose request was disposed of, between polls.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->request->isDisposed() ? 1 : 0;
}

}  // namespace

// --- WebClient

WebClient::WebClient(std::filesystem::path assetsDir, std::size_t maxBytes)
    : assetsDir_(std::move(assetsDir)), maxBytes_(maxBytes), shared_(std::make_shared<net_detail::Shared>()) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Must exist before the thread starts, as run() reads the pointer once and without the lock.
  shared_->multi = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard g(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake();
  // The worker uses the multi handle without the lock, so it has to be gone before the handle is
  // taken away and cleaned up.
  worker_.join();
  CURLM* multi = nullptr;
  {
    std::lock_guard g(shared_->mutex);
    std::swap(multi, shared_->multi);
  }
  curl_multi_cleanup(multi);
}

std::shared_ptr<WebRequest> WebClient::start(std::string url, double timeoutSeconds, WebRequest::Kind kind) {
  auto request = net_detail::newRequest(std::move(url), timeoutSeconds, kind, shared_);
  if (request->isDone()) return request;
  {
    std::lock_guard g(shared_->mutex);
    // Checked under the same lock as the push, so a request is either queued in time for the
    // worker's final sweep or answered here; none is left unfinished.
    if (shared_->stopping) {
      request->finish(0, {}, "web client shut down");
      return request;
    }
    shared_->incoming.push_back(request);
  }
  // wake() takes the same mutex, which is not recursive, so the lock must be released first.
  shared_->wake();
  return request;
}

void WebClient::run() {
  CURLM* multi = shared_->multi;
  std::map<CURL*, std::unique_ptr<Transfer>> active;

  auto begin = [&](std::shared_ptr<WebRequest> r) {
    if (r->isDisposed()) return;
    if (net::isLocalAddress(r->url())) {
      net_detail::readLocal(*r, assetsDir_, maxBytes_);
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(r);
    t->maxBytes = maxBytes_;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Skydisc");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    double timeout = t->request->timeoutSeconds();
    if (timeout > 0) {
      // The cap of one day keeps the milliseconds within a 32-bit long: 86400 s gives 86,400,000,
      // and 2.5 s gives 2500. Zero or less sets no limit.
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(timeout, 86400.0) * 1000.0));
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_multi_add_handle(multi, e);
    active.emplace(e, std::move(t));
  };

  auto end = [&](CURL* e, CURLcode code) {
    auto it = active.find(e);
    if (it == active.end()) return;
    Transfer& t = *it->second;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // Tested first because an abort by onData arrives here as a plain write error, which would
    // hide the real cause.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      error = str("answer larger than ", t.maxBytes, " bytes");
    } else if (code != CURLE_OK) {
      error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
      // curl itself reports CURLE_OK for such answers; the body is still passed on beside the
      // error.
      error = str("HTTP ", status);
    }
    if (!error.empty() && !t.request->isDisposed()) {
      log::info(str("web request for ", log::outside(t.request->url(), 200), " failed: ", log::outside(error, 300)));
    }
    finishChecked(*t.request, status, std::move(t.body), std::move(error));
    // The easy handle must leave the multi handle before its cleanup, and the Transfer goes last
    // since curl holds pointers into it. After the erase, t dangles.
    curl_multi_remove_handle(multi, e);
    curl_easy_cleanup(e);
    active.erase(it);
  };

  for (;;) {
    std::deque<std::shared_ptr<WebRequest>> fresh;
    {
      std::lock_guard g(shared_->mutex);
      if (shared_->stopping) break;
      fresh.swap(shared_->incoming);
    }
    for (auto& r : fresh) begin(std::move(r));

    // Disposed transfers are dropped here even when no data moves.
    for (auto it = active.begin(); it != active.end();) {
      // end() erases the current entry, so the next iterator is taken first; a map keeps it valid.
      auto next = std::next(it);
      if (it->second->request->isDisposed()) end(it->first, CURLE_ABORTED_BY_CALLBACK);
      it = next;
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) end(msg->easy_handle, msg->data.result);
    }
    // Waits at most 100 ms, less when a socket is ready or wake() is called; a wakeup sent just
    // before the wait still ends it at once.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }

  while (!active.empty()) {
    auto it = active.begin();
    // Answered before end(), because finish() keeps only the first result and drops the one end()
    // passes on.
    it->second->request->finish(0, {}, "web client shut down");
    end(it->first, CURLE_ABORTED_BY_CALLBACK);
  }
  std::lock_guard g(shared_->mutex);
  for (auto& r : shared_->incoming) r->finish(0, {}, "web client shut down");
  shared_->incoming.clear();
}

}  // namespace sky

// An advert object's event: handlers subscribed and unsubscribed from any thread, raised on
// the network's thread. Raising holds the owning advert's lock, so once unsubscribe()
// returns on another thread the handler is not running and will not run again; a handler
// may unsubscribe itself or its sister events while it runs.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace adnet {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(const Args&...)>;

  explicit Event(std::recursive_mutex& lock) : lock_(lock) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns the subscription's id for unsubscribe().
  int subscribe(Handler h) {
    std::lock_guard g(lock_);
    handlers_.emplace_back(++lastId_, std::move(h));
    return lastId_;
  }

  void unsubscribe(int id) {
    std::lock_guard g(lock_);
    std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
  }

  bool subscribed(int id) const {
    std::lock_guard g(lock_);
    for (const auto& e : handlers_) {
      if (e.first == id) return true;
    }
    return false;
  }

  // The owning advert's lock: held while raising. A subscriber may hold it to subscribe and
  // note the id before any raise can see the handler.
  std::recursive_mutex& mutex() const { return lock_; }

  std::size_t count() const {
    std::lock_guard g(lock_);
    return handlers_.size();
  }

  // Calls every handler subscribed when raising began and still subscribed when its turn comes.
  void raise(const Args&... args) {
    std::lock_guard g(lock_);
    std::vector<int> ids;
    for (const auto& e : handlers_) ids.push_back(e.first);
    for (int id : ids) {
      Handler h;
      for (const auto& e : handlers_) {
        if (e.first == id) h = e.second;
      }
      if (h) h(args...);
    }
  }

 private:
  std::recursive_mutex& lock_;
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace adnet

/*
 * Runs advert loads and shows as timed tasks on one worker thread, which is also where the events
 * are raised. A call on an advert changes its flags under the advert's own lock and posts a task
 * to the shared Core; the worker takes tasks in due order and calls back into the advert if it
 * still exists. Network starts the worker and joins it on destruction, while the adverts hold a
 * share of Core and so can outlive Network. A token that moves on with each finish keeps one
 * showing from being closed twice.
 */
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <random>
#include <thread>

#include "adnet/adnet.h"
#include "engine/log/log.h"

namespace adnet {

using Clock = std::chrono::steady_clock;

// The network's thread and shared state. Lock order: an advert's lock, then this mutex;
// events are raised without holding this mutex.
struct Core {
  struct Task {
    Clock::time_point due;
    uint64_t seq;
    std::function<void()> run;
    // Equal due times fall back to seq, so tasks due at the same instant run in the order they
    // were posted. The standard heap calls build a max-heap; passing std::greater turns it round
    // and keeps the earliest task in front.
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  explicit Core(Settings s) : settings(s), rng(s.seed) {}

  const Settings settings;
  mutable std::mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable idle;
  std::vector<Task> tasks;  // a min-heap on (due, seq)
  uint64_t nextSeq = 0;
  bool stopping = false;
  bool busy = false;
  std::mt19937 rng;
  // Weak, so an advert its owner drops while shown is not kept alive here and no longer counts as
  // on screen.
  std::weak_ptr<FullScreenAd> showing;
  uint64_t showToken = 0;
  std::vector<std::weak_ptr<BannerView>> banners;
  int loads = 0;
  int shows = 0;
  std::thread thread;

  // Takes the mutex itself, and that mutex is not recursive, so callers must have released it.
  // Once stopping is set the task is silently dropped.
  void post(int delayMs, std::function<void()> fn) {
    std::lock_guard g(mutex);
    if (stopping) return;
    tasks.push_back({Clock::now() + std::chrono::milliseconds(delayMs), nextSeq++, std::move(fn)});
    std::push_heap(tasks.begin(), tasks.end(), std::greater<>());
    wake.notify_one();
  }

  // Decided when the load is asked for, so a seed gives the same fills in the same order.
  bool rollFill() {
    std::lock_guard g(mutex);
    ++loads;
    // The two ends draw no random number. In between, a fill of 0.3 accepts a draw of 0.25 and
    // refuses one of 0.3.
    if (settings.fill >= 1.0) return true;
    if (settings.fill <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < settings.fill;
  }

  // Both the timer and a front end may queue a finish for one showing. If both carry token 0, the
  // first clears showing and moves the token to 1, and the second finds 0 != 1 and returns.
  void finishShowing(uint64_t token, bool watched) {
    std::shared_ptr<FullScreenAd> ad;
    {
      std::lock_guard g(mutex);
      if (token != showToken) return;
      ad = showing.lock();
      showing.reset();
      ++showToken;  // a later finish for the same advert is ignored
    }
    // The mutex must be free here: finish() takes the advert's lock, which comes first in the lock
    // order, and handlers may call back into Core.
    if (ad) ad->finish(watched);
  }

  void loop() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (stopping) break;
      if (tasks.empty()) {
        busy = false;
        idle.notify_all();
        wake.wait(lock);
        continue;
      }
      // A copy: the wait releases the lock, and a task posted meanwhile may move the queue.
      if (const auto due = tasks.front().due; due > Clock::now()) {
        wake.wait_until(lock, due);
        continue;
      }
      std::pop_heap(tasks.begin(), tasks.end(), std::greater<>());
      Task t = std::move(tasks.back());
      tasks.pop_back();
      // The task has already left the queue, so this flag is what stops waitIdle() from reporting
      // idle while its handlers run. It is cleared only after the queue is seen empty, by which
      // time any task those handlers posted is in it.
      busy = true;
      lock.unlock();
      t.run();
      lock.lock();
    }
    tasks.clear();
    busy = false;
    idle.notify_all();
  }
};

// --- full-screen adverts

FullScreenAd::FullScreenAd(std::shared_ptr<Core> core, std::string unitId, AdKind kind)
    : core_(std::move(core)), unitId_(std::move(unitId)), kind_(kind) {}

void FullScreenAd::loadAd(const AdRequest&) {
  std::lock_guard g(lock_);
  if (loading_) {
    sky::log::info(sky::str("adnet: a load for ", unitId_, " is already under way"));
    return;
  }
  loading_ = true;
  // Asking for a new load gives up an advert that was loaded but not yet shown.
  loaded_ = false;
  bool filled = core_->rollFill();
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  core_->post(core_->settings.latencyMs, [self, filled] {
    if (auto ad = self.lock()) ad->answerLoad(filled);
  });
}

void FullScreenAd::answerLoad(bool filled) {
  std::lock_guard g(lock_);
  // Both flags are settled before the event, so a handler can call show() or loadAd() at once; the
  // recursive lock lets it in.
  loading_ = false;
  loaded_ = filled;
  if (filled) {
    onAdLoaded.raise();
  } else {
    onAdFailedToLoad.raise(AdError{"No fill"});
  }
}

bool FullScreenAd::isLoaded() const {
  std::lock_guard g(lock_);
  return loaded_;
}

void FullScreenAd::show() {
  std::lock_guard g(lock_);
  if (!loaded_) {
    sky::log::info(sky::str("adnet: show of ", unitId_, " with no advert loaded"));
    return;
  }
  uint64_t token = 0;
  {
    std::lock_guard c(core_->mutex);
    if (core_->stopping) return;
    if (core_->showing.lock()) {
      sky::log::info(sky::str("adnet: show of ", unitId_, " while another advert is on screen"));
      return;
    }
    // Checking for another advert and claiming the screen happen under one hold of the mutex, so
    // two adverts shown from different threads cannot both succeed.
    core_->showing = weak_from_this();
    token = core_->showToken;
    ++core_->shows;
  }
  loaded_ = false;  // an advert is shown once
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  // Posted before the finish, so even with showMs at 0 the opening event is raised before the
  // closed one.
  core_->post(0, [self] {
    if (auto ad = self.lock()) ad->onAdOpening.raise();
  });
  const Settings& s = core_->settings;
  if (s.autoFinish) {
    bool watched = s.reward == RewardPolicy::Watch;
    // A plain pointer is enough: tasks run only on the worker, and Network joins it before giving
    // up its share of Core.
    Core* core = core_.get();
    core_->post(s.showMs, [core, token, watched] { core->finishShowing(token, watched); });
  }
}

void FullScreenAd::finish(bool) { onAdClosed.raise(); }

InterstitialAd::InterstitialAd(std::shared_ptr<Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId), AdKind::Interstitial) {}

RewardedAd::RewardedAd(std::shared_ptr<Core> core, std::string unitId)
    : FullScreenAd(std::move(core), std::move(unitId), AdKind::Rewarded) {}

void RewardedAd::finish(bool watched) {
  // Held over both events, so no other thread can change the subscriptions between the reward and
  // the close.
  std::lock_guard g(lock());
  if (watched) onUserEarnedReward.raise(Reward{"coins", 1});
  onAdClosed.raise();
}

// --- banners

BannerView::BannerView(std::shared_ptr<Core> core, std::string unitId, AdSize size, AdPosition position, int x,
                       int y)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position), x_(x), y_(y) {}

void BannerView::loadAd(const AdRequest&) {
  std::lock_guard g(lock_);
  if (loading_) return;
  loading_ = true;
  ++loads_;
  bool filled = core_->rollFill();
  std::weak_ptr<BannerView> self = weak_from_this();
  core_->post(core_->settings.latencyMs, [self, filled] {
    if (auto b = self.lock()) b->answerLoad(filled);
  });
}

void BannerView::answerLoad(bool filled) {
  std::lock_guard g(lock_);
  loading_ = false;
  // A refresh that does not fill leaves the earlier banner loaded and visible, unlike a
  // full-screen advert, which loses its loaded state on a new load.
  loaded_ = loaded_ || filled;
  if (filled) {
    onAdLoaded.raise();
  } else {
    onAdFailedToLoad.raise(AdError{"No fill"});
  }
}

void BannerView::show() {
  std::lock_guard g(lock_);
  hidden_ = false;
}

void BannerView::hide() {
  std::lock_guard g(lock_);
  hidden_ = true;
}

bool BannerView::isLoaded() const {
  std::lock_guard g(lock_);
  return loaded_;
}

bool BannerView::isVisible() const {
  std::lock_guard g(lock_);
  return loaded_ && !hidden_;
}

int BannerView::loadCount() const {
  std::lock_guard g(lock_);
  return loads_;
}

// --- the network

Network::Network(Settings settings) : core_(std::make_shared<Core>(settings)) {
  core_->thread = std::thread([core = core_.get()] { core->loop(); });
}

Network::~Network() {
  {
    // Set under the mutex so the worker cannot miss it between its check and its wait. The join
    // lets a running handler finish, so a handler must not destroy the Network: a thread cannot
    // join itself.
    std::lock_guard g(core_->mutex);
    core_->stopping = true;
  }
  core_->wake.notify_all();
  core_->thread.join();
}

std::shared_ptr<InterstitialAd> Network::createInterstitial(std::string unitId) {
  return std::make_shared<InterstitialAd>(core_, std::move(unitId));
}

std::shared_ptr<RewardedAd> Network::createRewarded(std::string unitId) {
  return std::make_shared<RewardedAd>(core_, std::move(unitId));
}

std::shared_ptr<BannerView> Network::createBanner(std::string unitId, AdSize size, AdPosition position) {
  auto b = std::make_shared<BannerView>(core_, std::move(unitId), size, position, 0, 0);
  std::lock_guard g(core_->mutex);
  core_->banners.push_back(b);
  return b;
}

std::shared_ptr<BannerView> Network::createBanner(std::string unitId, AdSize size, int x, int y) {
  auto b = std::make_shared<BannerView>(core_, std::move(unitId), size, AdPosition::Custom, x, y);
  std::lock_guard g(core_->mutex);
  core_->banners.push_back(b);
  return b;
}

Settings Network::settings() const { return core_->settings; }

std::optional<ShownAd> Network::shown() const {
  std::lock_guard g(core_->mutex);
  auto ad = core_->showing.lock();
  if (!ad) return std::nullopt;
  return ShownAd{ad->kind(), ad->unitId(), core_->settings.showMs / 1000.0};
}

void Network::finishShown(bool watchedToEnd) {
  uint64_t token;
  {
    std::lock_guard g(core_->mutex);
    if (!core_->showing.lock()) return;
    token = core_->showToken;
  }
  Core* core = core_.get();
  // Posted rather than run here, so the closing events are raised on the worker like the others.
  core_->post(0, [core, token, watchedToEnd] { core->finishShowing(token, watchedToEnd); });
}

std::vector<ShownBanner> Network::shownBanners() const {
  std::vector<std::shared_ptr<BannerView>> all;
  {
    std::lock_guard g(core_->mutex);
    std::erase_if(core_->banners, [](const auto& w) { return w.expired(); });
    for (const auto& w : core_->banners) {
      if (auto b = w.lock()) all.push_back(std::move(b));
    }
  }
  // Visibility is asked only after the mutex is released, since isVisible() takes the banner's
  // lock; the reverse order could deadlock with a loadAd() on another thread. The shared pointers
  // in all keep the banners alive meanwhile.
  std::vector<ShownBanner> out;
  for (const auto& b : all) {
    if (b->isVisible()) out.push_back({b->unitId(), b->size(), b->position(), b->x(), b->y()});
  }
  return out;
}

int Network::loadsRequested() const {
  std::lock_guard g(core_->mutex);
  return core_->loads;
}

int Network::fullScreenShown() const {
  std::lock_guard g(core_->mutex);
  return core_->shows;
}

bool Network::pending() const {
  std::lock_guard g(core_->mutex);
  return !core_->stopping && (!core_->tasks.empty() || core_->busy);
}

bool Network::waitIdle(std::chrono::milliseconds limit) const {
  std::unique_lock lock(core_->mutex);
  return core_->idle.wait_for(lock, limit, [&] { return core_->stopping || (core_->tasks.empty() && !core_->busy); });
}

}  // namespace adnet

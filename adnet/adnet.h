// adnet: a local stand-in for the mobile advertising SDK, with the same shape. Interstitial,
// rewarded and banner objects for a unit id load with a default request; their loaded,
// failed-to-load, opening, closed and earned-reward events are raised on the network's own
// thread after a configurable latency, and a configurable share of loads fills. A shown
// full-screen advert is finished either by a front end (watched to the end or closed early)
// or, headless, by the reward policy after a while.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adnet/event.h"
#include "adnet/settings.h"

namespace adnet {

class Network;
struct Core;

// A request with no keywords or extras.
struct AdRequest {};

struct AdError {
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdKind { Interstitial, Rewarded, Banner };

struct AdSize {
  static constexpr int kFullWidth = -1;  // the width of the screen

  int width = 0;
  int height = 0;
  bool adaptive = false;

  static AdSize banner() { return {320, 50, false}; }
  static AdSize mediumRectangle() { return {300, 250, false}; }
  // The anchored adaptive size for a width (kFullWidth: the screen's) in the current orientation.
  static AdSize currentOrientationAnchoredAdaptive(int width) { return {width, 0, true}; }
};

enum class AdPosition { Top, Bottom, Custom };

// What every full-screen advert object shares.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  const std::string& unitId() const { return unitId_; }
  AdKind kind() const { return kind_; }

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  // Shows the loaded advert. With nothing loaded, or while another advert is on screen, nothing happens.
  void show();

  Event<> onAdLoaded{lock_};
  Event<AdError> onAdFailedToLoad{lock_};
  Event<> onAdOpening{lock_};
  Event<> onAdClosed{lock_};

 protected:
  FullScreenAd(std::shared_ptr<Core> core, std::string unitId, AdKind kind);

 private:
  friend struct Core;
  friend class Network;
  void answerLoad(bool filled);
  virtual void finish(bool watched);  // on the network's thread

  mutable std::recursive_mutex lock_;
  std::shared_ptr<Core> core_;
  const std::string unitId_;
  const AdKind kind_;
  bool loading_ = false;  // guarded by lock_
  bool loaded_ = false;

 protected:
  std::recursive_mutex& lock() const { return lock_; }
};

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(std::shared_ptr<Core> core, std::string unitId);
};

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(std::shared_ptr<Core> core, std::string unitId);
  Event<Reward> onUserEarnedReward{lock()};

 private:
  void finish(bool watched) override;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::shared_ptr<Core> core, std::string unitId, AdSize size, AdPosition position, int x, int y);
  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  int x() const { return x_; }
  int y() const { return y_; }

  // Loads an advert; the banner is displayed once it has loaded, unless hidden.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  bool isLoaded() const;
  bool isVisible() const;  // loaded and not hidden
  int loadCount() const;

  Event<> onAdLoaded{lock_};
  Event<AdError> onAdFailedToLoad{lock_};

 private:
  friend struct Core;
  void answerLoad(bool filled);

  mutable std::recursive_mutex lock_;
  std::shared_ptr<Core> core_;
  const std::string unitId_;
  const AdSize size_;
  const AdPosition position_;
  const int x_, y_;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  int loads_ = 0;
};

// The advert on screen, for a front end's overlay.
struct ShownAd {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  double seconds = 0;  // how long it runs before its close control unlocks
};

// A banner on screen, for a front end's overlay.
struct ShownBanner {
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  int x = 0, y = 0;
};

// The SDK instance: its thread, its randomness and what is on screen. Advert objects made
// here stay usable after the network is gone, but nothing answers them any more.
class Network {
 public:
  explicit Network(Settings settings);
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> createRewarded(std::string unitId);
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, int x, int y);

  Settings settings() const;

  std::optional<ShownAd> shown() const;
  // The front end ends the advert on screen: watched to the end (a rewarded advert pays,
  // then closes) or closed early (closes only). Nothing happens when no advert is shown.
  void finishShown(bool watchedToEnd);
  std::vector<ShownBanner> shownBanners() const;

  // Counters for tests and the simulator's report.
  int loadsRequested() const;
  int fullScreenShown() const;

  // An event is due or being raised: a load, a shown advert or a close still owes its answer.
  bool pending() const;
  // Waits (up to limit) until no event is due and none is being raised; true when idle.
  bool waitIdle(std::chrono::milliseconds limit) const;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace adnet

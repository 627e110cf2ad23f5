// The advert network adapter for AdMob, written against the advertising SDK's interface
// (adnet/) only. It loads and shows one interstitial, one rewarded video and up to three
// banners, and hands every SDK event to the main thread through MainThread::Call before it
// touches the scheduler, scenes or rewards.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "adnet/adnet.h"
#include "engine/core/component.h"
#include "engine/core/instance.h"

class AdmobHandler_Pellmark : public sky::Behaviour {
 public:
  static inline sky::Instance<AdmobHandler_Pellmark> Instance;
  bool isIntialized = false;
  std::string appID;
  std::string InterstitialAdID;
  std::string rewardedVideoAdID;
  std::string BannerAdId;
  std::shared_ptr<adnet::InterstitialAd> interstitial;
  std::shared_ptr<adnet::BannerView> bannerView, MiniBannerView, AdaptiveBannerView;
  std::shared_ptr<adnet::RewardedAd> rewardBasedVideo;

  ~AdmobHandler_Pellmark() override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  void IntializeSDK();
  void Initialize();

  // --- interstitial
  void RequestInterstitial();
  void ShowInterstialAd();
  void HandleOnInterstitialAdLoaded();
  void HandleOnInterstitialAdFailedToLoad(const adnet::AdError& args);
  void HandleOnInterstitialAdClosed();

  // --- banners
  void ShowBannerView();
  void HideBannerView();
  bool IsBannerAdAvailable() const;
  void ShowMiniBannerView();
  void HideMiniBannerView();
  bool IsMiniBannerAdAvailable() const;
  void ShowAdaptiveBannerView();
  void HideAdaptiveBannerView();
  bool IsAdaptiveBannerAdAvailable() const;

  // --- rewarded video
  void RequestRewardedVideo();
  void RequestRewardBasedVideo();
  bool IsRewardedVideoLoaded() const;
  bool IsRewardedVideoLoading() const;  // a load has been asked for and has not answered
  void ShowRewardedVideo();
  void onHandleRewardedVideoLoad();
  void onHandleRewardedVideoFailed(const adnet::AdError& args);
  void OnAdRewarded(const adnet::Reward& args);
  void OnAdClosed();

  // The steps that run on the main thread once an interstitial load has answered.
  void InterstitialLoadedStep();
  void InterstitialFailedStep();
  void RewardedFailedStep();

 private:
  // One handler subscribed for one answer: armed just before the operation that leads to the
  // event, disarmed by the handler (or by a sister handler). A disarmed handler ignores the
  // event, so an answer that arrives twice or late is dropped. Guarded by the advert's lock.
  template <class... Args>
  struct Once {
    std::atomic<adnet::Event<Args...>*> event{nullptr};
    int id = 0;
    void arm(adnet::Event<Args...>& e, std::function<void(const Args&...)> h) {
      std::lock_guard g(e.mutex());
      if (id && event == &e) return;
      if (id) disarm();  // armed on an advert object that has been replaced
      event = &e;
      id = e.subscribe(std::move(h));
    }
    bool armed() const {
      auto* e = event.load();
      if (!e) return false;
      std::lock_guard g(e->mutex());
      return id != 0;
    }
    bool disarm() {
      auto* e = event.load();
      if (!e) return false;
      std::lock_guard g(e->mutex());
      if (!id) return false;
      e->unsubscribe(id);
      id = 0;
      return true;
    }
  };

  void disarmAll();
  adnet::Network* network() const;
  bool internet() const;
  bool inStartupScene() const;
  void showBanner(std::shared_ptr<adnet::BannerView>& field, bool allowed, adnet::AdSize size, bool custom,
                  adnet::AdPosition position);

  Once<> interLoaded_, interClosed_, rewardLoaded_, rewardClosed_;
  Once<adnet::AdError> interFailed_, rewardFailed_;
  Once<adnet::Reward> rewardEarned_;
};

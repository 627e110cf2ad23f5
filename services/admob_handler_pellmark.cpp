/*
 * Each load subscribes a pair of one-shot handlers on the advert object before it starts; the
 * answer disarms both and queues a step on the main thread. Those steps write the outcome to
 * PluginManager and, after a failed load outside the start-up scene, move on in the advert list of
 * BaseData and ask PluginManager for the next entry. Requests and shows do nothing until
 * IntializeSDK, or Initialize for the interstitial, has made the advert objects. Banners use no
 * handlers: they are made on first show, then kept and shown or hidden.
 */
#include "services/admob_handler_pellmark.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "services/main_thread.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"

namespace {

// The normal banner's custom position, in density-independent pixels from the top left.
constexpr int kBannerX = 20000;
constexpr int kBannerY = 55;

// Null while there is no ServerDataHandler. The pointer leads into that object, so fetch it anew
// for each use and test it.
BaseData* baseData() { return ServerDataHandler::Instance ? &ServerDataHandler::Instance->BaseData : nullptr; }

// Work for the main thread, run only if the adapter and the manager are still there.
void onMain(void (AdmobHandler_Pellmark::*step)()) {
  // Both instances are looked up when the queued call runs, not when it is queued, so a step that
  // waited through a teardown is dropped. This is why the steps themselves use
  // PluginManager::Instance without a test.
  MainThread::Call([step] {
    if (AdmobHandler_Pellmark::Instance && PluginManager::Instance) (AdmobHandler_Pellmark::Instance->*step)();
  });
}

}  // namespace

// The handlers capture this, so they must be unsubscribed before the object goes. Doing it here as
// well as in onDestroy is harmless: a second disarm finds no subscription and returns false.
AdmobHandler_Pellmark::~AdmobHandler_Pellmark() { disarmAll(); }

void AdmobHandler_Pellmark::awake() { Instance = this; }

void AdmobHandler_Pellmark::start() { IntializeSDK(); }

void AdmobHandler_Pellmark::onDestroy() {
  disarmAll();
  // Clears the pointer only if it is still ours, so a newer adapter that has registered meanwhile
  // stays reachable.
  if (Instance == this) Instance = nullptr;
}

// Once this returns no handler of ours runs or will run on the SDK's thread.
void AdmobHandler_Pellmark::disarmAll() {
  interLoaded_.disarm();
  interFailed_.disarm();
  interClosed_.disarm();
  rewardLoaded_.disarm();
  rewardFailed_.disarm();
  rewardEarned_.disarm();
  rewardClosed_.disarm();
}

adnet::Network* AdmobHandler_Pellmark::network() const { return world().service<adnet::Network>(); }

// False as well when there is no PluginManager, so code past this check may use
// PluginManager::Instance directly.
bool AdmobHandler_Pellmark::internet() const { return PluginManager::Instance && PluginManager::Instance->isInternetAvailable; }

// The start-up scene is the first in the world's list of scene names; with an empty list the
// answer is false.
bool AdmobHandler_Pellmark::inStartupScene() const {
  const auto& names = world().sceneNames();
  return !names.empty() && world().activeScene() == names.front();
}

void AdmobHandler_Pellmark::IntializeSDK() {
  adnet::Network* net = network();
  if (!net) {
    sky::log::error("adverts: no advertising network; adverts are off");
    return;
  }
  // An interstitial that exists is kept with its subscriptions, while the rewarded advert below is
  // made anew on every call.
  if (!interstitial) interstitial = net->createInterstitial(InterstitialAdID);
  // These subscriptions belong to the rewarded object about to be replaced. Left armed, they would
  // let a late answer from the old advert pass for one from the new, and IsRewardedVideoLoading
  // would go on reporting a load.
  rewardLoaded_.disarm();
  rewardFailed_.disarm();
  rewardEarned_.disarm();
  rewardClosed_.disarm();
  rewardBasedVideo = net->createRewarded(rewardedVideoAdID);
  RequestInterstitial();
}

// Makes the interstitial if it is still missing and requests a load; unlike IntializeSDK it leaves
// the rewarded advert alone.
void AdmobHandler_Pellmark::Initialize() {
  adnet::Network* net = network();
  if (!interstitial && net) interstitial = net->createInterstitial(InterstitialAdID);
  RequestInterstitial();
}

// --- interstitial

void AdmobHandler_Pellmark::RequestInterstitial() {
  if (!internet() || !interstitial) return;
  if (!interstitial->isLoaded()) {
    // Both handlers are armed before loadAd, so even an answer that comes during the call is
    // caught. Asking again while a load is pending does not subscribe twice, because arm returns
    // early for the same event.
    interLoaded_.arm(interstitial->onAdLoaded, [this] { HandleOnInterstitialAdLoaded(); });
    interFailed_.arm(interstitial->onAdFailedToLoad, [this](const adnet::AdError& e) { HandleOnInterstitialAdFailedToLoad(e); });
    interstitial->loadAd(adnet::AdRequest{});
  } else {
    // An advert is already in hand, so no event will come; LoadedAd is set here instead of in
    // InterstitialLoadedStep.
    PluginManager::Instance->LoadedAd = ADS::ADMOB;
  }
}

void AdmobHandler_Pellmark::ShowInterstialAd() {
  if (!interstitial) return;
  interClosed_.arm(interstitial->onAdClosed, [this] { HandleOnInterstitialAdClosed(); });
  interstitial->show();
}

// SDK thread from here to HandleOnInterstitialAdClosed: only our own subscriptions and the log.
void AdmobHandler_Pellmark::HandleOnInterstitialAdLoaded() {
  if (!interLoaded_.disarm()) return;  // an answer nobody asked for
  // A load has one outcome, so the handler that answers also retires its sister; otherwise the
  // failure handler would stay subscribed into later loads.
  interFailed_.disarm();
  onMain(&AdmobHandler_Pellmark::InterstitialLoadedStep);
}

void AdmobHandler_Pellmark::HandleOnInterstitialAdFailedToLoad(const adnet::AdError& args) {
  if (!interFailed_.disarm()) return;
  interLoaded_.disarm();
  sky::log::info(sky::str("Admob Request Failed:", args.message));
  onMain(&AdmobHandler_Pellmark::InterstitialFailedStep);
}

void AdmobHandler_Pellmark::HandleOnInterstitialAdClosed() { interClosed_.disarm(); }

void AdmobHandler_Pellmark::InterstitialLoadedStep() {
  PluginManager* pm = PluginManager::Instance;
  // During start-up the first answer, loaded or failed, also reports AdMob as initialised.
  if (inStartupScene()) {
    isIntialized = true;
    pm->OnAdmobInitialized();
  }
  pm->lastShown = 0;
  pm->LoadedAd = ADS::ADMOB;
}

namespace {

// The failure step shared by both advert kinds: move on in the list (the backup rule keeps
// the rotation within its leading block) and remember where the rotation stands.
void nextAfterFailure(int& index, int& countInGame, int& rotation, ADSHOWINGTYPE type, int backupCount, int length) {
  // Outside BACKUP_ROTATIONAL this is a plain step with wrap-around: with length 3, index 2
  // becomes 3 and then 0. An empty list also ends at 0.
  index += 1;
  if (type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    // Example with backupCount 2 and length 4, from index 0 and count 1: successive failures give
    // index 1, 2, 3, 0 with counts 2, 3, 4, 1. From index 1 and count 1, index 2 meets the backup
    // count too early and returns to 0.
    int n = backupCount;
    if (index == n && countInGame < n) {
      index = 0;
    } else if (countInGame == n) {
      index = n;
    }
    // The count runs from 1 to length and starts again at 1, in step with one pass through the
    // list.
    if (countInGame == length) {
      countInGame = 1;
    } else {
      countInGame += 1;
    }
  }
  if (index >= length) index = 0;
  rotation = index;
}

}  // namespace

void AdmobHandler_Pellmark::InterstitialFailedStep() {
  PluginManager* pm = PluginManager::Instance;
  if (inStartupScene()) {  // no retry while starting up: a failed load ends start-up too
    isIntialized = true;
    pm->OnAdmobInitialized();
    return;
  }
  BaseData* data = baseData();
  if (!data) return;
  // Marks that no network holds an advert while the next entry is being asked for.
  pm->LoadedAd = ADS::NEWREQUEST;
  // The first three arguments are references: index, count and the static rotation preference are
  // updated in place, so the request below already uses the new index.
  nextAfterFailure(pm->RequestInterstitialIndex, pm->BackupRotationalInterstitialAdsCountInGame,
                   PluginManager::RotationInterstitialAdsPreference, data->InterstitialAdsShowingType,
                   data->BackupRotationalInterstitialAdsCount, static_cast<int>(data->InterstitialAds.size()));
  pm->RequestInterstitial(pm->RequestInterstitialIndex);
}

// --- banners

void AdmobHandler_Pellmark::showBanner(std::shared_ptr<adnet::BannerView>& field, bool allowed, adnet::AdSize size,
                                       bool custom, adnet::AdPosition position) {
  // The permission is checked on every show, so a banner made earlier is not shown again once the
  // server data forbids it.
  if (!internet() || !allowed) return;
  if (field) {
    field->show();
    return;
  }
  // Without a network the field stays empty, and a later call tries again.
  adnet::Network* net = network();
  if (!net) return;
  // A custom banner is placed by the two coordinates and ignores position; the others ignore the
  // coordinates.
  field = custom ? net->createBanner(BannerAdId, size, kBannerX, kBannerY) : net->createBanner(BannerAdId, size, position);
  field->loadAd(adnet::AdRequest{});
}

void AdmobHandler_Pellmark::ShowBannerView() {
  showBanner(bannerView, baseData() && baseData()->isBannerAdAvailable, adnet::AdSize::mediumRectangle(), true,
             adnet::AdPosition::Custom);
}

void AdmobHandler_Pellmark::HideBannerView() {
  if (bannerView) bannerView->hide();
}

// Tells whether a banner may be shown now, not whether one has been made or loaded. The mini and
// adaptive versions work the same way with their own flags.
bool AdmobHandler_Pellmark::IsBannerAdAvailable() const {
  return internet() && baseData() && baseData()->isBannerAdAvailable;
}

void AdmobHandler_Pellmark::ShowMiniBannerView() {
  showBanner(MiniBannerView, baseData() && baseData()->isMiniBannerAdAvailable, adnet::AdSize::banner(), false,
             adnet::AdPosition::Bottom);
}

void AdmobHandler_Pellmark::HideMiniBannerView() {
  if (MiniBannerView) MiniBannerView->hide();
}

bool AdmobHandler_Pellmark::IsMiniBannerAdAvailable() const {
  return internet() && baseData() && baseData()->isMiniBannerAdAvailable;
}

void AdmobHandler_Pellmark::ShowAdaptiveBannerView() {
  showBanner(AdaptiveBannerView, baseData() && baseData()->isAdaptiveBannerAdAvailable,
             adnet::AdSize::currentOrientationAnchoredAdaptive(adnet::AdSize::kFullWidth), false,
             adnet::AdPosition::Bottom);
}

// Hiding keeps the object, so the next ShowAdaptiveBannerView shows it again without a new load.
void AdmobHandler_Pellmark::HideAdaptiveBannerView() {
  if (AdaptiveBannerView) AdaptiveBannerView->hide();
}

bool AdmobHandler_Pellmark::IsAdaptiveBannerAdAvailable() const {
  return internet() && baseData() && baseData()->isAdaptiveBannerAdAvailable;
}

// --- rewarded video

void AdmobHandler_Pellmark::RequestRewardedVideo() { RequestRewardBasedVideo(); }

// Unlike the interstitial request this does not check the connection itself; without one, the
// outcome is left to the SDK's answer.
void AdmobHandler_Pellmark::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  if (!rewardBasedVideo->isLoaded()) {
    rewardLoaded_.arm(rewardBasedVideo->onAdLoaded, [this] { onHandleRewardedVideoLoad(); });
    rewardFailed_.arm(rewardBasedVideo->onAdFailedToLoad, [this](const adnet::AdError& e) { onHandleRewardedVideoFailed(e); });
    rewardBasedVideo->loadAd(adnet::AdRequest{});
  } else if (PluginManager::Instance) {
    PluginManager::Instance->LoadedRewardedAd = ADS::ADMOB;
  }
}

bool AdmobHandler_Pellmark::IsRewardedVideoLoaded() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

// The loaded handler is armed from the request until either answer, since success and failure both
// disarm it; its state therefore doubles as the loading flag.
bool AdmobHandler_Pellmark::IsRewardedVideoLoading() const { return rewardLoaded_.armed(); }

void AdmobHandler_Pellmark::ShowRewardedVideo() {
  if (!rewardBasedVideo) return;
  // Reward and close are both armed before show, and whichever is handled first disarms the other,
  // so one showing leads to one outcome.
  rewardEarned_.arm(rewardBasedVideo->onUserEarnedReward, [this](const adnet::Reward& r) { OnAdRewarded(r); });
  rewardClosed_.arm(rewardBasedVideo->onAdClosed, [this] { OnAdClosed(); });
  rewardBasedVideo->show();
}

void AdmobHandler_Pellmark::onHandleRewardedVideoLoad() {
  if (!rewardLoaded_.disarm()) return;
  rewardFailed_.disarm();
  // Captures nothing and touches only PluginManager, so it needs no live adapter when it runs.
  MainThread::Call([] {
    if (PluginManager::Instance) PluginManager::Instance->LoadedRewardedAd = ADS::ADMOB;
  });
}

void AdmobHandler_Pellmark::onHandleRewardedVideoFailed(const adnet::AdError& args) {
  if (!rewardFailed_.disarm()) return;
  rewardLoaded_.disarm();
  sky::log::info(sky::str("Admob rewarded request failed:", args.message));
  onMain(&AdmobHandler_Pellmark::RewardedFailedStep);
}

void AdmobHandler_Pellmark::OnAdRewarded(const adnet::Reward&) {
  if (!rewardEarned_.disarm()) return;
  rewardClosed_.disarm();  // a paying advert is answered by the reward alone
  MainThread::Call([] {
    if (!PluginManager::Instance) return;
    // The reward is delivered before the next advert is requested.
    PluginManager::Instance->OnRewardedVideoFinished();
    PluginManager::Instance->RequestRewardedVideoAd();
  });
}

void AdmobHandler_Pellmark::OnAdClosed() {
  if (!rewardClosed_.disarm()) return;
  rewardEarned_.disarm();
  // Reached when the advert closes with no reward handled before it: nothing is granted, the next
  // advert is requested, and PluginManager is told of the early close.
  MainThread::Call([] {
    PluginManager* pm = PluginManager::Instance;
    if (!pm) return;
    pm->LoadedRewardedAd = ADS::ADMOB;
    pm->RequestRewardedVideoAd();
    pm->OnRewardVideoMiddleClosed();
  });
}

void AdmobHandler_Pellmark::RewardedFailedStep() {
  PluginManager* pm = PluginManager::Instance;
  BaseData* data = baseData();
  if (!data) return;
  pm->LoadedRewardedAd = ADS::NEWREQUEST;
  nextAfterFailure(pm->RewardedVideoAdIndex, pm->BackupRotationalRewardedAdsCountInGame,
                   PluginManager::RotationRewardedAdsPreference, data->RewardedAdsShowingType,
                   data->BackupRotationalRewardedAdsCount, static_cast<int>(data->RewardVideoAds.size()));
  pm->RequestRewardedVideoAd(pm->RewardedVideoAdIndex);
}

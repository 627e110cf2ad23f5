/*
 * Takes the plug-in object from launch into the game, then serves adverts, server time and toasts.
 * The connectivity answer enters onConnectivity, which stores the flag, starts HitServer for the
 * time and loads the next scene without waiting for that time. LoadedAd and LoadedRewardedAd gate
 * the adverts: a request goes out only from a free or stale state, and an online show attempt
 * frees the state again. BaseData from ServerDataHandler supplies the network lists, rotation
 * rules and delays, and without it no advert is requested. AdmobHandler_Pellmark does the loading
 * and showing; rewards leave through BridgeManager_Pellmark or, for a revive, through a stored
 * preference.
 */
#include "services/plugin_manager.h"

#include <cctype>
#include <memory>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "services/admob_handler_pellmark.h"
#include "services/bridge_manager_pellmark.h"
#include "services/game_constants_pellmark.h"
#include "services/internet_handler.h"
#include "services/server_data_handler.h"
#include "services/service_settings.h"
#include "services/toast_pop_up.h"

namespace {

constexpr double kTimeServiceTimeOut = 10;
constexpr double kPictureTimeOut = 30;

// Null while no ServerDataHandler is registered, so each caller checks it. The pointer leads into
// the handler's own data; callers fetch it anew rather than keep it.
BaseData* baseData() { return ServerDataHandler::Instance ? &ServerDataHandler::Instance->BaseData : nullptr; }

// Entries that count as real networks although nothing here can ask them for an advert.
// RequestInterstitial(int) stops at such an entry instead of falling back to the first one.
bool isNetworkWithoutAdapter(ADS e) {
  switch (e) {
    case ADS::ENGINENET:
    case ADS::VUNGLE:
    case ADS::IRONSOURCE:
    case ADS::FACEBOOK:
    case ADS::APPLOVIN:
    case ADS::MOPUB:
      return true;
    default:
      return false;
  }
}

// The backup rule of the rotation: cycle through the first `count` entries only.
void rotate(int& preference, ADSHOWINGTYPE type, int& countInGame, int backupCount, std::size_t length) {
  // The counters start at -1, so the first call lands on entry 0. With three entries the plain
  // rotation gives 0, 1, 2, 0; a backup rotation with a count of 2 gives 0, 1, 0, 1.
  preference += 1;
  if (type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    countInGame = 1;
    if (preference >= backupCount) preference = 0;
  }
  // Also covers a backup count larger than the list. An empty list yields 0, which the index
  // checks of the request methods then turn away.
  if (preference >= static_cast<int>(length)) preference = 0;
}

// Everything before the first white space: "50 Coins" gives "50", a text without white space comes
// back whole, and one that starts with white space gives an empty string.
std::string firstWord(const std::string& msg) {
  std::size_t end = 0;
  while (end < msg.size() && !std::isspace(static_cast<unsigned char>(msg[end]))) ++end;
  return msg.substr(0, end);
}

}  // namespace

// --- lifecycle

void PluginManager::awake() {
  Instance = this;
  // HitServer is still waiting for its answer when the next scene loads, so the object has to
  // survive that load.
  gameObject().keepOnLoad = true;
}

void PluginManager::start() {
  // Without a probe no answer would ever arrive to trigger the scene change, so the offline answer
  // is given here directly.
  if (!InternetHandler::Instance) {
    sky::log::error("plug-in manager: no connectivity probe in the scene; playing offline");
    onConnectivity(false);
    return;
  }
  startRoutine(InternetHandler::Instance->CheckInternetConnection([this](bool connected) { onConnectivity(connected); }));
}

// The notice is taken only while a toast object exists, because ShowToast drops its text without
// one.
void PluginManager::update() {
  lastShown += world().time().deltaTime;
  // The store says once when progress cannot be saved; the player reads it as a toast.
  if (toastPopUp.get())
    if (std::string notice = engine().prefs().takeNotice(); !notice.empty()) ShowToast(notice);
}

void PluginManager::onDestroy() {
  // Another manager may have registered itself in awake since; only the manager's own registration
  // is cleared.
  if (Instance == this) Instance = nullptr;
}

const sky::OpTable* PluginManager::operations() const {
  using PM = PluginManager;
  // Built once and shared by all managers, so the returned pointer stays valid. The casts choose
  // the overloads without an index.
  static const sky::OpTable table{
      sky::op<&PM::StartupInitializeTasks>("StartupInitializeTasks"),
      sky::op<&PM::ContinueToGame>("ContinueToGame"),
      sky::op<&PM::OnUpdateVersionCancel>("OnUpdateVersionCancel"),
      sky::op<&PM::OnPellmarkAdLoaded>("OnPellmarkAdLoaded"),
      sky::op<&PM::ShowUpdateVersionDailog>("ShowUpdateVersionDailog"),
      sky::op<&PM::RequestingServerData>("RequestingServerData"),
      sky::op<&PM::CreateDefaultServerJSON>("CreateDefaultServerJSON"),
      sky::op<static_cast<void (PM::*)()>(&PM::RequestInterstitial)>("RequestInterstitial"),
      sky::op<&PM::ShowInterstialAd>("ShowInterstialAd"),
      sky::op<&PM::ShowLevelCompletedInterstitialAd>("ShowLevelCompletedInterstitialAd"),
      sky::op<&PM::ShowPauseToHomeInterstitalAd>("ShowPauseToHomeInterstitalAd"),
      sky::op<&PM::ShowLevelFailedInterstitialAd>("ShowLevelFailedInterstitialAd"),
      sky::op<static_cast<void (PM::*)()>(&PM::RequestRewardedVideoAd)>("RequestRewardedVideoAd"),
      sky::op<&PM::ShowToast>("ShowToast"),
  };
  return &table;
}

// --- start-up

void PluginManager::onConnectivity(bool isConnected) {
  // Must be set before HitServer starts, which reads it to choose between the web and the device
  // clock.
  isInternetAvailable = isConnected;
  startRoutine(HitServer());  // goes on after the scene change
  OnServerDataLoaded();
}

void PluginManager::OnServerDataLoaded() {
  if (ServerDataHandler::Instance) Instance->lastShown = ServerDataHandler::Instance->BaseData.AdsDelay.AdToAdDelay;
  LoadNextScene();
}

// Prefers the registered manager's NextScene, so a call on another instance still goes where the
// registered one points.
void PluginManager::LoadNextScene() { world().loadScene(Instance ? Instance->NextScene : NextScene); }

void PluginManager::StartupInitializeTasks() { LoadNextScene(); }
void PluginManager::ContinueToGame() { LoadNextScene(); }
void PluginManager::OnUpdateVersionCancel() { LoadNextScene(); }
void PluginManager::OnPellmarkAdLoaded() { LoadNextScene(); }
void PluginManager::OnAdmobInitialized() { LoadNextScene(); }
void PluginManager::ShowUpdateVersionDailog() {}

void PluginManager::RequestingServerData() {
  if (ServerDataHandler::Instance) startRoutine(ServerDataHandler::Instance->LoadServerData());
}

sky::Routine PluginManager::HitServer() {
  if (!isInternetAvailable) {
    currentDateTime = DateTime::deviceNow();
    co_return;
  }
  auto* web = world().service<sky::WebClient>();
  auto* settings = world().service<services::ServiceSettings>();
  // The configured address wins; the built-in one serves when there are no settings or their
  // address is empty.
  std::string address = settings && !settings->timeUrl.empty() ? settings->timeUrl : GameConstants_Pellmark::DATE_TIME_URL;
  if (!web) {
    sky::log::error("server time: no web client; using the device clock");
    currentDateTime = DateTime::deviceNow();
    co_return;
  }
  // The request stays owned by this coroutine's frame, since the wait condition below holds only a
  // bare pointer to it.
  auto request = web->get(address, kTimeServiceTimeOut);
  // A named awaitable: g++ 12 destroys a temporary one twice.
  sky::WaitUntil requestDone{[r = request.get()] { return r->isDone(); }};
  co_await std::move(requestDone);
  if (!request->ok()) {
    sky::log::info(sky::str("server time: ", sky::log::outside(request->error()), "; using the device clock"));
    currentDateTime = DateTime::deviceNow();
  } else {
    const std::string text = request->text();
    // This parse serves the log line only; StringToDateTime parses again and decides which time is
    // kept.
    if (auto t = services::parseTimeText(text))
      sky::log::info(sky::str("server time: ", services::formatTimeText(*t), " from ", sky::log::outside(address, 200)));
    currentDateTime = StringToDateTime(text);  // an unreadable answer logs and gives the device clock
  }
}

// Adds the seconds elapsed on realClock_ to the stored time: with startedAt_ at 100 and the clock
// at 160, the result is currentDateTime plus 60 seconds.
DateTime PluginManager::CurrentDateTime() const { return currentDateTime.plusSeconds(realClock_() - startedAt_); }

void PluginManager::useRealClock(services::RealClock clock) {
  realClock_ = std::move(clock);
  // Clocks may count from different origins, so the start must be read again from the new clock; a
  // difference between two clocks would mean nothing.
  startedAt_ = realClock_();
}

DateTime PluginManager::StringToDateTime(const std::string& dateType) {
  std::string why;
  if (auto t = services::parseTimeText(dateType, &why)) return *t;
  sky::log::error(sky::str("server time: ", why, " (\"", sky::log::outside(dateType, 64), "\"); using the device clock"));
  return DateTime::deviceNow();
}

// Only the key's presence counts, whatever it holds.
bool PluginManager::IsRated() const {
  // hasKey asks for one kind at a time, so the key is looked up as a number and as a string.
  const sky::PrefStore& prefs = engine().prefs();
  return prefs.hasKey(GameConstants_Pellmark::RATED, sky::PrefKind::Int) ||
         prefs.hasKey(GameConstants_Pellmark::RATED, sky::PrefKind::String);
}

Sprite PluginManager::ConvertToSprite(const Picture& texture) {
  // The sprite covers the whole picture, for 512 by 256 from (0, 0) to (512, 256). It only points
  // at the picture, which must outlive it and stay in place.
  return Sprite{&texture, sky::Rect{{0.0f, 0.0f}, {float(texture.width), float(texture.height)}}, {0.0f, 0.0f}};
}

sky::Routine PluginManager::loadExitGameTexture() {
  auto* web = world().service<sky::WebClient>();
  if (!web || !ServerDataHandler::Instance) co_return;
  std::string link = ServerDataHandler::Instance->BaseData.ExitGame.gameLink;
  if (link.empty()) co_return;
  auto request = web->getPicture(link, kPictureTimeOut);
  // A named awaitable: g++ 12 destroys a temporary one twice.
  sky::WaitUntil requestDone{[r = request.get()] { return r->isDone(); }};
  co_await std::move(requestDone);
  if (!request->ok()) {
    sky::log::info(sky::str("exit picture: ", sky::log::outside(request->error())));
    co_return;
  }
  if (auto picture = Picture::fromBytes(request->bytes())) {
    // Replaced only once the size has been read; each failure above leaves the former picture as
    // it was.
    gameExitTexture = std::move(*picture);
  } else {
    sky::log::error("exit picture: the picture's size cannot be read");
  }
}

void PluginManager::CreateDefaultServerJSON() {
  // Output goes to the log only; no field of the manager changes.
  sky::log::info(services::toJson(services::referenceCommonData()));
  sky::log::info(services::toJson(services::referenceBaseData()));
}

// --- interstitials

void PluginManager::RequestInterstitial() {
  BaseData* data = baseData();
  if (!data) return;
  // NORMAL asks for entry 0 each time; any other type moves through the list.
  if (data->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestInterstitial(0);
  } else {
    RequestRotationInterstitialAd();
  }
}

void PluginManager::RequestRotationInterstitialAd() {
  BaseData* data = baseData();
  if (!data) return;
  // The position is static, so it carries over to a later manager. It advances on each call, even
  // when LoadedAd then keeps the request from going out.
  rotate(RotationInterstitialAdsPreference, data->InterstitialAdsShowingType, BackupRotationalInterstitialAdsCountInGame,
         data->BackupRotationalInterstitialAdsCount, data->InterstitialAds.size());
  RequestInterstitial(RotationInterstitialAdsPreference);
}

void PluginManager::RequestInterstitial(int index) {
  BaseData* data = baseData();
  if (!data) return;
  const auto& list = data->InterstitialAds;
  // Any other state means the slot is taken and the call does nothing. LoadedAd starts as ADMOB,
  // so requests begin only after ShowInterstialAd has set it to NONE.
  while (LoadedAd == ADS::NONE || LoadedAd == ADS::NEWREQUEST) {
    // The slot is claimed before the entry is examined; the paths that find nothing to ask for set
    // it back to NONE.
    LoadedAd = ADS::ADMOB;
    if (index < 0 || index >= static_cast<int>(list.size())) {
      LoadedAd = ADS::NONE;
      return;
    }
    RequestInterstitialIndex = index;
    ADS e = list[static_cast<std::size_t>(index)];
    if (e == ADS::ADMOB) {
      if (AdmobHandler_Pellmark::Instance) AdmobHandler_Pellmark::Instance->RequestInterstitial();
      return;
    }
    if (isNetworkWithoutAdapter(e)) return;
    // Not a network: start again from the first entry, unless that is where we are.
    LoadedAd = ADS::NEWREQUEST;
    // The retry is bounded to two passes: an unusable entry 2 leads to entry 0, and if that is
    // unusable too, the check below gives up.
    RequestInterstitialIndex = 0;
    if (index == 0) {
      sky::log::error("adverts: the first interstitial network entry is not a network; nothing asked");
      LoadedAd = ADS::NONE;
      return;
    }
    index = 0;
  }
}

void PluginManager::ShowInterstialAd() {
  // Returning here leaves LoadedAd untouched, so an advert requested earlier still counts as held
  // when the connection flag is set.
  if (!Instance || !Instance->isInternetAvailable) return;
  AdmobHandler_Pellmark* adapter = AdmobHandler_Pellmark::Instance;
  if (LoadedAd == ADS::ADMOB && adapter && adapter->interstitial && adapter->interstitial->isLoaded()) {
    adapter->ShowInterstialAd();
    ++interstitialsShown;
  }
  // Freed whether or not an advert was shown, otherwise the loop in RequestInterstitial(int) would
  // refuse the next request.
  LoadedAd = ADS::NONE;
}

void PluginManager::ShowLevelCompletedInterstitialAd() { startRoutine(levelResultRoutine(true)); }

// Leaving from the pause screen uses the same delay as a completed level.
void PluginManager::ShowPauseToHomeInterstitalAd() { startRoutine(levelResultRoutine(true)); }

void PluginManager::ShowLevelFailedInterstitialAd() {
  // Every other lost level: the 1st, 3rd, 5th, ... end with an interstitial.
  if (!(ServerDataHandler::Instance && LevelFailCount % 2 == 1)) startRoutine(levelResultRoutine(false));
  // Counted after the test, so the first loss tests 0 and qualifies, the second tests 1 and does
  // not. The counter is static and runs on across managers.
  LevelFailCount += 1;
}

sky::Routine PluginManager::levelResultRoutine(bool completed) {
  if (!isInternetAvailable || !ServerDataHandler::Instance) co_return;
  // The reference is read only to build the wait, not after it, so server data changing meanwhile
  // has no effect on this delay.
  const AdsDelay& delay = ServerDataHandler::Instance->BaseData.AdsDelay;
  co_await sky::WaitSeconds{completed ? delay.LevelCompletedDelay : delay.LevelFailedDelay};
  ShowInterstialAd();
}

// --- rewarded videos

namespace {

// A rewarded state of ADMOB while the adapter holds nothing and asks for nothing (at launch,
// and after an advert closed early) would make the next offer show nothing; it counts as NONE.
bool staleRewardedState(ADS state) {
  AdmobHandler_Pellmark* adapter = AdmobHandler_Pellmark::Instance;
  // Without an adapter or its video object the result is false, and an ADMOB state is taken at its
  // word.
  return state == ADS::ADMOB && adapter && adapter->rewardBasedVideo && !adapter->IsRewardedVideoLoaded() &&
         !adapter->IsRewardedVideoLoading();
}

}  // namespace

void PluginManager::RequestRewardedVideoAd() {
  BaseData* data = baseData();
  if (!data) return;
  if (data->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestRewardedVideoAd(0);
  } else {
    RequestRotationRewardedAd();
  }
}

void PluginManager::RequestRotationRewardedAd() {
  BaseData* data = baseData();
  if (!data) return;
  // Same rule as for interstitials, with a separate static position, so the two rotations do not
  // disturb each other.
  rotate(RotationRewardedAdsPreference, data->RewardedAdsShowingType, BackupRotationalRewardedAdsCountInGame,
         data->BackupRotationalRewardedAdsCount, data->RewardVideoAds.size());
  RequestRewardedVideoAd(RotationRewardedAdsPreference);
}

void PluginManager::RequestRewardedVideoAd(int index) {
  BaseData* data = baseData();
  if (!data || !isInternetAvailable) return;
  bool mayStart = LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::NEWREQUEST || staleRewardedState(LoadedRewardedAd);
  if (!mayStart) return;
  // Set before the adapter is asked, so a second call during loading fails the test above and
  // sends no duplicate request.
  LoadedRewardedAd = ADS::LOADING;
  const auto& list = data->RewardVideoAds;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    LoadedRewardedAd = ADS::NONE;
    return;
  }
  // ShowRewardedVideoAd uses this index later to find the network that was asked.
  RewardedVideoAdIndex = index;
  if (list[static_cast<std::size_t>(index)] == ADS::ADMOB && AdmobHandler_Pellmark::Instance) {
    AdmobHandler_Pellmark::Instance->RequestRewardedVideo();
  }
}

void PluginManager::ShowRewardedVideoAd(RewardType_Pellmark placement) {
  // Offline the player gets only the toast; the bridge is not told and the advert state stays as
  // it is.
  if (!isInternetAvailable) {
    ShowToast("Network Not Available");
    return;
  }
  bool stale = staleRewardedState(LoadedRewardedAd);
  // Nothing can be shown in these states. A stale one also starts a fresh request, so a later
  // offer can succeed, while this offer still ends with the bridge being told that no video was
  // found.
  if (stale || LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::LOADING || LoadedRewardedAd == ADS::NEWREQUEST) {
    ShowToast("Please Wait Ad Loading");
    if (stale) {
      LoadedRewardedAd = ADS::NONE;
      RequestRewardedVideoAd();
    }
    if (BridgeManager_Pellmark::Instance) BridgeManager_Pellmark::Instance->OnNoRewardedVideoAdsFound();
    return;
  }
  BaseData* data = baseData();
  // Stored before the video starts, because OnRewardedVideoFinished reads it to decide where the
  // reward goes.
  RewardPlacement = placement;
  // A count of 0 without server data makes the range check below fail, which keeps data from being
  // used while null.
  RewardedVideoAdsCount = data ? static_cast<int>(data->RewardVideoAds.size()) : 0;
  if (RewardedVideoAdIndex >= 0 && RewardedVideoAdIndex < RewardedVideoAdsCount) {
    if (data->RewardVideoAds[static_cast<std::size_t>(RewardedVideoAdIndex)] == ADS::ADMOB &&
        AdmobHandler_Pellmark::Instance) {
      AdmobHandler_Pellmark::Instance->ShowRewardedVideo();
    }
  }
  LoadedRewardedAd = ADS::NONE;
}

void PluginManager::OnRewardedVideoFinished() {
  ++rewardsGranted;
  // A revive is passed on as a stored flag and skips the bridge; other placements are delivered by
  // the bridge. Both count in rewardsGranted.
  if (RewardPlacement == RewardType_Pellmark::Revive) {
    engine().prefs().setInt("RewaredVideoFinished", 1);
    return;
  }
  if (BridgeManager_Pellmark::Instance) BridgeManager_Pellmark::Instance->MainThreadOnRewardedFinished();
}

void PluginManager::OnRewardVideoMiddleClosed() {
  if (BridgeManager_Pellmark::Instance) BridgeManager_Pellmark::Instance->OnRewardVideoMiddleClosed();
}

// --- toasts

std::string PluginManager::ToastText(const std::string& msg) {
  // The search text must match the sender's spelling letter for letter. "50 Coins added
  // Sucessfully" becomes "50 Gold Added Successfully"; a message matching neither pattern is shown
  // unchanged.
  if (msg.find("Coins added Sucessfully") != std::string::npos) return firstWord(msg) + " Gold Added Successfully";
  if (msg.find("Diamond Added Successfully") != std::string::npos) return firstWord(msg) + " Diamond Added Successfully";
  return msg;
}

void PluginManager::ShowToast(const std::string& msg) {
  sky::GameObject* popUp = toastPopUp.get();
  if (!popUp) return;
  // The text is set before Show, so the pop-up does not open with the previous message.
  if (auto* text = popUp->getComponentInChildren<sky::Text>(true)) text->text = ToastText(msg);
  if (auto* toast = popUp->getComponent<ToastPopUp>()) toast->Show();
}

// The message is taken by value because the coroutine outlasts the call, and a reference could
// dangle during the wait.
sky::Routine PluginManager::ShowDelayToast(float Delaytime, std::string msg) {
  co_await sky::WaitSeconds{Delaytime};
  // Uses whichever manager is registered after the wait; if there is none, the message is dropped.
  if (Instance) Instance->ShowToast(msg);
}

// The plug-in manager: start-up (connectivity probe, server time, hand-over to the next scene)
// and advert scheduling (which network is asked for the next interstitial or rewarded video,
// interstitials after won and lost levels, rewarded videos for the screens' reward offers)
// and toasts. It keeps its object, and with it every plug-in object, across scene loads.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "services/date_time.h"
#include "services/picture.h"
#include "services/reward_type_pellmark.h"
#include "services/server_data.h"

namespace sky {
class GameObject;
}

class PluginManager : public sky::Behaviour {
 public:
  std::string CommonDataURL, BaseDataURL;
  static inline sky::Instance<PluginManager> Instance;
  bool isPotraitGame = true;
  std::string NextScene = "GameScene";
  sky::Ref<sky::GameObject> toastPopUp;
  Picture gameExitTexture;
  float lastShown = 0;
  bool isInternetAvailable = false;
  DateTime currentDateTime;  // the zero date until HitServer ends
  ADS LoadedAd = ADS::ADMOB;
  ADS LoadedRewardedAd = ADS::ADMOB;
  static inline int RotationInterstitialAdsPreference = -1;
  static inline int RotationRewardedAdsPreference = -1;
  int RequestInterstitialIndex = 0;
  int BackupRotationalInterstitialAdsCountInGame = 0;
  int BackupRotationalRewardedAdsCountInGame = 0;
  int RewardedVideoAdIndex = 0;
  int RewardedVideoAdsCount = 0;
  RewardType_Pellmark RewardPlacement = RewardType_Pellmark::Revive;
  static inline int LevelFailCount = 0;

  // Counters for the simulator's report: interstitials handed to the network to show, and
  // rewards delivered.
  int interstitialsShown = 0;
  int rewardsGranted = 0;

  // --- lifecycle
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;

  // --- start-up and server time
  void OnServerDataLoaded();
  void LoadNextScene();
  void StartupInitializeTasks();
  void ContinueToGame();
  void OnUpdateVersionCancel();
  void OnPellmarkAdLoaded();
  void OnAdmobInitialized();
  void ShowUpdateVersionDailog();
  void RequestingServerData();
  sky::Routine HitServer();
  // currentDateTime plus the real seconds since the manager was created (at launch).
  DateTime CurrentDateTime() const;
  // The clock CurrentDateTime counts real seconds on; the count starts again from now.
  void useRealClock(services::RealClock clock);
  // Parses the time service's text; an unreadable text gives the device time, with a log line.
  static DateTime StringToDateTime(const std::string& dateType);
  bool IsRated() const;
  static Sprite ConvertToSprite(const Picture& texture);
  sky::Routine loadExitGameTexture();
  void CreateDefaultServerJSON();

  // --- interstitials
  void RequestInterstitial();
  void RequestRotationInterstitialAd();
  void RequestInterstitial(int index);
  void ShowInterstialAd();
  void ShowLevelCompletedInterstitialAd();
  void ShowPauseToHomeInterstitalAd();
  void ShowLevelFailedInterstitialAd();

  // --- rewarded videos
  void RequestRewardedVideoAd();
  void RequestRotationRewardedAd();
  void RequestRewardedVideoAd(int index);
  void ShowRewardedVideoAd(RewardType_Pellmark placement);
  void OnRewardedVideoFinished();
  void OnRewardVideoMiddleClosed();

  // --- toasts
  void ShowToast(const std::string& msg);
  sky::Routine ShowDelayToast(float Delaytime, std::string msg);
  // The text ShowToast shows for msg.
  static std::string ToastText(const std::string& msg);

 private:
  services::RealClock realClock_ = services::steadySeconds;
  double startedAt_ = services::steadySeconds();
  void onConnectivity(bool isConnected);
  sky::Routine levelResultRoutine(bool completed);
};

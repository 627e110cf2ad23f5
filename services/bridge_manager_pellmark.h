// The reward dispatcher: hands a granted rewarded-video reward, by kind, to the screen that
// offered it, through the route table that content/ installs (services/reward_routes.h).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "services/picture.h"
#include "services/reward_type_pellmark.h"

class BridgeManager_Pellmark : public sky::Behaviour {
 public:
  static inline sky::Instance<BridgeManager_Pellmark> Instance;

  void awake() override;
  void onDestroy() override;

  void MainThreadOnRewardedFinished();
  void OnRewardVideoMiddleClosed();
  void OnNoRewardedVideoAdsFound();
  void ToastContent(const std::string* msg);
  void LoadProfilePicture(const Picture& image);
  void LoadProfileName(const std::string& userName);
  void ShowExitPage();
};

#include "progress/score_board_page.h"

#include "match/game_manager.h"
#include "services/admob_handler_pellmark.h"
#include "services/plugin_manager.h"

void ScoreBoardPage::onEnable() {
  if (AdmobHandler_Pellmark::Instance) AdmobHandler_Pellmark::Instance->HideAdaptiveBannerView();
  const bool open = GameManager::PlayerScore <= 2 && GameManager::AIScore <= 2;
  show(nextbtn, open);
  show(ContinueBtn, !open);
  if (GameManager::Wonbool) {
    const sky::Ref<sky::GameObject>* points[] = {&Point_1, &Point_2, &Point_3};
    for (auto* p : points) show(*p, false);
    if (GameManager::PlayerScore >= 1 && GameManager::PlayerScore <= 3) show(*points[GameManager::PlayerScore - 1], true);
    if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  } else if (PluginManager::Instance) {
    PluginManager::Instance->ShowLevelFailedInterstitialAd();
  }
}

#include "progress/score_board_page.h"

#include "engine/engine.h"
#include "engine/tween/tween_manager.h"
#include "match/game_manager.h"
#include "services/admob_handler_pellmark.h"
#include "services/plugin_manager.h"

void ScoreBoardPage::onEnable() {
  if (AdmobHandler_Pellmark::Instance) AdmobHandler_Pellmark::Instance->HideAdaptiveBannerView();
  const bool open = GameManager::PlayerScore <= 2 && GameManager::AIScore <= 2;
  show(nextbtn, open);
  show(ContinueBtn, !open);
  if (GameManager::Wonbool) {
    // The marker of the point just won, alone (each marker names its point); it pops in.
    const sky::Ref<sky::GameObject>* points[] = {&Point_1, &Point_2, &Point_3};
    const int won = GameManager::PlayerScore;
    for (int i = 0; i < 3; ++i) {
      show(*points[i], i == won - 1);
      if (!*points[i]) continue;
      sky::Transform& t = (*points[i])->transform();
      engine().tweens().kill(t);
      t.setLocalScale(glm::vec3(1.0f));
      if (i == won - 1) engine().tweens().scale(t, {0.3f, 0.3f, 1.0f}, kNewestPopSeconds).from().ease(sky::Ease::OutBack);
    }
    if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
  }
  // A lost point asks nothing here: the session's LostUI has applied the every-other-failure rule
  // to this point already (also for the points that show no point screen), and a second ask
  // would count the point twice.
}

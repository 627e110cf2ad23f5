// The character roster: browse the 30 characters, unlock them (cash, rewarded video, or the
// tournament route of CharUnlockTour) and choose the one whose jersey the team wears.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/instance.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

class CharacterSelectionPage : public sky::Behaviour {
 public:
  static inline sky::Instance<CharacterSelectionPage> instance;
  sky::Ref<sky::GameObject> AllCharactersOnStage;
  sky::Ref<sky::GameObject> AllCharactersList;  // child k is character k; its child 1 is the lock overlay
  sky::Ref<sky::GameObject> SelectBtn, WatchVideoBtn, BuyBtn, CompleteTournament;
  sky::Ref<sky::Text> PriceText;
  sky::Ref<sky::Text> SelectedText;
  sky::Ref<sky::MeshRenderer> MaterialRenderer;  // the preview; may be empty
  std::vector<sky::Material> JerseyArray;        // one per character
  static int ClickedCharacter;
  static void ResetStatics();  // see base/game_statics.h

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  const sky::OpTable* operations() const override;

  void CharacterBtn(int charNum);
  void selectChar(int charNum);
  void CheckBtnStatus(int charNum);
  void CheckCharacterLocks();
  void BuyWithCash();
  void BuyWithVideo();
  void GetFreeCash();
  void WatchVideoSuccessEvent_Character();
  void WatchVideoSuccess_Coins();
  void SelectCharacter();

 private:
  int videoCharacter_ = -1;  // the character the last rewarded video was asked for, or -1
};

#pragma once
// The start (home) screen: a covering background, a play button that pops in and then draws
// attention to itself, the shop, and mode buttons that choose a difficulty and go to selection.
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Image;
}
class BtnHilghLightAnimation;

enum class UIGameStartMode : int32_t { GameStart = 0, GoToNext = 1 };

class UIGameStart : public engine::Component {
 public:
  std::vector<std::string> AnimationTriggerList{"GameStart", "GoToNext"};
  UIGameStartMode UIMode = UIGameStartMode::GameStart;
  engine::Image* BgImage = nullptr;
  BtnHilghLightAnimation* Button_Play = nullptr;
  bool IsLock = false;

  void OnClickModel1();
  void OnClickModel2();
  void OnClickModel3();
  void ShowShop();
  void OnClickGameCenter();
  void EnterAnimationEnd();
  void ExitAnimationEnd();
  void InitReturnGameStart();
  void InitMode(UIGameStartMode type);
  void ShowHUD();
  void OnClickPurchase() {}
  void OnClickSwitchAudio() {}
  void OnClickRate() {}
  void AudioButtonSwtich(bool) {}
  void ReturnHomeCallbackEnd() {}
  void Init() {}
  void InitStateMachine() {}

  void OnEnable() override;
  void Start() override;

 private:
  void ChooseMode(int32_t difficulty);
};

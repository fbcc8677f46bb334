#pragma once
// The pause screen over the board: resume, restart, level selection, home, and the music and sound
// switches. Its buttons only post messages the flow controller answers.
#include "engine/component.h"

class USwitchButton;

class UIGamePause : public engine::Component {
 public:
  USwitchButton* BtnMusic = nullptr;
  USwitchButton* BtnSound = nullptr;

  void OnClickReturn();
  void OnClickRestart();
  void OnClickLevelSelect();
  void OnClickHome();

  void Start() override;
};

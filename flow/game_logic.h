#pragma once
// The flow controller: answers the pause, continue, restart, level-select and home messages by
// showing and hiding screens at once (the masked switches are the screen manager's). Registers its
// six handlers on its first frame and removes them when destroyed.
#include "engine/component.h"
#include "flow/notification.h"

class UIGameStart;
class UIGamePause;
class UIHUD;
class UIGameResult;
class TileMapController;
class ULevelDisplayPanel;

class GameLogic : public engine::Component {
 public:
  UIGameStart* GameStartPanel = nullptr;
  UIGamePause* GamePausePanel = nullptr;
  UIHUD* GameHUDPanel = nullptr;
  UIGameResult* GameResultPanel = nullptr;
  TileMapController* TileMapCtrl = nullptr;
  ULevelDisplayPanel* LevelDisplayPanel = nullptr;  // not used by the code

  // Start screen shown; board, HUD, pause and result hidden; music "bg1".
  void InitGameObj();

  void Start() override;
  void OnDestroy() override;

 private:
  void doGotoGameScene(const DAdodaDuda::Notification& n);
  void doEnterLevelSelect(const DAdodaDuda::Notification& n);
  void doReturnHomeFromLevelSelect(const DAdodaDuda::Notification& n);
  void doGamePause(const DAdodaDuda::Notification& n);
  void doGameResult(const DAdodaDuda::Notification& n);
  void doReturnGame(const DAdodaDuda::Notification& n);
  bool registered_ = false;
};

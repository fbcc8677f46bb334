#include "flow/game_logic.h"

#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "flow/audio_tag.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/ui_game_pause.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

#if __has_include("board/tile_map_controller.h")
#include "board/tile_map_controller.h"
#define MAHJONG_HAS_BOARD 1
#endif

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

namespace {

void SetShown(engine::Component* c, bool on) {
  if (c) c->GetNode().SetActive(on);
}

}  // namespace

#ifdef MAHJONG_HAS_BOARD
#define MAHJONG_BOARD_SHOWN(on) SetShown(TileMapCtrl, on)
#else
#define MAHJONG_BOARD_SHOWN(on) ((void)0)
#endif

void GameLogic::Start() {
  if (GlobalConfigure::instance) GlobalConfigure::instance->LoadStageData();
  GlobalData::SharedInstance();
  auto* center = NotificationDelegateCenter::DefaultCenter();
  if (!center) return;
  center->addEventListener(MsgTag::doGotoGameScene, OnNotificationDelegate(this, &GameLogic::doGotoGameScene));
  center->addEventListener(MsgTag::doEnterLevelSelect, OnNotificationDelegate(this, &GameLogic::doEnterLevelSelect));
  center->addEventListener(MsgTag::doReturnHomeFromLevelSelect,
                           OnNotificationDelegate(this, &GameLogic::doReturnHomeFromLevelSelect));
  center->addEventListener(MsgTag::doGamePause, OnNotificationDelegate(this, &GameLogic::doGamePause));
  center->addEventListener(MsgTag::doGameResult, OnNotificationDelegate(this, &GameLogic::doGameResult));
  center->addEventListener(MsgTag::doReturnGame, OnNotificationDelegate(this, &GameLogic::doReturnGame));
  registered_ = true;
}

void GameLogic::OnDestroy() {
  auto* center = NotificationDelegateCenter::DefaultCenter();
  if (!registered_ || !center) return;
  center->removeEventListener(MsgTag::doGotoGameScene, OnNotificationDelegate(this, &GameLogic::doGotoGameScene));
  center->removeEventListener(MsgTag::doEnterLevelSelect, OnNotificationDelegate(this, &GameLogic::doEnterLevelSelect));
  center->removeEventListener(MsgTag::doReturnHomeFromLevelSelect,
                              OnNotificationDelegate(this, &GameLogic::doReturnHomeFromLevelSelect));
  center->removeEventListener(MsgTag::doGamePause, OnNotificationDelegate(this, &GameLogic::doGamePause));
  center->removeEventListener(MsgTag::doGameResult, OnNotificationDelegate(this, &GameLogic::doGameResult));
  center->removeEventListener(MsgTag::doReturnGame, OnNotificationDelegate(this, &GameLogic::doReturnGame));
  registered_ = false;
}

void GameLogic::doGotoGameScene(const Notification&) {
  SetShown(GamePausePanel, false);
  SetShown(GameResultPanel, false);
  MAHJONG_BOARD_SHOWN(true);
#ifdef MAHJONG_HAS_BOARD
  if (UIManager::ShareInstance && TileMapController::ShareInstance)
    UIManager::ShareInstance->PlayGame(TileMapController::ShareInstance->m_LevelData);
#endif
}

void GameLogic::doEnterLevelSelect(const Notification&) {
  SetShown(GamePausePanel, false);
  SetShown(GameStartPanel, false);
  SetShown(GameHUDPanel, false);
  SetShown(GameResultPanel, false);
  MAHJONG_BOARD_SHOWN(false);
}

void GameLogic::doReturnHomeFromLevelSelect(const Notification&) {
  SetShown(GamePausePanel, false);
  MAHJONG_BOARD_SHOWN(false);
  SetShown(GameHUDPanel, false);
  SetShown(GameResultPanel, false);
  SetShown(GameStartPanel, true);
  if (GameStartPanel) GameStartPanel->InitReturnGameStart();
}

void GameLogic::doGamePause(const Notification&) {
  SetShown(GamePausePanel, true);
  if (GameHUDPanel) GameHUDPanel->GamePause();
#ifdef MAHJONG_HAS_BOARD
  if (TileMapCtrl) TileMapCtrl->GamePause();
#endif
}

void GameLogic::doGameResult(const Notification&) {
  if (GameHUDPanel) {
    GameHUDPanel->GamePause();
    GameHUDPanel->DisableBtn(false);
  }
  SetShown(GameResultPanel, true);
}

void GameLogic::doReturnGame(const Notification&) {
  SetShown(GamePausePanel, false);
#ifdef MAHJONG_HAS_BOARD
  if (TileMapCtrl) TileMapCtrl->GameResume();
#endif
  if (GameHUDPanel) GameHUDPanel->GameResume();
}

void GameLogic::InitGameObj() {
  SetShown(GameStartPanel, true);
  MAHJONG_BOARD_SHOWN(false);
  SetShown(GameHUDPanel, false);
  SetShown(GamePausePanel, false);
  SetShown(GameResultPanel, false);
  UtilsHelper::PlayMusic(AudioTag::MahjongBGM);
}

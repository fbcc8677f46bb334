/*
 * Switches the game between its start, play, pause and result screens in answer to messages from
 * the default event centre. Start registers six handlers, and OnDestroy takes the same six out
 * again, guarded by registered_. The handlers toggle panels, and some also pause or resume the HUD
 * or the board. A panel pointer may be null, in which case that panel is skipped.
 */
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

#include "board/tile_map_controller.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

namespace {

// Accepts null, so callers can pass an unassigned panel; direct calls on a panel need a check of
// their own.
void SetShown(engine::Component* c, bool on) {
  if (c) c->GetNode().SetActive(on);
}

}  // namespace

void GameLogic::Start() {
  if (GlobalConfigure::instance) GlobalConfigure::instance->LoadStageData();
  GlobalData::SharedInstance();
  auto* center = NotificationDelegateCenter::DefaultCenter();
  // Without a centre registered_ stays false, so OnDestroy has nothing to undo.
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
  // A delegate built afresh equals the registered one because owner and handler match. Each pair
  // here must mirror one in Start, or the centre would keep a call into a destroyed object.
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
  SetShown(TileMapCtrl, true);
  // Both shared instances are needed: one receives the call, the other supplies the level data.
  // When either is null, the panel changes above still stand.
  if (UIManager::ShareInstance && TileMapController::ShareInstance)
    UIManager::ShareInstance->PlayGame(TileMapController::ShareInstance->m_LevelData);
}

// Hides all five panels and shows none; the level-select screen is not switched on here.
void GameLogic::doEnterLevelSelect(const Notification&) {
  SetShown(GamePausePanel, false);
  SetShown(GameStartPanel, false);
  SetShown(GameHUDPanel, false);
  SetShown(GameResultPanel, false);
  SetShown(TileMapCtrl, false);
}

void GameLogic::doReturnHomeFromLevelSelect(const Notification&) {
  SetShown(GamePausePanel, false);
  SetShown(TileMapCtrl, false);
  SetShown(GameHUDPanel, false);
  SetShown(GameResultPanel, false);
  SetShown(GameStartPanel, true);
  // Called after the activation, so the panel is already switched on when it is set up.
  if (GameStartPanel) GameStartPanel->InitReturnGameStart();
}

void GameLogic::doGamePause(const Notification&) {
  SetShown(GamePausePanel, true);
  if (GameHUDPanel) GameHUDPanel->GamePause();
  if (TileMapCtrl) TileMapCtrl->GamePause();
}

// Pauses the HUD but, unlike doGamePause, makes no call on the board.
void GameLogic::doGameResult(const Notification&) {
  if (GameHUDPanel) {
    GameHUDPanel->GamePause();
    GameHUDPanel->DisableBtn(false);
  }
  SetShown(GameResultPanel, true);
}

// Undoes doGamePause: the pause panel goes, then the board and the HUD resume.
void GameLogic::doReturnGame(const Notification&) {
  SetShown(GamePausePanel, false);
  if (TileMapCtrl) TileMapCtrl->GameResume();
  if (GameHUDPanel) GameHUDPanel->GameResume();
}

void GameLogic::InitGameObj() {
  SetShown(GameStartPanel, true);
  SetShown(TileMapCtrl, false);
  SetShown(GameHUDPanel, false);
  SetShown(GamePausePanel, false);
  SetShown(GameResultPanel, false);
  UtilsHelper::PlayMusic(AudioTag::MahjongBGM);
}

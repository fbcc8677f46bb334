#include "screens/u_tool_btn.h"

#include "catalogue/d_data_manager.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

#if __has_include("board/tile_map_controller.h")
#include "board/tile_map_controller.h"
#define MAHJONG_HAS_BOARD 1
#endif
#if __has_include("screens/u_shop_panel.h")
#include "screens/u_shop_panel.h"
#define MAHJONG_HAS_SHOP 1
#endif
#if __has_include("services/qz_analytics.h")
#include "services/qz_analytics.h"
#define MAHJONG_HAS_ANALYTICS 1
#endif

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

void UToolBtn::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgEvent::Msg_ReflashTool, OnNotificationDelegate(this, &UToolBtn::OnReflashTool));
    subscribed_ = true;
  }
  ShowContent();
}

void UToolBtn::OnEnable() { ShowContent(); }

void UToolBtn::OnDestroy() {
  if (!subscribed_) return;
  if (auto* center = NotificationDelegateCenter::DefaultCenter())
    center->removeEventListener(MsgEvent::Msg_ReflashTool, OnNotificationDelegate(this, &UToolBtn::OnReflashTool));
  subscribed_ = false;
}

void UToolBtn::OnReflashTool(const Notification&) { ShowContent(); }

void UToolBtn::ShowContent() {
  if (Text_Number) Text_Number->text = std::to_string(StoringData::GetValue<int32_t>(EObjectTypeName(EObjectType), 3));
}

void UToolBtn::OnClick() {
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  const int32_t stock = StoringData::GetValue<int32_t>(EObjectTypeName(EObjectType), 3);
  if (stock > 0) {
#ifdef MAHJONG_HAS_ANALYTICS
    if (QZAnalytics::ShareInstance) QZAnalytics::ShareInstance->Event_ClickTool(static_cast<int>(EObjectType));
#endif
#ifdef MAHJONG_HAS_BOARD
    if (auto* board = TileMapController::ShareInstance) {
      switch (EObjectType) {
        case ::EObjectType::Shuffle: board->OnClickShuffle(); break;
        case ::EObjectType::Bomb: board->OnClickBomb(); break;
        case ::EObjectType::Hint: board->OnClickTips(); break;
        default: break;
      }
    }
#endif
    return;
  }
  const DToolAdsPerDay* record = StoringData::GetToolAdsPerDay(EObjectType);
  const int32_t allowance = DDataManager::GetData<int32_t>("ToolAdsGetCountPerDay", 3);
  UIManager* ui = UIManager::ShareInstance;
  if (!ui) return;
  if (record && record->Value < allowance) {
    ui->ShowToolPanel(EObjectType);
    return;
  }
  ui->PauseGame();
#ifdef MAHJONG_HAS_SHOP
  if (ui->ShopPanel) {
    ui->ShopPanel->GotoTag(EObjectType, 0);
    ui->ShopPanel->disable_callback = [] {
      if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
#ifdef MAHJONG_HAS_BOARD
      if (TileMapController::ShareInstance) TileMapController::ShareInstance->ShowHUD();
#endif
    };
  }
#endif
}

/*
 * Keeps a label in step with a tool's stored stock and decides what a press leads to. ShowContent
 * rereads the stock on start, on enable and on each Msg_ReflashTool event, so code that changes
 * the stock only has to post that event. OnClick reads storage itself instead of trusting the
 * label.
 */
#include "screens/u_tool_btn.h"

#include "catalogue/d_data_manager.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

#include "board/tile_map_controller.h"
#include "screens/u_shop_panel.h"
#include "services/qz_analytics.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

void UToolBtn::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgEvent::Msg_ReflashTool, OnNotificationDelegate(this, &UToolBtn::OnReflashTool));
    // Remembered so that OnDestroy removes the listener only if one was added; there may have been
    // no center at this point.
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
  // The default of 3 must match the one in ShowContent, or a tool with no stored stock would show
  // one number and act on another.
  const int32_t stock = StoringData::GetValue<int32_t>(EObjectTypeName(EObjectType), 3);
  if (stock > 0) {
    if (QZAnalytics::ShareInstance) QZAnalytics::ShareInstance->Event_ClickTool(static_cast<int>(EObjectType));
    if (auto* board = TileMapController::ShareInstance) {
      switch (EObjectType) {
        case ::EObjectType::Shuffle: board->OnClickShuffle(); break;
        case ::EObjectType::Bomb: board->OnClickBomb(); break;
        case ::EObjectType::Hint: board->OnClickTips(); break;
        default: break;
      }
    }
    return;
  }
  const DToolAdsPerDay* record = StoringData::GetToolAdsPerDay(EObjectType);
  const int32_t allowance = DDataManager::GetData<int32_t>("ToolAdsGetCountPerDay", 3);
  UIManager* ui = UIManager::ShareInstance;
  if (!ui) return;
  // With an allowance of 3, recorded values 0 to 2 open the tool panel; a value of 3, or no record
  // at all, leads to the shop.
  if (record && record->Value < allowance) {
    ui->ShowToolPanel(EObjectType);
    return;
  }
  ui->PauseGame();
  if (ui->ShopPanel) {
    ui->ShopPanel->GotoTag(EObjectType, 0);
    // Runs later, so it looks both instances up again instead of capturing pointers that may be
    // gone by then.
    ui->ShopPanel->disable_callback = [] {
      if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
      if (TileMapController::ShareInstance) TileMapController::ShareInstance->ShowHUD();
    };
  }
}

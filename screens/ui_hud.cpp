/*
 * Runs the play clock, places the two bars and switches their contents on messages. The timer made
 * in Awake drives Tick, which counts GameRunTime up and copies it to GlobalData. Registering and
 * starting the timer are separate steps: InitHUD registers it, and doGameStart or GameResume
 * starts it. The bottom bar is computed from its remembered design position, so it can be placed
 * again and again without drifting. Hint and shuffle buttons with nothing left wait in Update for
 * a reward video.
 */
#include "screens/ui_hud.h"

#include <cmath>

#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "flow/custom_timer.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "flow/timer_manager.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"
#include "screens/ui_tips.h"
#include "support/utils_helper.h"

#include "board/tile_map_controller.h"
#include "screens/u_shop_panel.h"
#include "services/gv_ads_mediation.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

// levelNum counts from zero, so 0 reads "Level 001" and 11 reads "Level 012".
std::string UIHUD::LevelLabel(int32_t levelNum) { return "Level " + engine::Format("{0:D3}", levelNum + 1); }

void UIHUD::Awake() {
  _CSTimer = std::make_shared<CustomTimer>(1.0f, "GT", true);
  _CSTimer->SetEventHandle([this] { Tick(); });
  // Remembered before any banner or inset is added; UpdateBottomFramePos starts from this value
  // each time.
  if (BottomFrame) ButtomFramePos = BottomFrame->AnchoredPosition();
}

void UIHUD::Start() {
  // The bars may have been given after creation (scene assembly); take the designed place now.
  if (BottomFrame && ButtomFramePos == engine::Vec2{}) ButtomFramePos = BottomFrame->AnchoredPosition();
  MeasureBanner();
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgTag::doGameStart, OnNotificationDelegate(this, &UIHUD::doGameStart));
    center->addEventListener(MsgEvent::Msg_UpdateMainPanel, OnNotificationDelegate(this, &UIHUD::OnUpdateMainPanel));
    center->addEventListener(MsgEvent::Key_UpdateCoin, OnNotificationDelegate(this, &UIHUD::OnUpdateCoin));
    // Records that the listeners were really added, so OnDestroy does not try to remove them when
    // there was no centre at this point.
    subscribed_ = true;
  }
  // The first screen announces itself while the scene is being built, before this listens: start
  // from the player's totals so the bar never shows a stale count.
  if (Text_Star) Text_Star->text = std::to_string(StoringData::TotalStar);
}

void UIHUD::OnDestroy() {
  auto* center = NotificationDelegateCenter::DefaultCenter();
  if (subscribed_ && center) {
    center->removeEventListener(MsgTag::doGameStart, OnNotificationDelegate(this, &UIHUD::doGameStart));
    center->removeEventListener(MsgEvent::Msg_UpdateMainPanel, OnNotificationDelegate(this, &UIHUD::OnUpdateMainPanel));
    center->removeEventListener(MsgEvent::Key_UpdateCoin, OnNotificationDelegate(this, &UIHUD::OnUpdateCoin));
  }
  subscribed_ = false;
  // The timer's handler captures this object, so the timer has to leave the manager before the HUD
  // is gone; otherwise a later tick could call into a destroyed component.
  if (TimerManager::Instance && _CSTimer) TimerManager::Instance->UnRegister(*_CSTimer);
}

// Hiding the HUD also stops the play clock. Showing it again does not restart it: that takes
// GameResume or a doGameStart message.
void UIHUD::OnDisable() { GamePause(); }

void UIHUD::InitHUD() {
  int32_t levelNum = 0;
  if (TileMapController::ShareInstance && TileMapController::ShareInstance->m_LevelData)
    levelNum = TileMapController::ShareInstance->m_LevelData->LevelNum;
  if (LevelText) LevelText->text = LevelLabel(levelNum);
  GameRunTime = 0;
  ShowTime();
  if (TimerManager::Instance) TimerManager::Instance->Register(_CSTimer);
  DisableBtn(true);
  // The shift is relative to the current position, so it may happen just once. With an inset of
  // 44, a bar at y = 0 goes to -44; a second pass at the next level would take it to -88. The flag
  // is set only once a UIManager is there to give the inset.
  if (!flag_initTop && TopFrame && UIManager::ShareInstance) {
    flag_initTop = true;
    const engine::Vec2 p = TopFrame->AnchoredPosition();
    TopFrame->SetAnchoredPosition({p.x, p.y - UIManager::ShareInstance->GetSafeAreaTop()});
  }
  UpdateBottomFramePos();
  ShowCoin();
}

// The distance from the screen edge whatever the sign of y. The safe-area shift is part of the
// result only after InitHUD has applied it, so a frame laid out from these offsets should be
// placed after that.
float UIHUD::GetTopOffset() const { return TopFrame ? std::fabs(TopFrame->AnchoredPosition().y) : 0; }
float UIHUD::GetBottomOffset() const { return BottomFrame ? std::fabs(BottomFrame->AnchoredPosition().y) : 0; }

void UIHUD::DisableBtn(bool status) {
  if (ShuffleBtn) ShuffleBtn->SetInteractable(status);
  if (TipsBtn) TipsBtn->SetInteractable(status);
  if (PauseBtn) PauseBtn->SetInteractable(status);
}

// ---- the clock

void UIHUD::doGameStart(const Notification&) {
  // Registered again because a pause or OnDisable may have taken the timer out of the manager
  // since InitHUD.
  if (TimerManager::Instance) TimerManager::Instance->Register(_CSTimer);
  _CSTimer->StartTimer();
}

// GameRunTime is left alone, so GameResume carries on from the same count; InitHUD is what sets it
// back to zero.
void UIHUD::GamePause() {
  if (TimerManager::Instance && _CSTimer) TimerManager::Instance->UnRegister(*_CSTimer);
}

void UIHUD::PauseTimeCount() { GamePause(); }

void UIHUD::GameResume() {
  if (TimerManager::Instance) TimerManager::Instance->Register(_CSTimer);
  _CSTimer->StartTimer();
}

void UIHUD::Tick() {
  GameRunTime += 1;
  // Published on each tick so that the result screen can grade the attempt by time without knowing
  // the HUD.
  GlobalData::SharedInstance().CurGameTime = GameRunTime;
  ShowTime();
}

void UIHUD::ShowTime() {
  if (TimeText) TimeText->text = UtilsHelper::PraseTime(GameRunTime);
}

void UIHUD::ShowCoin() {
  if (Text_Coin) Text_Coin->text = std::to_string(StoringData::GetCoin());
}

void UIHUD::OnUpdateCoin(const Notification&) { ShowCoin(); }

// ---- bars

void UIHUD::MeasureBanner() {
  // With no banner showing, AdsSizeY keeps its old value; zero means that no height has been
  // measured yet.
  if (GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsShowingBanner()) {
    AdsSizeY = static_cast<int32_t>(GVAdsMediation::ShareInstance->GetBannerHeight());
    engine::Log::I("AdsSizeY:{0}", AdsSizeY);
  }
}

// Builds the position from the design place up. With a design y of 0, a 100 high banner and a
// bottom inset of 34, the bar ends at 134 however often this runs.
void UIHUD::UpdateBottomFramePos() {
  IsUpdateButtomFrame = false;
  if (!BottomFrame) return;
  engine::Vec2 pos = ButtomFramePos;
  if (GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsShowingBanner()) {
    if (AdsSizeY == 0) MeasureBanner();
    pos.y += static_cast<float>(AdsSizeY);
    // Tells Update that the banner is accounted for. Until then Update places the bar again each
    // frame, which is how a banner that appears late still lifts it.
    IsUpdateButtomFrame = true;
  }
  if (UIManager::ShareInstance) pos.y += UIManager::ShareInstance->GetSafeAreaBottom();
  BottomFrame->SetAnchoredPosition(pos);
}

void UIHUD::Update() {
  if (!IsUpdateButtomFrame) UpdateBottomFramePos();
  // Readiness is polled only while a button waits. One ready video turns on every waiting button
  // and ends the wait for both.
  if (IsReflashTipsCountBtn || IsReflashShuffleCountBtn) {
    bool ready = false;
    ready = GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsRewardVideoReady();
    if (ready) {
      if (IsReflashTipsCountBtn && TipsBtn) TipsBtn->SetInteractable(true);
      if (IsReflashShuffleCountBtn && ShuffleBtn) ShuffleBtn->SetInteractable(true);
      IsReflashTipsCountBtn = IsReflashShuffleCountBtn = false;
    }
  }
}

void UIHUD::OnUpdateMainPanel(const Notification& n) {
  // The bottom groups go dark before the payload is read, so a message without "Root" leaves the
  // bottom bar empty. Without "TopRoot" the top groups stay as they were.
  for (engine::Node* node : ListBottomRoot)
    if (node) node->SetActive(false);
  if (const auto* title = n.TryGet<std::string>("Title"))
    if (Text_Title) Text_Title->text = *title;
  if (const auto* root = n.TryGet<std::string>("Root"))
    for (engine::Node* node : ListBottomRoot)
      if (node) node->SetActive(node->Name() == *root);
  if (const auto* top = n.TryGet<std::string>("TopRoot"))
    for (engine::Node* node : ListTopRoot)
      if (node) node->SetActive(node->Name() == *top);
  int32_t stars = StoringData::TotalStar;
  const auto* packageID = n.TryGet<std::string>("packageID");
  // A package screen shows the stars earned in that package, or 0 if the id is unknown; other
  // screens show the player's total.
  if (packageID && !packageID->empty()) {
    const DPackageConfigure* package = DDataManager::GetStageLevelConfigure(*packageID);
    stars = package ? package->GetLevelGetStar() : 0;
  }
  if (Text_Star) Text_Star->text = std::to_string(stars);
}

// ---- badges and buttons

void UIHUD::RefreshBadge(int32_t count, UITips* badge, engine::Button* button, bool& waiting) {
  if (badge) badge->UpdateTipsCount(count);
  if (count == 0) {
    if (button) button->SetInteractable(false);
    waiting = true;
  } else {
    if (button) button->SetInteractable(true);
    waiting = false;
  }
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
}

void UIHUD::OnClickTips() {
  const int32_t count = GlobalData::SharedInstance().TipsCount;
  engine::Log::I("OnClickTips:{0}", count);
  RefreshBadge(count, PairTips, TipsBtn, IsReflashTipsCountBtn);
}

void UIHUD::OnClickShuffle() {
  RefreshBadge(GlobalData::SharedInstance().ShuffleCount, ShuffleTips, ShuffleBtn, IsReflashShuffleCountBtn);
}

void UIHUD::OnClickPause() {
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(MsgTag::doGamePause);
}

void UIHUD::OnClickHUDShop() {
  if (UIManager::ShareInstance && UIManager::ShareInstance->ShopPanel)
    UIManager::ShareInstance->ShopPanel->GotoTag(EObjectType::Gold, 0);
}

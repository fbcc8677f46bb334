/*
 * Switches the daily offer between watch, countdown and next-day content, and pays out after a
 * completed video. Reflash does the drawing, fed by MDailyAdsReward when the offer is enabled and
 * by Msg_UpdateDailyAdsReward events from Start until OnDestroy. A completed video is recorded
 * first, then rewarded, then announced.
 */
#include "screens/u_shop_coin_ads.h"

#include <memory>
#include <string>

#include "catalogue/award_group.h"
#include "engine/format.h"
#include "engine/handle.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"
#include "player/m_daily_ads_reward.h"
#include "player/storing_data.h"
#include "screens/u_award_panel.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_mediation.h"
#include "support/utils_helper.h"

using Vornik::GVNotificationDelegateCenter;
using Vornik::GVOnNotificationDelegate;

void UShopCoinAds::Start() {
  GVNotificationDelegateCenter::addEventListener(MsgEvent::Msg_UpdateDailyAdsReward,
                                                 GVOnNotificationDelegate(this, &UShopCoinAds::OnUpdateDailyAdsReward));
  subscribed_ = true;
}

void UShopCoinAds::OnDestroy() {
  if (subscribed_)
    GVNotificationDelegateCenter::removeEventListener(
        MsgEvent::Msg_UpdateDailyAdsReward, GVOnNotificationDelegate(this, &UShopCoinAds::OnUpdateDailyAdsReward));
}

// Draws the present state at once instead of waiting for the next event. Without MDailyAdsReward
// the count is 0, which gives the next-day content.
void UShopCoinAds::OnEnable() {
  MDailyAdsReward* reward = MDailyAdsReward::ShareInstance;
  Reflash(reward ? reward->GetLeftTimet() : 0, reward ? reward->GetLeftCount() : 0);
}

// An event without LeftTime changes nothing; one without LeftCount counts as no videos left.
void UShopCoinAds::OnUpdateDailyAdsReward(const Vornik::Notification& n) {
  const int32_t* time = n.TryGet<int32_t>("LeftTime");
  if (!time) return;
  const int32_t* count = n.TryGet<int32_t>("LeftCount");
  Reflash(*time, count ? *count : 0);
}

void UShopCoinAds::Reflash(int32_t LeftTime, int32_t LeftCount) {
  // The time is in seconds: 125 gives "02:05".
  if (Text_Time) Text_Time->text = engine::Format("{0:D2}:{1:D2}", LeftTime / 60, LeftTime % 60);
  bool canGet = LeftTime <= 0;
  if (CanGetRoot) CanGetRoot->SetActive(canGet);
  if (WaitRoot) WaitRoot->SetActive(!canGet);
  // Has to follow the choice by time, because it overrides it: with LeftTime 0 and LeftCount 0 the
  // watch content was just switched on and goes off again here.
  if (LeftCount <= 0) {
    if (NextDayRoot) NextDayRoot->SetActive(true);
    if (CanGetRoot) CanGetRoot->SetActive(false);
    if (WaitRoot) WaitRoot->SetActive(false);
  } else if (NextDayRoot) {
    NextDayRoot->SetActive(false);
  }
  if (Text_Left) Text_Left->text = std::to_string(LeftCount) + " times left";
}

void UShopCoinAds::OnClickAds() {
  UtilsHelper::PlaySound("menuclick", 1, false);
  GVAdsMediation* ads = GVAdsMediation::ShareInstance;
  if (!ads || !ads->IsRewardVideoReady()) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowNoAdsPanel();
    return;
  }
  // The video may end after this offer is gone; the weak handle tells.
  engine::Handle<engine::Component> self(this);
  ads->ShowRewardVideo(
      [self, this](bool success) {
        if (self.Get()) OnVideoEnd(success);
      },
      "DailyAds", "");
}

// A broken-off video neither uses up one of the day's videos nor pays.
void UShopCoinAds::OnVideoEnd(bool success) {
  if (!success) return;
  StoringData::RecordDailyAdsReward();
  AwardGroup group;
  group.ListAwards.push_back(AwardItem{EObjectType::Gold, Value, {}});
  // Just one of the two branches runs, so the coins are not credited twice; without an award panel
  // they are credited directly.
  if (UIManager::ShareInstance && UIManager::ShareInstance->AwardPanel)
    UIManager::ShareInstance->ShowAwardPanel(group, nullptr);
  else
    UAwardPanel::CreditAward(group.ListAwards.front());
  // Sent after the record is written, so that listeners reading it find this video counted.
  GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedManager);
}

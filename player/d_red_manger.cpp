/*
 * Rebuilds the set of active notices from scratch and then announces it. Start subscribes to the
 * recompute event and runs UpdateRed once; later events take the same path: clear, let
 * UpdateDailyCoin add its notice, log if asked, dispatch. The dispatch comes last so that a
 * listener calling GetMatchRedData or GetRedData sees the finished list.
 */
#include "player/d_red_manger.h"

#include <algorithm>

#include "engine/log.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"
#include "player/m_daily_ads_reward.h"

DRedManger* DRedManger::ShareInstance = nullptr;

void DRedManger::Awake() { ShareInstance = this; }

void DRedManger::Start() {
  Vornik::GVNotificationDelegateCenter::addEventListener(
      MsgEvent::Key_UpdateRedManager, Vornik::GVOnNotificationDelegate(this, &DRedManger::OnUpdateRedManager));
  UpdateRed();
}

void DRedManger::OnDestroy() {
  Vornik::GVNotificationDelegateCenter::removeEventListener(
      MsgEvent::Key_UpdateRedManager, Vornik::GVOnNotificationDelegate(this, &DRedManger::OnUpdateRedManager));
  if (ShareInstance == this) ShareInstance = nullptr;
}

void DRedManger::OnUpdateRedManager(const Vornik::Notification&) { UpdateRed(); }

void DRedManger::UpdateRed() {
  Dict_Data.clear();
  UpdateDailyCoin();
  if (flag_dump) Dump();
  Vornik::GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedTips);
}

void DRedManger::UpdateDailyCoin() {
  MDailyAdsReward* ads = MDailyAdsReward::ShareInstance;
  // The countdown's table decides: LeftCount 2 with LeftTime 30 gives no notice, 2 with 0 gives
  // one. Before the first countdown step LeftCount is 0, so nothing shows.
  if (!ads || ads->GetLeftCount() <= 0 || ads->GetLeftTimet() > 0) return;
  auto notice = std::make_shared<DRedData>();
  notice->RedTips = ERedTips::DailyAdsCoin;
  SetRedData(std::move(notice), 1);
}

// The argument's Level governs the comparison, not the stored notice's. Unlike GetRedData, the
// walk goes on past an equal entry whose value is not 1.
bool DRedManger::GetMatchRedData(const DRedData& redData) const {
  for (const auto& [key, value] : Dict_Data)
    if (key->Equals(&redData) && value == 1) return true;
  return false;
}

int32_t DRedManger::GetRedData(const DRedData& redData) const {
  for (const auto& [key, value] : Dict_Data)
    if (key->Equals(&redData)) return value;
  return -1;
}

void DRedManger::SetRedData(std::shared_ptr<DRedData> redData, int32_t Value) {
  if (GetRedData(*redData) != -1) {
    auto same = [&](const auto& entry) { return entry.first == redData; };
    Dict_Data.erase(std::remove_if(Dict_Data.begin(), Dict_Data.end(), same), Dict_Data.end());
  }
  Dict_Data.emplace_back(std::move(redData), Value);
}

void DRedManger::Dump() const {
  engine::Log::I("DRedManger Dump");
  for (const auto& [key, value] : Dict_Data) engine::Log::I("{0} Value:{1}", key->Dump(), value);
}

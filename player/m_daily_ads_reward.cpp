/*
 * Runs the countdown to the next coin video as a coroutine that recomputes a shared table once a
 * second. Each step derives the table from the live player record and the clock, so nothing is
 * decremented and a late step cannot drift. The getters read that same table, which is also handed
 * to the listeners. When a run ends it asks for the red dots to be recomputed, which in turn read
 * the getters.
 */
#include "player/m_daily_ads_reward.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/d_data_manager.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/hashtable.h"
#include "flow/msg_event.h"
#include "player/storing_data.h"
#include "support/qz_helper.h"

MDailyAdsReward* MDailyAdsReward::ShareInstance = nullptr;

MDailyAdsReward::MDailyAdsReward() : hashtable(std::make_shared<Hashtable>()) {
  // Stored as int32_t because the getters ask for exactly that type.
  hashtable->Set("LeftCount", int32_t{0});
  hashtable->Set("LeftTime", int32_t{0});
}

MDailyAdsReward::~MDailyAdsReward() = default;

void MDailyAdsReward::Awake() { ShareInstance = this; }

void MDailyAdsReward::Start() {
  Vornik::GVNotificationDelegateCenter::addEventListener(
      MsgEvent::Msg_DailyAdsRewardCalc,
      Vornik::GVOnNotificationDelegate(this, &MDailyAdsReward::OnDailyAdsRewardCalc));
  Ie_Update();
}

void MDailyAdsReward::OnDestroy() {
  Vornik::GVNotificationDelegateCenter::removeEventListener(
      MsgEvent::Msg_DailyAdsRewardCalc,
      Vornik::GVOnNotificationDelegate(this, &MDailyAdsReward::OnDailyAdsRewardCalc));
  // A newer instance may already have taken the pointer; it must then stay.
  if (ShareInstance == this) ShareInstance = nullptr;
}

int32_t MDailyAdsReward::GetLeftCount() const { return hashtable->Get<int32_t>("LeftCount"); }
int32_t MDailyAdsReward::GetLeftTimet() const { return hashtable->Get<int32_t>("LeftTime"); }

void MDailyAdsReward::Ie_Update() { StartRoutine(Countdown()); }

void MDailyAdsReward::OnDailyAdsRewardCalc(const Vornik::Notification&) { Ie_Update(); }

engine::Routine MDailyAdsReward::Countdown() {
  // The configuration read at the start stays in force for the whole run.
  const int32_t MaxCount = DDataManager::GetData<int32_t>("DailyAdsRewardMaxCount", 3);
  const int32_t Interval = DDataManager::GetData<int32_t>("DailyAdsRewardInterval", 600);
  bool running = true;
  for (;;) {
    // The live record: a video counted meanwhile shows in the next step.
    const DDailyAdsReward& record = StoringData::GetDailyAdsReward();
    if (record.Value < MaxCount) {
      hashtable->Set("LeftCount", MaxCount - record.Value);
      // Subtracted in 64 bits. With Interval 600 and a video 45 seconds ago, elapsed is 45 and
      // LeftTime becomes 555.
      int64_t elapsed = int64_t{QZHelper::ConvertDateTimeToLong(QZHelper::Now())} - record.Time;
      if (elapsed < Interval) {
        // A clock set back makes elapsed negative and the wait longer than Interval; the cap keeps
        // the result within int32.
        hashtable->Set("LeftTime", static_cast<int32_t>(std::min<int64_t>(Interval - elapsed, INT32_MAX)));
      } else {
        hashtable->Set("LeftTime", int32_t{0});
        running = false;
      }
    } else {
      hashtable->Set("LeftCount", int32_t{0});
      running = false;
    }
    // Posted before the end check, so listeners also receive the final state of the run.
    Vornik::GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Msg_UpdateDailyAdsReward, hashtable);
    co_await engine::WaitSeconds{1};
    if (!running) {
      Vornik::GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedManager);
      co_return;
    }
  }
}

#pragma once
// Countdown of the daily coin video: once a second, while it runs, posts "Msg_UpdateDailyAdsReward"
// on the static centre with its table ("LeftCount": coin videos left today, "LeftTime": seconds
// until the next one is allowed; both int32, 0 until the first computation). A run ends once a
// video is allowed (or none is left today); a second later it posts "Key_UpdateRedManager".
//
// A run starts on the first frame and on every "Msg_DailyAdsRewardCalc". Runs are independent: one
// still counting down when another starts keeps posting too. Waits are in game time.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "flow/gv_notification.h"

class Hashtable;

class MDailyAdsReward : public engine::Component {
 public:
  static MDailyAdsReward* ShareInstance;  // set at creation, cleared when destroyed

  std::shared_ptr<Hashtable> hashtable;

  MDailyAdsReward();
  ~MDailyAdsReward() override;

  int32_t GetLeftCount() const;
  int32_t GetLeftTimet() const;
  // Starts a new run of the countdown.
  void Ie_Update();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Countdown();
  void OnDailyAdsRewardCalc(const Vornik::Notification& n);
};

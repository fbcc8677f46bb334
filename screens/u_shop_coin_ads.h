#pragma once
// The shop's daily video offer: coins for a rewarded video, a limited number of times a day with a
// waiting time between two videos. Shows the watch content, the countdown or the next-day content.
#include <cstdint>

#include "engine/component.h"
#include "flow/gv_notification.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class UShopCoinAds : public engine::Component {
 public:
  int32_t Value = 100;  // coins per video
  engine::Text* Text_Left = nullptr;
  engine::Text* Text_Time = nullptr;
  engine::Node* CanGetRoot = nullptr;
  engine::Node* WaitRoot = nullptr;
  engine::Node* NextDayRoot = nullptr;

  void OnClickAds();
  // Shows the content for the waiting time and the videos left today.
  void Reflash(int32_t LeftTime, int32_t LeftCount);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnUpdateDailyAdsReward(const Vornik::Notification& n);
  void OnVideoEnd(bool success);
  bool subscribed_ = false;
};

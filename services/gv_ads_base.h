#pragma once
// Base of every ad source behind GVAdsMediation. The base versions do nothing and answer false;
// a source overrides what its network offers.
#include <string>

#include "engine/component.h"
#include "services/call_back_function.h"

class GVAdsBase : public engine::Component {
 public:
  // Run once when the interstitial this source is showing is closed, then cleared.
  CallBackFunction _CallbackClosedInterstitial;

  virtual void ShowBanner() {}
  virtual void HideBanner() {}
  virtual bool IsShowingBanner() { return false; }
  virtual bool IsBannerReady() { return false; }
  virtual bool IsInterstitialReady() { return false; }
  virtual void ShowInterstitial(const std::string& EventName, CallBackFunction callBackFunction);
  virtual bool IsRewardVideoReady() { return false; }
  virtual void ShowRewardVideo(const std::string& SceneName, IR_CALLBACK_RewardVideo callback);
};

#pragma once
// The ad source that drives the ad mediation SDK: one interstitial and one rewarded video loaded
// ahead, reloaded after every close or display failure; failed loads retried after 2, 4, 8, 16, 32,
// then 64 s (real time), without limit.
#include <cstdint>
#include <string>
#include <vector>

#include "services/gv_ads_base.h"

struct LocalAdInfo;
struct LocalAdError;
struct LocalAdReward;

class SdkAds : public GVAdsBase {
 public:
  std::string SdkKey;
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardID;
  int32_t rewardTryAttempt = 0;  // consecutive rewarded load failures
  bool debug_log = false;
  static inline const std::string TAG = "[SdkAds]";

  void Start() override;
  void Update() override;

  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerReady() override { return flag_Bannerload; }
  bool IsInterstitialReady() override;
  void ShowInterstitial(const std::string& EventName, CallBackFunction callBackFunction) override;
  bool IsRewardVideoReady() override;
  void ShowRewardVideo(const std::string& SceneName, IR_CALLBACK_RewardVideo callback) override;

  void LoadInterstitial();
  void LoadRewardedAd();

  int32_t RetryAttempt() const { return retryAttempt; }
  // Seconds until the next scheduled interstitial / rewarded reload; negative when none is due.
  float PendingInterstitialRetry() const;
  float PendingRewardedRetry() const;
  // Delay after the n-th consecutive failure: 2^min(6, n) seconds.
  static float RetryDelay(int failures);

 private:
  void OnSdkInitialized();
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void Say(const std::string& text) const;
  void Schedule(bool rewarded, float seconds);

  bool flag_Bannerload = false;
  int32_t retryAttempt = 0;
  IR_CALLBACK_RewardVideo _callBack_Reward;

  struct Pending {
    bool rewarded;
    float remaining;
  };
  std::vector<Pending> pending_;
};

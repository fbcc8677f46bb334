#pragma once
// The one facade of all advertising: a banner at the bottom, interstitials between levels and
// rewarded videos. It rotates through the ad sources of three lists (filled by the scene), keeps
// the minimum spacing between interstitials (in the seconds of QZHelper::GetDateTime) and tells the
// first launch of an installation from later ones through the record under "AdsData".
//
// Callers ask IsInterstitialReady() before ShowInterstitial and IsRewardVideoReady() before
// ShowRewardVideo; the Show operations check neither time nor readiness themselves. A rewarded
// video that is closed early or fails never calls back: treat a missing answer like false.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "services/ads_record_data.h"
#include "services/call_back_function.h"
#include "services/gv_ads_data_base.h"

class GVAdsBase;

class GVAdsMediation : public engine::Component {
 public:
  static inline GVAdsMediation* ShareInstance = nullptr;  // set in Awake, cleared in OnDestroy

  bool ShutDownAll = false;      // banners and interstitials off; rewarded videos stay
  bool CountDownToZero = false;  // the spacing rule never blocks
  bool Flag_ShowBanner = true;
  int32_t FirstInterstitialInterval = 180;  // spacing on the very first launch
  int32_t RetainInterstitialInterval = 10;  // later launches, and after every interstitial or video
  bool InterstitialIntervalWithReward = true;  // a finished video pushes the next interstitial 15 s out
  int32_t InterstitialInterval = 120;          // the spacing in force; set in Awake
  std::vector<GVAdsBase*> ListBanner;          // sources in priority order (components, not owned)
  std::vector<GVAdsBase*> ListInterstitial;
  std::vector<GVAdsBase*> ListRewardVideo;
  bool UseRemoteConfigure = false;
  bool RemoteConfigureDebug = false;
  std::vector<GVAdsDataBase> ListAdsDataBase;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowBanner();
  void HideBanner();
  bool IsShowingBanner() const { return isShowwingBanner; }
  // Banner height in screen pixels plus a 20-pixel margin; 0 when banners are off.
  float GetBannerHeight();

  bool IsInterstitialReady();
  void ShowInterstitial(const std::string& EventName);

  bool IsRewardVideoReady();
  void ShowRewardVideo(IR_CALLBACK_RewardVideo callback, const std::string& SceneName,
                       const std::string& XTimingSceneName);

  // Restart the interstitial spacing from now plus moreTime seconds.
  void CountDownIntervalInterstitial(int moreTime);
  // Banners and interstitials off for the rest of the run.
  void RemoveAds();
  void SaveRecord();

  // Banner units for a screen density: 32 above 720 dpi, 50 above 400, else 90.
  static int BannerUnitsForDpi(float dpi);

  // Read-only views for the screens and tests.
  int32_t IntervalInterstitialBase() const { return _intervalInterstitial; }
  int32_t IndexInterstitial() const { return _indexInterstitial; }
  int32_t IndexRewardVideo() const { return _indexRewardVideo; }
  int32_t IndexBanner() const { return _indexBanner; }
  const AdsRecordData& Record() const { return adsRecord; }
  // This run is the installation's first (decided in Awake).
  bool IsFirstLaunch() const { return firstLaunch_; }

 private:
  int32_t _intervalInterstitial = 0;
  bool isShowwingBanner = false;
  int32_t _indexBanner = 0;
  int32_t _indexInterstitial = 0;
  int32_t _indexRewardVideo = 0;
  AdsRecordData adsRecord;
  bool firstLaunch_ = false;
};

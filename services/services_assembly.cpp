#include "services/services_assembly.h"

#include "engine/node.h"
#include "services/gv_ads_mediation.h"
#include "services/i_rate.h"
#include "services/local_ad_sdk.h"
#include "services/local_review_service.h"
#include "services/local_services_overlay.h"
#include "services/qz_analytics.h"
#include "services/sdk_ads.h"
#include "services/sdk_analytics.h"
#include "services/services_settings.h"

// Reads the settings afresh on each call; use the other overload to supply values without touching
// any file.
engine::Node& AddServices(engine::Node& parent) { return AddServices(parent, ServicesSettings::Load()); }

engine::Node& AddServices(engine::Node& parent, const ServicesSettings& settings) {
  LocalAdSdk::SetSettings(settings.Ads);
  LocalReviewService::SetPrepareSeconds(settings.ReviewPrepareSeconds);

  engine::Node& node = *parent.CreateChild("Services");
  // The source first: its settings must be in place when the mediation's first frame comes.
  auto* sdk = node.AddComponent<SdkAds>();
  sdk->SdkKey = settings.Ads.SdkKey;
  sdk->BannerId = settings.Ads.Banner.Id;
  sdk->InterstitialId = settings.Ads.Interstitial.Id;
  sdk->RewardID = settings.Ads.Rewarded.Id;
  sdk->debug_log = settings.AdsDebugLog;

  // The mediation picks the spacing in force at creation; the configured values replace it at once.
  auto* ads = node.AddComponent<GVAdsMediation>();
  const bool firstLaunch = ads->IsFirstLaunch();
  ads->FirstInterstitialInterval = settings.FirstInterstitialInterval;
  ads->RetainInterstitialInterval = settings.RetainInterstitialInterval;
  // With the default settings a first launch starts at 180 and a later launch at 10.
  ads->InterstitialInterval = firstLaunch ? settings.FirstInterstitialInterval : settings.RetainInterstitialInterval;
  ads->CountDownToZero = settings.CountDownToZero;
  // The same component goes into all three lists, so banner, interstitial and rewarded requests
  // share one source and its SDK key.
  ads->ListBanner = {sdk};
  ads->ListInterstitial = {sdk};
  ads->ListRewardVideo = {sdk};
  ads->ListAdsDataBase = {GVAdsDataBase{"SdkAds", sdk}};

  auto* client = node.AddComponent<SdkAnalytics>();
  auto* analytics = node.AddComponent<QZAnalytics>();
  analytics->DebugLog = settings.AnalyticsDebugLog;
  analytics->ListAnalytics = {client};

  auto* rate = node.AddComponent<IRate>();
  rate->PackageIdentifier = settings.PackageIdentifier;

  node.AddComponent<LocalServicesOverlay>()->PreviewOnStart = settings.Preview;
  return node;
}

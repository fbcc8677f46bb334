#pragma once
// The analytics client that reports to the analytics SDK: custom events with their fields.
#include "services/analytics_client.h"

class SdkAnalytics : public Vornik::AnalyticsClient {
 public:
  // First frame: initialise the SDK in the profile folder and connect it to the ad impressions.
  void Start() override;
  void TrackCustomEvent(const std::string& EventNameMerge, const std::string& EventName,
                        const Vornik::AnalyticsDictionaryPtr& dict) override;
};

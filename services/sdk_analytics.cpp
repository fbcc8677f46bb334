/*
 * Forwards custom events to the analytics SDK under their merged name; the separate event name is
 * ignored, and the dictionary is lent as a raw pointer.
 */
#include "services/sdk_analytics.h"

#include "engine/preferences.h"
#include "services/local_analytics_sdk.h"

void SdkAnalytics::Start() {
  LocalAnalyticsSdk::Initialize(engine::Preferences::Folder());
  LocalAnalyticsSdk::ConnectAdImpressions();
}

void SdkAnalytics::TrackCustomEvent(const std::string& EventNameMerge, const std::string& /*EventName*/,
                                    const Vornik::AnalyticsDictionaryPtr& dict) {
  LocalAnalyticsSdk::LogCustomEvent(EventNameMerge, dict.get());
}

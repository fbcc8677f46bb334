#pragma once
// Settings of the services and their local stand-ins: the ad SDK key, ad unit ids, simulated
// latency, fill rate and injected failures, the analytics log switch and the store identifier.
// They are read from "Services/Services" in the resource folder; a "services.json" in the profile
// folder, when present, overrides any of its values (tests and local trials use it).
#include <string>

#include "services/local_ad_sdk.h"

struct ServicesSettings {
  LocalAdSettings Ads;
  bool AdsDebugLog = false;
  // Scene values of the ad mediation (its initial values unless the settings name them).
  int FirstInterstitialInterval = 180;
  int RetainInterstitialInterval = 10;
  bool CountDownToZero = false;
  std::string Preview;  // "interstitial", "rewarded" or "review": shown once at start (looks checks)
  bool AnalyticsDebugLog = false;
  std::string PackageIdentifier;
  float ReviewPrepareSeconds = 0.3f;

  // Reads the shipped settings, then the profile override; a missing or broken file logs one line
  // and leaves the values it would have set at their defaults.
  static ServicesSettings Load();
  // Applies one JSON document over `settings`; false (with `error` set) when it does not parse.
  static bool ApplyJson(const std::string& text, ServicesSettings& settings, std::string* error);
};

#pragma once
// The ad mediation SDK of this desktop build: a local stand-in that behaves like a network-backed
// one, without a network. Everything happens on the main thread: Tick (the services overlay calls
// it every frame with real time) completes initialisation and loads after their latency, and every
// event is raised from Tick or from the call that causes it.
//
// Per ad unit: Load -> (latency) -> loaded, or load failed by the fill rate or an injected failure;
// Show on a loaded unit -> displayed, revenue paid; the full-screen advertisement stays up (drawn by
// the overlay) until the player closes it -> hidden. A rewarded unit raises received reward only
// when its countdown has run out before the close. Showing a unit that is not loaded raises display
// failed. The banner is created at the bottom centre, loads once, and is shown or hidden on request.
//
// Unit ids and the key come from the settings (LocalAdSettings); a unit the settings do not name
// never fills.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/ui/ui_event.h"

enum class LocalAdKind { Banner, Interstitial, Rewarded };

struct LocalAdUnitSettings {
  std::string Id;
  float LoadSeconds = 1.0f;  // latency of a load
  float FillRate = 1.0f;     // chance that a load fills, 0..1
  int FailLoads = 0;         // the next this many loads fail whatever the fill rate
  int FailDisplays = 0;      // the next this many shows fail
};

struct LocalAdSettings {
  std::string SdkKey;
  float InitSeconds = 0.2f;          // latency of the initialisation
  float InterstitialSeconds = 5.0f;  // countdown before an interstitial can be closed
  float RewardSeconds = 15.0f;       // a rewarded video must run this long to pay
  double Revenue = 0.002;            // revenue reported per impression
  uint32_t Seed = 1;                 // the fill-rate draws
  LocalAdUnitSettings Banner{"", 1.0f, 1.0f, 0, 0};
  LocalAdUnitSettings Interstitial{"", 1.0f, 1.0f, 0, 0};
  LocalAdUnitSettings Rewarded{"", 1.0f, 1.0f, 0, 0};
};

struct LocalAdInfo {
  std::string AdUnitIdentifier;
  std::string NetworkName = "Local";
  double Revenue = 0;
};

struct LocalAdError {
  int Code = 0;
  std::string Message;
};

struct LocalAdReward {
  std::string Label = "coins";
  int Amount = 1;
};

// The events of one kind of advertisement; each handler gets the ad unit id first.
struct LocalAdEvents {
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdLoadedEvent;
  engine::UiEvent<const std::string&, const LocalAdError&> OnAdLoadFailedEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdDisplayedEvent;
  engine::UiEvent<const std::string&, const LocalAdError&, const LocalAdInfo&> OnAdDisplayFailedEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdClickedEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdHiddenEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdRevenuePaidEvent;
  engine::UiEvent<const std::string&, const LocalAdReward&, const LocalAdInfo&> OnAdReceivedRewardEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdExpandedEvent;
  engine::UiEvent<const std::string&, const LocalAdInfo&> OnAdCollapsedEvent;
};

class LocalAdSdk {
 public:
  enum class UnitState { Idle, Loading, Ready, Showing };
  static constexpr int kErrorNoFill = 204;
  static constexpr int kErrorNotInitialised = -1;
  static constexpr int kErrorUnknownUnit = -2;
  static constexpr int kErrorNotLoaded = -3;
  static constexpr int kErrorInjected = -4;
  static constexpr int kErrorAnotherAdShowing = -5;

  static void SetSettings(const LocalAdSettings& settings);
  static const LocalAdSettings& Settings();

  // ---- initialisation
  static engine::UiEvent<>& OnSdkInitializedEvent();
  static void SetSdkKey(const std::string& key);
  // Completes after InitSeconds (raising the initialised event once), unless the key is empty or
  // differs from the settings' key: then it logs an error and never completes. Called again once
  // initialised, it raises the event again on the next tick (for the sources of a new scene).
  static void InitializeSdk();
  static bool IsInitialized();

  // ---- events per kind
  static LocalAdEvents& Interstitial();
  static LocalAdEvents& Rewarded();
  static LocalAdEvents& Banner();
  // Every impression (interstitial, rewarded, banner), for analytics.
  static engine::UiEvent<const LocalAdInfo&>& OnImpression();

  // ---- interstitial and rewarded
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId);
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId);

  // ---- banner
  static void CreateBanner(const std::string& adUnitId);  // bottom centre
  static void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static bool IsBannerVisible();   // shown and loaded: the strip is on screen
  static engine::Color BannerBackground();

  // ---- the full-screen advertisement on screen (the overlay draws it and forwards the player)
  static bool IsFullScreenShowing();
  static LocalAdKind FullScreenKind();
  static std::string FullScreenUnit();
  static float FullScreenRemaining();   // countdown seconds left, 0 when run out
  static bool FullScreenCanClose();     // interstitial: after the countdown; rewarded: always
  static void CloseFullScreen();        // the player pressed close
  static void ClickFullScreen();        // the player pressed the advertisement itself
  static void ClickBanner();            // opens the expanded banner over the screen
  static bool IsBannerExpanded();
  static void CollapseBanner();

  static void Tick(float realSeconds);

  // ---- for tests and the overlay
  static UnitState StateOf(const std::string& adUnitId);
  static int LoadRequests(const std::string& adUnitId);  // loads asked for so far
  static int Revision();  // raised whenever something on screen changes
  // Forgets every unit, subscription and setting.
  static void Reset();
};

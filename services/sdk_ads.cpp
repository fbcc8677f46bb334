/*
 * Connects the game's ad calls to LocalAdSdk and keeps an interstitial and a rewarded video
 * loaded. Start initialises the SDK, and its initialised event sets up the three ad kinds and
 * their first loads. After that the SDK's events drive the work: a failed load is queued for a
 * retry that Update starts, and a hidden ad or a failed display loads the next one. The Show
 * methods store the caller's callback, which the hidden or reward event later takes out and runs.
 */
#include "services/sdk_ads.h"

#include <algorithm>
#include <memory>

#include "engine/log.h"
#include "engine/time.h"
#include "services/gv_ads_mediation.h"
#include "services/local_ad_sdk.h"

namespace {

// SDK handlers outlive nothing: each one checks that its source is still there.
template <class F>
auto Guarded(const engine::Component& owner, F f) {
  // The handlers capture `this`, so they must not run once the component is gone. The weak pointer
  // doesn't prolong its life; when the token has expired, the event is dropped before `f` touches
  // the object.
  return [life = std::weak_ptr<engine::detail::Liveness>(owner.LivenessToken()), f](auto&&... args) {
    if (!life.expired()) f(args...);
  };
}

}  // namespace

// The wait doubles with each failure in a row, up to a limit: 1 failure gives 2 s, 3 give 8 s, and
// 6 or more give 64 s. The clamp also keeps the shift count valid for negative or large input.
float SdkAds::RetryDelay(int failures) {
  const int exponent = std::clamp(failures, 0, 6);
  return static_cast<float>(1 << exponent);
}

void SdkAds::Say(const std::string& text) const {
  if (debug_log) engine::Log::Plain('I', TAG + " " + text);
}

void SdkAds::Start() {
  // The listener is added before InitializeSdk, so the event is caught even if it is raised during
  // that call.
  LocalAdSdk::OnSdkInitializedEvent().AddListener(Guarded(*this, [this] { OnSdkInitialized(); }));
  LocalAdSdk::SetSdkKey(SdkKey);
  LocalAdSdk::InitializeSdk();
}

void SdkAds::Update() {
  if (pending_.empty()) return;
  // Retries run on real time: the game's clock stands still while a screen pauses it.
  const float dt = engine::Time::UnscaledDeltaTime();
  // Due retries are first moved out of pending_ and started after the loop. A load that fails at
  // once would call Schedule, and adding to pending_ inside the loop would invalidate the
  // iterator.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    it->remaining -= dt;
    if (it->remaining <= 0) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pending& p : due) {
    if (p.rewarded) {
      LoadRewardedAd();
    } else {
      LoadInterstitial();
    }
  }
}

void SdkAds::OnSdkInitialized() {
  Say("SDK initialised, loading ads");
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

void SdkAds::InitializeBannerAds() {
  LocalAdSdk::CreateBanner(BannerId);
  LocalAdSdk::SetBannerBackgroundColor(BannerId, engine::Color{1, 1, 1, 1});
  LocalAdEvents& e = LocalAdSdk::Banner();
  e.OnAdLoadedEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdInfo&) {
    Say("OnBannerAdLoadedEvent");
    flag_Bannerload = true;
    // A banner shows itself once loaded: hide it again when banners are unwanted, and also when
    // ads were removed before it arrived (the mediation's hide came before there was a banner).
    GVAdsMediation* mediation = GVAdsMediation::ShareInstance;
    // Without a mediation there is nobody to ask, and the banner stays visible.
    if (mediation && (!mediation->Flag_ShowBanner || mediation->ShutDownAll)) LocalAdSdk::HideBanner(BannerId);
  }));
  // These events need no action. The empty handlers don't use the component, so they go without
  // Guarded.
  e.OnAdLoadFailedEvent.AddListener([](const std::string&, const LocalAdError&) {});
  e.OnAdClickedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdRevenuePaidEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdExpandedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdCollapsedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
}

void SdkAds::InitializeInterstitialAds() {
  LocalAdEvents& e = LocalAdSdk::Interstitial();
  e.OnAdLoadedEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdInfo&) {
    Say("OnInterstitialLoadedEvent");
    // A successful load ends the run of failures, so the next failure starts again at the shortest
    // wait.
    retryAttempt = 0;
  }));
  e.OnAdLoadFailedEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdError&) {
    // The count is raised before the delay is worked out, so the first failure waits 2 s, not 1 s.
    ++retryAttempt;
    Schedule(false, RetryDelay(retryAttempt));
  }));
  e.OnAdDisplayedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdClickedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdDisplayFailedEvent.AddListener(
      Guarded(*this, [this](const std::string&, const LocalAdError&, const LocalAdInfo&) { LoadInterstitial(); }));
  e.OnAdHiddenEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdInfo&) {
    LoadInterstitial();
    if (_CallbackClosedInterstitial) {
      // The callback is moved out and the member cleared before the call. The callback may itself
      // show another ad and store a new callback, which clearing afterwards would erase.
      CallBackFunction closed = std::move(_CallbackClosedInterstitial);
      _CallbackClosedInterstitial = nullptr;
      closed();
    }
  }));
  // The first load comes after all listeners are in place, so its outcome can't be missed.
  LoadInterstitial();
}

void SdkAds::InitializeRewardedAds() {
  LocalAdEvents& e = LocalAdSdk::Rewarded();
  e.OnAdLoadedEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdInfo&) {
    Say("OnRewardedAdLoadedEvent");
    rewardTryAttempt = 0;
  }));
  e.OnAdLoadFailedEvent.AddListener(Guarded(*this, [this](const std::string&, const LocalAdError&) {
    ++rewardTryAttempt;
    Schedule(true, RetryDelay(rewardTryAttempt));
  }));
  e.OnAdDisplayedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdClickedEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  e.OnAdRevenuePaidEvent.AddListener([](const std::string&, const LocalAdInfo&) {});
  // Closing the video loads the next one but pays nothing; the caller is answered from the reward
  // event below.
  e.OnAdHiddenEvent.AddListener(
      Guarded(*this, [this](const std::string&, const LocalAdInfo&) { LoadRewardedAd(); }));
  e.OnAdDisplayFailedEvent.AddListener(
      Guarded(*this, [this](const std::string&, const LocalAdError&, const LocalAdInfo&) { LoadRewardedAd(); }));
  e.OnAdReceivedRewardEvent.AddListener(
      Guarded(*this, [this](const std::string&, const LocalAdReward&, const LocalAdInfo&) {
        if (_callBack_Reward) {
          // Taken out before the call, as for interstitials, so one stored callback can't pay
          // twice and a new one set during the call survives.
          IR_CALLBACK_RewardVideo callback = std::move(_callBack_Reward);
          _callBack_Reward = nullptr;
          callback(true);
        }
      }));
  LoadRewardedAd();
}

void SdkAds::Schedule(bool rewarded, float seconds) { pending_.push_back({rewarded, seconds}); }

float SdkAds::PendingInterstitialRetry() const {
  // Returns the first matching entry in the order they were queued. Update removes entries that
  // reach 0, so -1 can't be confused with a waiting retry.
  for (const Pending& p : pending_)
    if (!p.rewarded) return p.remaining;
  return -1;
}

float SdkAds::PendingRewardedRetry() const {
  for (const Pending& p : pending_)
    if (p.rewarded) return p.remaining;
  return -1;
}

void SdkAds::LoadInterstitial() { LocalAdSdk::LoadInterstitial(InterstitialId); }

void SdkAds::LoadRewardedAd() { LocalAdSdk::LoadRewardedAd(RewardID); }

bool SdkAds::IsInterstitialReady() { return LocalAdSdk::IsInterstitialReady(InterstitialId); }

bool SdkAds::IsRewardVideoReady() { return LocalAdSdk::IsRewardedAdReady(RewardID); }

void SdkAds::ShowInterstitial(const std::string& /*EventName*/, CallBackFunction callBackFunction) {
  // Stored before the ad is shown, so the hidden event finds it however soon it comes. It replaces
  // a callback still held from an earlier call.
  _CallbackClosedInterstitial = std::move(callBackFunction);
  if (LocalAdSdk::IsInterstitialReady(InterstitialId)) LocalAdSdk::ShowInterstitial(InterstitialId);
}

void SdkAds::ShowRewardVideo(const std::string& /*SceneName*/, IR_CALLBACK_RewardVideo callback) {
  _callBack_Reward = std::move(callback);
  // Readiness is asked again here, because the caller's own check may be out of date by now.
  if (LocalAdSdk::IsRewardedAdReady(RewardID)) LocalAdSdk::ShowRewardedAd(RewardID);
}

void SdkAds::ShowBanner() {
  Say("ShowBanner");
  LocalAdSdk::ShowBanner(BannerId);
}

void SdkAds::HideBanner() {
  Say("HideBanner");
  LocalAdSdk::HideBanner(BannerId);
}

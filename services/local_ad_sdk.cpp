/*
 * Simulates an ad network in memory: one static State, reached through S(), holds the settings,
 * the listeners, the ad units, the full-screen ad and the banner. Load and initialise calls merely
 * set a state and a countdown; Tick runs the countdowns down and raises the events for the
 * outcome. A full-screen unit goes from Idle through Loading and Ready to Showing, and
 * CloseFullScreen returns it to Idle for the next load. Settings and key have to be in place
 * before InitializeSdk, and a load fails if initialisation has not completed when its countdown
 * ends. Handlers run inside these calls, so state is generally updated before an event is raised.
 */
#include "services/local_ad_sdk.h"

#include <cmath>
#include <map>
#include <random>
#include <utility>

#include "engine/log.h"

namespace {

// StartLoad creates the entry on first request and it stays until Reset. The units live in a
// std::map, so a reference to one stays valid while a handler's new load inserts another.
struct Unit {
  LocalAdKind kind = LocalAdKind::Interstitial;
  LocalAdSdk::UnitState state = LocalAdSdk::UnitState::Idle;
  float remaining = 0;  // load latency left
  int loadRequests = 0;
};

struct FullScreen {
  bool showing = false;
  LocalAdKind kind = LocalAdKind::Interstitial;
  std::string unit;
  float remaining = 0;
  // Set before the reward event goes out, so one showing pays at most once.
  bool rewardPaid = false;
};

struct State {
  LocalAdSettings settings;
  std::string key;
  // True from an accepted InitializeSdk call on; initialized follows once Tick has used up
  // initRemaining.
  bool initStarted = false;
  bool initialized = false;
  bool announceAgain = false;
  float initRemaining = 0;
  engine::UiEvent<> onInitialized;
  LocalAdEvents interstitial, rewarded, banner;
  engine::UiEvent<const LocalAdInfo&> onImpression;
  std::map<std::string, Unit> units;
  FullScreen screen;
  std::string bannerUnit;
  bool bannerCreated = false;
  // What the caller last asked for, kept apart from the load state: IsBannerVisible also needs the
  // banner's unit to be Ready.
  bool bannerWanted = false;
  bool bannerExpanded = false;
  engine::Color bannerColor{1, 1, 1, 1};
  std::mt19937 random{1};
  int revision = 0;
};

// Built on first use, so it can be called during the static initialisation of other code.
State& S() {
  static State s;
  return s;
}

// Returns a reference into the stored settings because FinishLoad and Show count FailLoads and
// FailDisplays down in place; a copy would make an injected failure repeat for ever.
LocalAdUnitSettings& UnitSettings(LocalAdKind kind) {
  State& s = S();
  switch (kind) {
    case LocalAdKind::Banner: return s.settings.Banner;
    case LocalAdKind::Rewarded: return s.settings.Rewarded;
    default: return s.settings.Interstitial;
  }
}

LocalAdEvents& EventsOf(LocalAdKind kind) {
  State& s = S();
  switch (kind) {
    case LocalAdKind::Banner: return s.banner;
    case LocalAdKind::Rewarded: return s.rewarded;
    default: return s.interstitial;
  }
}

LocalAdInfo InfoOf(const std::string& unit) {
  LocalAdInfo info;
  info.AdUnitIdentifier = unit;
  info.Revenue = S().settings.Revenue;
  return info;
}

void Changed() { ++S().revision; }

// Counts the request even when it is then ignored, so loadRequests can exceed the number of loads
// run. A load is accepted before initialisation; FinishLoad judges that when the latency is over.
void StartLoad(LocalAdKind kind, const std::string& adUnitId) {
  State& s = S();
  Unit& u = s.units[adUnitId];
  u.kind = kind;
  ++u.loadRequests;
  // One ad per unit at a time: a unit already loading, loaded or on screen ignores the request.
  if (u.state != LocalAdSdk::UnitState::Idle) return;
  u.state = LocalAdSdk::UnitState::Loading;
  // With a latency of 0 the load still ends in the next Tick and not inside this call, so callers
  // get the event later in either case.
  u.remaining = UnitSettings(kind).LoadSeconds;
}

// Decides a finished load: the settings must name the unit, then injected failures, then the fill.
void FinishLoad(const std::string& adUnitId, Unit& u) {
  State& s = S();
  LocalAdUnitSettings& cfg = UnitSettings(u.kind);
  LocalAdError error;
  // The first matching cause wins, and an injected failure is consumed only when the checks before
  // it pass. A load that ends too early or names a wrong unit leaves FailLoads as it was.
  if (!s.initialized) {
    error = {LocalAdSdk::kErrorNotInitialised, "SDK not initialised"};
  } else if (cfg.Id.empty() || cfg.Id != adUnitId) {
    error = {LocalAdSdk::kErrorUnknownUnit, "unknown ad unit"};
  } else if (cfg.FailLoads > 0) {
    --cfg.FailLoads;
    error = {LocalAdSdk::kErrorInjected, "injected load failure"};
  } else {
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    // The draw lies in [0, 1): with a FillRate of 0.7 a draw of 0.3 fills and 0.75 does not, while
    // a rate of 0 never fills. At 1 or above no number is drawn, so such loads do not shift the
    // random sequence for other units.
    if (cfg.FillRate < 1.0f && draw(s.random) >= cfg.FillRate) error = {LocalAdSdk::kErrorNoFill, "no fill"};
  }
  if (error.Code != 0) {
    // Idle has to be set before the event: a handler that retries at once calls StartLoad, which
    // ignores a unit that is still Loading.
    u.state = LocalAdSdk::UnitState::Idle;
    EventsOf(u.kind).OnAdLoadFailedEvent.Invoke(adUnitId, error);
  } else {
    u.state = LocalAdSdk::UnitState::Ready;
    // A loaded banner can appear on screen by itself, whereas a full-screen ad changes nothing
    // visible until Show.
    if (u.kind == LocalAdKind::Banner) Changed();
    EventsOf(u.kind).OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId));
  }
}

bool IsReady(const std::string& adUnitId) {
  auto it = S().units.find(adUnitId);
  return it != S().units.end() && it->second.state == LocalAdSdk::UnitState::Ready;
}

void Show(LocalAdKind kind, const std::string& adUnitId) {
  State& s = S();
  LocalAdEvents& events = EventsOf(kind);
  LocalAdError error;
  auto it = s.units.find(adUnitId);
  LocalAdUnitSettings& cfg = UnitSettings(kind);
  if (it == s.units.end() || it->second.state != LocalAdSdk::UnitState::Ready) {
    error = {LocalAdSdk::kErrorNotLoaded, "ad not loaded"};
  } else if (s.screen.showing) {
    error = {LocalAdSdk::kErrorAnotherAdShowing, "another ad is showing"};
  } else if (cfg.FailDisplays > 0) {
    --cfg.FailDisplays;
    error = {LocalAdSdk::kErrorInjected, "injected display failure"};
  }
  // After "not loaded" or "another ad is showing" the unit keeps its state, so a Ready ad that was
  // blocked by another can still be shown later.
  if (error.Code != 0) {
    // A failed display uses the ad up, as a network ad would be.
    if (it != s.units.end() && error.Code == LocalAdSdk::kErrorInjected) it->second.state = LocalAdSdk::UnitState::Idle;
    events.OnAdDisplayFailedEvent.Invoke(adUnitId, error, InfoOf(adUnitId));
    return;
  }
  // State and screen are filled in before the events. A handler that shows another Ready unit
  // therefore gets kErrorAnotherAdShowing instead of replacing this ad.
  it->second.state = LocalAdSdk::UnitState::Showing;
  s.screen = FullScreen{true, kind, adUnitId,
                        kind == LocalAdKind::Rewarded ? s.settings.RewardSeconds : s.settings.InterstitialSeconds, false};
  Changed();
  const LocalAdInfo info = InfoOf(adUnitId);
  events.OnAdDisplayedEvent.Invoke(adUnitId, info);
  events.OnAdRevenuePaidEvent.Invoke(adUnitId, info);
  s.onImpression.Invoke(info);
}

}  // namespace

// Reseeding makes the fill draws repeatable for a given Seed. Countdowns already running keep the
// seconds they started with.
void LocalAdSdk::SetSettings(const LocalAdSettings& settings) {
  State& s = S();
  s.settings = settings;
  s.random.seed(settings.Seed);
}

const LocalAdSettings& LocalAdSdk::Settings() { return S().settings; }

engine::UiEvent<>& LocalAdSdk::OnSdkInitializedEvent() { return S().onInitialized; }

void LocalAdSdk::SetSdkKey(const std::string& key) { S().key = key; }

void LocalAdSdk::InitializeSdk() {
  State& s = S();
  if (s.initialized) {
    // Initialising again (a scene built anew) answers again, on the next tick, as a network SDK
    // calls every new initialisation back.
    s.announceAgain = true;
    return;
  }
  // A second call during the latency does not restart the countdown.
  if (s.initStarted) return;
  // A refusal leaves initStarted false, so a later call with the configured key can still start
  // the initialisation.
  if (s.key.empty() || s.key != s.settings.SdkKey) {
    engine::Log::E("Ad SDK: the SDK key is missing or not the configured one; ads stay off");
    return;
  }
  s.initStarted = true;
  s.initRemaining = s.settings.InitSeconds;
}

bool LocalAdSdk::IsInitialized() { return S().initialized; }

LocalAdEvents& LocalAdSdk::Interstitial() { return S().interstitial; }
LocalAdEvents& LocalAdSdk::Rewarded() { return S().rewarded; }
LocalAdEvents& LocalAdSdk::Banner() { return S().banner; }
engine::UiEvent<const LocalAdInfo&>& LocalAdSdk::OnImpression() { return S().onImpression; }

void LocalAdSdk::LoadInterstitial(const std::string& adUnitId) { StartLoad(LocalAdKind::Interstitial, adUnitId); }
bool LocalAdSdk::IsInterstitialReady(const std::string& adUnitId) { return IsReady(adUnitId); }
void LocalAdSdk::ShowInterstitial(const std::string& adUnitId) { Show(LocalAdKind::Interstitial, adUnitId); }
void LocalAdSdk::LoadRewardedAd(const std::string& adUnitId) { StartLoad(LocalAdKind::Rewarded, adUnitId); }
bool LocalAdSdk::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(adUnitId); }
void LocalAdSdk::ShowRewardedAd(const std::string& adUnitId) { Show(LocalAdKind::Rewarded, adUnitId); }

void LocalAdSdk::CreateBanner(const std::string& adUnitId) {
  State& s = S();
  // The first unit wins: later calls are ignored until Reset, even with another id.
  if (s.bannerCreated) return;
  s.bannerCreated = true;
  s.bannerUnit = adUnitId;
  // A banner is visible from creation on, as the network's banners are, until it is hidden.
  s.bannerWanted = true;
  StartLoad(LocalAdKind::Banner, adUnitId);
  Changed();
}

void LocalAdSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
  if (adUnitId != S().bannerUnit) return;
  S().bannerColor = color;
  Changed();
}

// May be called while the banner is still loading; the wish is remembered and the strip appears
// once the unit is Ready.
void LocalAdSdk::ShowBanner(const std::string& adUnitId) {
  State& s = S();
  if (!s.bannerCreated || adUnitId != s.bannerUnit) return;
  s.bannerWanted = true;
  Changed();
}

void LocalAdSdk::HideBanner(const std::string& adUnitId) {
  State& s = S();
  if (!s.bannerCreated || adUnitId != s.bannerUnit) return;
  s.bannerWanted = false;
  // Hiding also ends the expanded view, without raising OnAdCollapsedEvent.
  s.bannerExpanded = false;
  Changed();
}

bool LocalAdSdk::IsBannerVisible() {
  State& s = S();
  if (!s.bannerCreated || !s.bannerWanted) return false;
  auto it = s.units.find(s.bannerUnit);
  return it != s.units.end() && it->second.state == UnitState::Ready;
}

engine::Color LocalAdSdk::BannerBackground() { return S().bannerColor; }

bool LocalAdSdk::IsFullScreenShowing() { return S().screen.showing; }
LocalAdKind LocalAdSdk::FullScreenKind() { return S().screen.kind; }
std::string LocalAdSdk::FullScreenUnit() { return S().screen.unit; }
// A tick can overshoot the end, for example 0.01 - 0.016 = -0.006, so negative values are reported
// as 0.
float LocalAdSdk::FullScreenRemaining() { return S().screen.remaining > 0 ? S().screen.remaining : 0; }

bool LocalAdSdk::FullScreenCanClose() {
  const FullScreen& f = S().screen;
  if (!f.showing) return false;
  // A rewarded ad may be closed early at the cost of the reward, since Tick pays only for an ad
  // still on screen.
  return f.kind == LocalAdKind::Rewarded || f.remaining <= 0;
}

void LocalAdSdk::CloseFullScreen() {
  State& s = S();
  if (!FullScreenCanClose()) return;
  // Copied because the screen is cleared before the event, which still needs the kind and unit.
  // With the screen free and the unit Idle, a hidden handler can load or show the next ad
  // directly.
  const FullScreen closed = s.screen;
  s.screen = FullScreen{};
  auto it = s.units.find(closed.unit);
  if (it != s.units.end()) it->second.state = UnitState::Idle;
  Changed();
  EventsOf(closed.kind).OnAdHiddenEvent.Invoke(closed.unit, InfoOf(closed.unit));
}

void LocalAdSdk::ClickFullScreen() {
  const FullScreen& f = S().screen;
  if (!f.showing) return;
  EventsOf(f.kind).OnAdClickedEvent.Invoke(f.unit, InfoOf(f.unit));
}

void LocalAdSdk::ClickBanner() {
  State& s = S();
  // An expanded banner ignores further clicks until it is collapsed or hidden, so the click and
  // expand events come once per expansion.
  if (!IsBannerVisible() || s.bannerExpanded) return;
  s.bannerExpanded = true;
  Changed();
  s.banner.OnAdClickedEvent.Invoke(s.bannerUnit, InfoOf(s.bannerUnit));
  s.banner.OnAdExpandedEvent.Invoke(s.bannerUnit, InfoOf(s.bannerUnit));
}

bool LocalAdSdk::IsBannerExpanded() { return S().bannerExpanded; }

void LocalAdSdk::CollapseBanner() {
  State& s = S();
  if (!s.bannerExpanded) return;
  s.bannerExpanded = false;
  Changed();
  s.banner.OnAdCollapsedEvent.Invoke(s.bannerUnit, InfoOf(s.bannerUnit));
}

void LocalAdSdk::Tick(float realSeconds) {
  State& s = S();
  if (realSeconds < 0) realSeconds = 0;
  // Initialisation is handled before the loads, so a load that runs out in the same tick already
  // finds the SDK initialised.
  if (s.initStarted && !s.initialized) {
    s.initRemaining -= realSeconds;
    if (s.initRemaining <= 0) {
      s.initialized = true;
      s.announceAgain = false;
      s.onInitialized.Invoke();
    }
  } else if (s.announceAgain) {
    // Cleared before the event, so a handler that calls InitializeSdk again is answered on the
    // following tick.
    s.announceAgain = false;
    s.onInitialized.Invoke();
  }
  // Loads finish in unit order; handlers may start new loads, which begin counting next tick.
  std::vector<std::string> finished;
  for (auto& [id, u] : s.units) {
    if (u.state != UnitState::Loading) continue;
    u.remaining -= realSeconds;
    if (u.remaining <= 0) finished.push_back(id);
  }
  for (const std::string& id : finished) {
    // Looked up again by id because an earlier handler may have called Reset, which empties the
    // map.
    auto it = s.units.find(id);
    if (it != s.units.end() && it->second.state == UnitState::Loading) FinishLoad(id, it->second);
  }
  FullScreen& f = s.screen;
  if (f.showing && f.remaining > 0) {
    // What the screen shows is the whole seconds left (0 once run out): a change is a revision.
    const auto shown = [](float r) { return r > 0 ? static_cast<int>(std::ceil(r)) : 0; };
    const int before = shown(f.remaining);
    f.remaining -= realSeconds;
    // Going from 14.2 to 14.1 still shows 15 and raises nothing; from 14.05 to 13.95 the display
    // drops from 15 to 14 and the revision rises.
    if (shown(f.remaining) != before) Changed();
    if (f.remaining <= 0 && f.kind == LocalAdKind::Rewarded && !f.rewardPaid) {
      f.rewardPaid = true;
      // Copied because a handler may close the ad, which overwrites f.unit while the event is
      // still being delivered.
      const std::string unit = f.unit;
      s.rewarded.OnAdReceivedRewardEvent.Invoke(unit, LocalAdReward{}, InfoOf(unit));
    }
  }
}

LocalAdSdk::UnitState LocalAdSdk::StateOf(const std::string& adUnitId) {
  // Uses find rather than [], so that asking about an unknown unit does not create it.
  auto it = S().units.find(adUnitId);
  return it == S().units.end() ? UnitState::Idle : it->second.state;
}

int LocalAdSdk::LoadRequests(const std::string& adUnitId) {
  auto it = S().units.find(adUnitId);
  return it == S().units.end() ? 0 : it->second.loadRequests;
}

int LocalAdSdk::Revision() { return S().revision; }

void LocalAdSdk::Reset() {
  State& s = S();
  // The revision carries on instead of returning to 0, so a reader comparing it with its last
  // value notices the reset.
  const int revision = s.revision + 1;
  s = State{};
  s.revision = revision;
}

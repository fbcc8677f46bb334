// The SDK source over the local ad SDK, through the mediation and the on-screen advertisement:
// loading ahead, retries, rewarded videos watched or closed early, interstitial close, the banner.
#include "services/sdk_ads.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/button.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "flow/device_listener.h"
#include "flow/timer_manager.h"
#include "engine/ui/text.h"
#include "services/gv_ads_mediation.h"
#include "services/local_services_overlay.h"
#include "services/services_assembly.h"
#include "services/services_settings.h"
#include "services_fixture.h"

namespace {

// Runs the assembled services against the local ad SDK and follows an advertisement from its load
// through display and close to the reload. Tests edit settings_ first and then call Start, which
// hands them to AddServices, fetches the components and steps frames until the loads are done.
// Requests go in through the mediation and clicks through the overlay; the results are read from
// the SDK state, the source and the callbacks. The SDK is static and outlives a scene, whereas the
// component pointers kept here do not.
class SdkAdsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    settings_.Ads.SdkKey = "test-key";
    settings_.Ads.InitSeconds = 0.1f;
    settings_.Ads.InterstitialSeconds = 3;
    settings_.Ads.RewardSeconds = 5;
    settings_.Ads.Banner = {"ban", 0.5f, 1, 0, 0};
    settings_.Ads.Interstitial = {"int", 1, 1, 0, 0};
    settings_.Ads.Rewarded = {"rew", 1, 1, 0, 0};
    settings_.PackageIdentifier = "org.example.test";
  }
  // The services as the game assembles them, run until the ads are loaded.
  void Start(bool waitForLoads = true) {
    services_ = &AddServices(Node("Root"), settings_);
    sdk_ = services_->GetComponent<SdkAds>();
    ads_ = services_->GetComponent<GVAdsMediation>();
    overlay_ = services_->GetComponent<LocalServicesOverlay>();
    // Initialising takes 0.1 s and the slowest load 1 s, so everything is ready after 1.1 s.
    // Without the wait no frame is stepped, and a test can still change components before the
    // first load.
    if (waitForLoads) Run(1.5);
  }
  ServicesSettings settings_;
  engine::Node* services_ = nullptr;
  SdkAds* sdk_ = nullptr;
  GVAdsMediation* ads_ = nullptr;
  LocalServicesOverlay* overlay_ = nullptr;
};

TEST_F(SdkAdsTest, InitialisesOnceThenLoadsOneOfEachKindAhead) {
  Start();
  EXPECT_TRUE(LocalAdSdk::IsInitialized());
  EXPECT_TRUE(sdk_->IsBannerReady());
  EXPECT_TRUE(sdk_->IsInterstitialReady());
  EXPECT_TRUE(sdk_->IsRewardVideoReady());
  EXPECT_EQ(LocalAdSdk::LoadRequests("int"), 1);
  EXPECT_EQ(LocalAdSdk::LoadRequests("rew"), 1);
}

TEST_F(SdkAdsTest, AWrongKeyOrUnknownUnitNeverFills) {
  LocalAdSettings expected = settings_.Ads;
  settings_.Ads.SdkKey = "other";
  LocalAdSdk::SetSettings(expected);
  // The SDK is given the scene's key while the stand-in expects the configured one.
  services_ = &AddServices(Node("Root"), settings_);
  LocalAdSdk::SetSettings(expected);
  Run(3);
  EXPECT_FALSE(LocalAdSdk::IsInitialized());
  EXPECT_FALSE(services_->GetComponent<SdkAds>()->IsRewardVideoReady());

  NewScene();
  LocalAdSdk::Reset();
  settings_.Ads.SdkKey = "test-key";
  settings_.Ads.Interstitial.Id = "";  // the source asks for a unit the settings do not name
  Start(false);
  // No frame has run yet, so the id is in place before initialisation ends.
  sdk_->InterstitialId = "int";
  Run(1.5);
  EXPECT_FALSE(sdk_->IsInterstitialReady());
  // The load fails after about 1.1 s and the first retry waits 2 s, so exactly one failure falls
  // within the 1.5 s.
  EXPECT_EQ(sdk_->RetryAttempt(), 1);
}

TEST_F(SdkAdsTest, FailedLoadsRetryWithDoublingDelayUpTo64Seconds) {
  settings_.Ads.Interstitial.FailLoads = 7;
  Start(false);
  // The delay is 2 to the power of the attempt, with the exponent capped at 6: the sixth failure
  // gives 64 s and the seventh again 64 s, not 128 s.
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Stops on the frame in which the failure is counted, so almost the whole delay is still
    // pending when it is compared. The 600 frames are a limit of 10 s in case no failure comes.
    for (int f = 0; f < 600 && sdk_->RetryAttempt() == i; ++f) Frame();  // the load in flight fails
    ASSERT_EQ(sdk_->RetryAttempt(), i + 1);
    EXPECT_NEAR(sdk_->PendingInterstitialRetry(), expected[i], 0.05);
    const int loads = LocalAdSdk::LoadRequests("int");
    // The retry must fall between 0.1 s before and 0.1 s after its due time. The load it starts
    // takes 1 s, so it cannot fail within this window and disturb the count.
    Run(expected[i] - 0.1);
    EXPECT_EQ(LocalAdSdk::LoadRequests("int"), loads) << "not retried early";
    Run(0.2);
    EXPECT_EQ(LocalAdSdk::LoadRequests("int"), loads + 1);
  }
  Run(1.2);
  EXPECT_TRUE(sdk_->IsInterstitialReady()) << "the eighth load fills";
  EXPECT_EQ(sdk_->RetryAttempt(), 0) << "a success resets the delay";
  EXPECT_TRUE(sdk_->IsRewardVideoReady()) << "the other kind was never held up";
}

TEST_F(SdkAdsTest, RewardedVideoWatchedToTheEndPaysOnce) {
  Start();
  ASSERT_TRUE(ads_->IsRewardVideoReady());
  int answers = 0;
  // The sum tells the outcomes apart: one success gives 1, two give 2, and a refusal adds 100.
  ads_->ShowRewardVideo([&](bool ok) { answers += ok ? 1 : 100; }, "hint", "");
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  Frame();
  EXPECT_TRUE(overlay_->AdPanel()->ActiveInHierarchy());
  Run(2);
  // About 2.02 s of the 5 s have passed, counting the single frame above; the remaining 2.98 s are
  // shown rounded up.
  EXPECT_EQ(overlay_->AdCountdownText()->text, "Reward in 3 s");
  Run(3.1);
  EXPECT_EQ(answers, 1) << "paid when the countdown ran out";
  EXPECT_EQ(overlay_->AdCountdownText()->text, "Reward earned!");
  // Read before the click, whose two frames could carry the clock into the next second. The
  // spacing base is then expected 15 s ahead of the clock: paid at 100, base at 115.
  const int32_t paidAt = Now();
  Click(*overlay_->AdCloseButton());
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing());
  EXPECT_FALSE(overlay_->AdPanel()->ActiveInHierarchy());
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(ads_->IntervalInterstitialBase(), paidAt + 15);
  EXPECT_EQ(LocalAdSdk::StateOf("rew"), LocalAdSdk::UnitState::Loading) << "reloaded after the close";
}

TEST_F(SdkAdsTest, RewardedVideoClosedEarlyGrantsNothingAndCallsNothingBack) {
  Start();
  int answers = 0;
  ads_->ShowRewardVideo([&](bool) { ++answers; }, "shuffle", "");
  // Taken while the video is already showing, so the later comparison covers only the early close
  // and what follows it.
  const int32_t base = ads_->IntervalInterstitialBase();
  Run(2);
  EXPECT_EQ(overlay_->AdCloseText()->text, "Skip");
  Click(*overlay_->AdCloseButton());
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing());
  // Long enough for the 3 s the video had left and for the 1 s load, so a late callback would be
  // noticed.
  Run(10);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(ads_->IntervalInterstitialBase(), base) << "the spacing is not touched either";
  EXPECT_TRUE(ads_->IsRewardVideoReady()) << "the next video is loaded";

  // The next video replaces the forgotten callback: only the new caller is paid.
  int second = 0;
  ads_->ShowRewardVideo([&](bool) { ++second; }, "hint", "");
  Run(5.1);
  Click(*overlay_->AdCloseButton());
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(SdkAdsTest, InterstitialClosesOnlyAfterItsCountdownAndRestartsTheSpacing) {
  Start();
  // Moves only the clock, past the first-launch spacing; the loaded ad is not affected.
  Advance(200);
  ASSERT_TRUE(ads_->IsInterstitialReady());
  ads_->ShowInterstitial("");
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  Run(1);
  EXPECT_FALSE(overlay_->AdCloseButton()->Interactable());
  Click(*overlay_->AdCloseButton());
  EXPECT_TRUE(LocalAdSdk::IsFullScreenShowing()) << "too early to close";
  // With the 1 s before and the two frames of the click, about 3.23 s have passed, just beyond the
  // 3 s countdown.
  Run(2.2);
  EXPECT_TRUE(overlay_->AdCloseButton()->Interactable());
  Click(*overlay_->AdCloseButton());
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing());
  const int32_t closedAt = Now();
  EXPECT_EQ(ads_->IntervalInterstitialBase(), closedAt);
  Run(1.5);
  EXPECT_TRUE(sdk_->IsInterstitialReady()) << "the next one was loaded";
  // Now() has whole seconds, so adding a whole difference lands exactly 9 s after the close
  // whatever fraction the clock holds. One more second reaches 10 s, at which the ad is allowed
  // again.
  Advance(closedAt + 9 - Now());
  EXPECT_FALSE(ads_->IsInterstitialReady());
  Advance(1);
  EXPECT_TRUE(ads_->IsInterstitialReady());
}

TEST_F(SdkAdsTest, DisplayFailureReloadsAndNeverCallsBack) {
  settings_.Ads.Rewarded.FailDisplays = 1;
  Start();
  int answers = 0;
  ads_->ShowRewardVideo([&](bool) { ++answers; }, "hint", "");
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing());
  // No frame has run since the show call, so the second request was made inside the failure
  // handling itself.
  EXPECT_EQ(LocalAdSdk::LoadRequests("rew"), 2) << "loaded again at once";
  Run(1.5);
  EXPECT_TRUE(ads_->IsRewardVideoReady());
  EXPECT_EQ(answers, 0);
}

TEST_F(SdkAdsTest, ClicksOnTheAdAndTheBannerReachTheSdkEvents) {
  Start();
  int clicks = 0, expanded = 0, collapsed = 0;
  LocalAdSdk::Rewarded().OnAdClickedEvent.AddListener([&](const std::string&, const LocalAdInfo&) { ++clicks; });
  LocalAdSdk::Banner().OnAdExpandedEvent.AddListener([&](const std::string&, const LocalAdInfo&) { ++expanded; });
  LocalAdSdk::Banner().OnAdCollapsedEvent.AddListener([&](const std::string&, const LocalAdInfo&) { ++collapsed; });
  ads_->ShowRewardVideo([](bool) {}, "hint", "");
  Frame();
  Click(*overlay_->AdBodyButton());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(LocalAdSdk::IsFullScreenShowing()) << "a click does not close the ad";
  // The video is skipped before the banner part, so that the clicks below meet the banner and not
  // a full-screen ad.
  Click(*overlay_->AdCloseButton());

  ads_->ShowBanner();
  Frame();
  Click(*overlay_->BannerButton());
  EXPECT_EQ(expanded, 1);
  Click(*overlay_->BannerCloseButton());
  EXPECT_EQ(collapsed, 1);
}

TEST_F(SdkAdsTest, BannerStripSitsAtTheBottomWithTheDensityHeight) {
  // Set before Start, so that the banner is created under this density.
  engine::Screen::SetDpi(480);
  Start();
  EXPECT_TRUE(LocalAdSdk::IsBannerVisible()) << "a created banner shows until hidden";
  ads_->ShowBanner();
  Frame();
  EXPECT_TRUE(ads_->IsShowingBanner());
  ASSERT_TRUE(overlay_->BannerStrip()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(overlay_->BannerStripHeight(), 150);  // 480 dpi x 50 units / 160, at scale 1
  engine::Rect r = overlay_->BannerStrip()->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.height, 150);
  // The mediation reports 20 more than the strip's own height of 150.
  EXPECT_FLOAT_EQ(ads_->GetBannerHeight(), 170);
  ads_->HideBanner();
  Frame();
  EXPECT_FALSE(overlay_->BannerStrip()->ActiveInHierarchy());
}

TEST_F(SdkAdsTest, BannerLoadedWhileBannersAreUnwantedIsHiddenAgain) {
  services_ = &AddServices(Node("Root"), settings_);
  // Cleared after assembly but before the first frame, so the banner finishes loading, after about
  // 0.6 s, when it is already unwanted.
  services_->GetComponent<GVAdsMediation>()->Flag_ShowBanner = false;
  Run(1.5);
  EXPECT_TRUE(services_->GetComponent<SdkAds>()->IsBannerReady());
  EXPECT_FALSE(LocalAdSdk::IsBannerVisible());
}

TEST_F(SdkAdsTest, ShippedSettingsNameEveryUnitAndTheKey) {
  const std::string before = engine::Resources::Root();
  engine::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string());
  ServicesSettings shipped = ServicesSettings::Load();
  EXPECT_FALSE(shipped.Ads.SdkKey.empty());
  EXPECT_FALSE(shipped.Ads.Banner.Id.empty());
  EXPECT_FALSE(shipped.Ads.Interstitial.Id.empty());
  EXPECT_FALSE(shipped.Ads.Rewarded.Id.empty());
  EXPECT_FALSE(shipped.PackageIdentifier.empty());
  engine::Resources::SetRoot(before);

  std::string error;
  ServicesSettings s = shipped;
  // Only RewardSeconds and the FailLoads of one unit are named; the merge goes down into nested
  // objects, so the unit keeps its id.
  EXPECT_TRUE(ServicesSettings::ApplyJson(R"({"Ads":{"RewardSeconds":1,"Rewarded":{"FailLoads":2}}})", s, &error));
  EXPECT_EQ(s.Ads.RewardSeconds, 1);
  EXPECT_EQ(s.Ads.Rewarded.FailLoads, 2);
  EXPECT_EQ(s.Ads.Rewarded.Id, shipped.Ads.Rewarded.Id) << "an override keeps what it does not name";
  EXPECT_FALSE(ServicesSettings::ApplyJson("{", s, &error));
  EXPECT_FALSE(error.empty());

  // Spacing values of the scene come from the settings too, for the first and the later launches.
  ServicesSettings spacing = settings_;
  spacing.FirstInterstitialInterval = 30;
  spacing.RetainInterstitialInterval = 4;
  // The preferences are still empty here, so this counts as the first launch and takes 30.
  // NewScene keeps them, so the assembly after it counts as a later launch and takes 4.
  EXPECT_EQ(AddServices(Node("First"), spacing).GetComponent<GVAdsMediation>()->InterstitialInterval, 30);
  NewScene();
  EXPECT_EQ(AddServices(Node("Later"), spacing).GetComponent<GVAdsMediation>()->InterstitialInterval, 4);
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// Keeps each pause call in order, so that a repeated or missing notification shows up as a
// different list and not just as a wrong final state.
class PauseRecorder : public engine::Component {
 public:
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(SdkAdsTest, RemovedAdsKeepTheLoadedBannerOffScreen) {
  // Stored before Start, so the services find the purchase flag from their first frame. The banner
  // still loads; only its display is held back.
  StoringData::SetKeyValue<bool>("RA", true, false);
  Start();
  ads_->ShowBanner();
  Run(0.5);
  EXPECT_TRUE(sdk_->IsBannerReady());
  EXPECT_FALSE(LocalAdSdk::IsBannerVisible());
  EXPECT_FALSE(overlay_->BannerStrip()->ActiveInHierarchy());
}

TEST_F(SdkAdsTest, TheGameIsPausedWhileAFullScreenAdCoversIt) {
  // The device listener and timers stop game time while the application is paused.
  engine::Node& managers = Node("Managers");
  managers.AddComponent<DeviceListener>();
  managers.AddComponent<TimerManager>();
  auto* recorder = Node("Recorder").AddComponent<PauseRecorder>();
  Start();
  ads_->ShowRewardVideo([](bool) {}, "hint", "");
  // Frames are stepped by the test at a fixed length, so the ad goes on counting although the time
  // scale has become 0.
  Run(1);
  EXPECT_EQ(recorder->calls, std::vector<bool>{true});
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  // Only about 1 s of the 5 s has run, so this is an early skip; the pause must end without a
  // reward as well.
  Click(*overlay_->AdCloseButton());
  Frame();
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing()) << "the ad closes while game time stands still";
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace

namespace {

TEST_F(SdkAdsTest, PreviewSettingShowsItsKindOnceWhenLoaded) {
  // One row per preview value. The kind is compared only where a full-screen ad is expected; in
  // the other rows it is a filler.
  struct Case {
    const char* preview;
    bool fullScreen;
    LocalAdKind kind;
    bool review;
  } cases[] = {
      {"interstitial", true, LocalAdKind::Interstitial, false},
      {"rewarded", true, LocalAdKind::Rewarded, false},
      {"review", false, LocalAdKind::Interstitial, true},
      {"", false, LocalAdKind::Interstitial, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview);
    NewScene();
    LocalAdSdk::Reset();
    LocalReviewService::Reset();
    settings_.Preview = c.preview;
    Start();
    EXPECT_EQ(LocalAdSdk::IsFullScreenShowing(), c.fullScreen);
    if (c.fullScreen) EXPECT_EQ(LocalAdSdk::FullScreenKind(), c.kind);
    EXPECT_EQ(LocalReviewService::IsDialogOpen(), c.review);
    if (c.fullScreen) {
      // Outlasts both countdowns, 3 s and 5 s, so that either kind can be closed. The 3 s that
      // follow leave time for a reload, and a repeated preview would then have an ad to show.
      Run(16);
      Click(*overlay_->AdCloseButton());
      Run(3);
      EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing()) << "shown once only";
    }
  }
}

}  // namespace

namespace {

TEST_F(SdkAdsTest, ASceneBuiltAnewGetsItsAdsFromTheRunningSdk) {
  Start();
  ASSERT_TRUE(sdk_->IsRewardVideoReady());
  ads_->ShowRewardVideo([](bool) {}, "hint", "");
  Frame();
  // sdk_, ads_ and overlay_ point into the destroyed scene from here until Start assigns them
  // again.
  NewScene();  // the old scene goes while its video is on screen
  // The overlay with its close button is gone, so the video is closed on the SDK directly. No
  // source is there to ask for a reload, which the new one must do when it starts.
  LocalAdSdk::CloseFullScreen();
  Start();
  EXPECT_TRUE(sdk_->IsInterstitialReady());
  EXPECT_TRUE(sdk_->IsRewardVideoReady()) << "reloaded by the new source";
  int answers = 0;
  ads_->ShowRewardVideo([&](bool) { ++answers; }, "hint", "");
  // Beyond the 5 s countdown, so the reward is due. A single answer shows that the new scene's
  // source is connected to the SDK events and pays once.
  Run(5.2);
  Click(*overlay_->AdCloseButton());
  EXPECT_EQ(answers, 1);
}

}  // namespace

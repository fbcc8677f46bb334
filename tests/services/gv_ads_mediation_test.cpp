// The ad facade over scripted sources: spacing of interstitials on the injected clock, rotation,
// the remove-ads flag, the banner height rule and the rewarded-video paths.
#include "services/gv_ads_mediation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json_mapper.h"
#include "services/gv_ads_base.h"
#include "services_fixture.h"

namespace {

// A source whose readiness the test sets; it records what it was asked to show.
class ScriptedAds : public GVAdsBase {
 public:
  bool interstitialReady = false;
  bool rewardReady = false;
  bool bannerReady = false;
  int interstitialsShown = 0;
  int videosShown = 0;
  int bannersShown = 0;
  int bannersHidden = 0;
  // Kept until the test calls it with true or false, which stands for the end of the video and
  // lets simulated time pass while it is being watched.
  IR_CALLBACK_RewardVideo reward;

  void ShowBanner() override { ++bannersShown; }
  void HideBanner() override { ++bannersHidden; }
  bool IsBannerReady() override { return bannerReady; }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial(const std::string&, CallBackFunction closed) override {
    ++interstitialsShown;
    _CallbackClosedInterstitial = std::move(closed);
  }
  bool IsRewardVideoReady() override { return rewardReady; }
  void ShowRewardVideo(const std::string&, IR_CALLBACK_RewardVideo callback) override {
    ++videosShown;
    reward = std::move(callback);
  }
  // The player closes the interstitial on screen.
  void Close() {
    // The callback is moved out and the member cleared before the call. A callback that opens
    // another interstitial can then store a new one without losing it, and a second Close does
    // nothing.
    auto closed = std::move(_CallbackClosedInterstitial);
    _CallbackClosedInterstitial = nullptr;
    if (closed) closed();
  }
};

class GVAdsMediationTest : public ServicesTest {
 protected:
  // The mediation with `sources` scripted sources in every list, after its first frame.
  GVAdsMediation* Make(int sources = 1, bool countDownToZero = false) {
    engine::Node& n = Node("Ads");
    // Make runs again after NewScene in several tests, and the sources of the former scene must
    // not stay in the list.
    ads_.clear();
    for (int i = 0; i < sources; ++i) ads_.push_back(n.AddComponent<ScriptedAds>());
    // Scene values are set before the first frame, after creation, as the scene assembly does.
    auto* m = n.AddComponent<GVAdsMediation>();
    m->CountDownToZero = countDownToZero;
    // The same sources fill all three lists in the same order, so an index means the same source
    // for banners, interstitials and videos.
    for (ScriptedAds* a : ads_) {
      m->ListBanner.push_back(a);
      m->ListInterstitial.push_back(a);
      m->ListRewardVideo.push_back(a);
    }
    Frame();
    return m;
  }
  std::vector<ScriptedAds*> ads_;
};

TEST_F(GVAdsMediationTest, FirstLaunchWaits180SecondsLaterLaunchesTen) {
  GVAdsMediation* m = Make();
  ads_[0]->interstitialReady = true;
  EXPECT_EQ(m->InterstitialInterval, 180);
  AdsRecordData stored;
  ASSERT_TRUE(engine::ReadJson(engine::Preferences::GetString("AdsData"), stored).ok());
  EXPECT_FALSE(stored.NewUse);
  EXPECT_NE(engine::Preferences::GetString("AdsData").find('\n'), std::string::npos) << "pretty-printed";

  // The limit itself counts as enough: blocked at 179 s, free at 180 s. The later launch does the
  // same at 9 s and 10 s.
  Advance(179);
  engine::LogCapture log;
  EXPECT_FALSE(m->IsInterstitialReady());
  EXPECT_TRUE(log.Contains("_intervalInterstitial 179 时间还不够"));
  Advance(1);
  EXPECT_TRUE(m->IsInterstitialReady());

  // The preferences survive the change of scene, so the second mediation reads the record written
  // by the first and takes the shorter spacing.
  NewScene();  // the next launch
  m = Make();
  ads_[0]->interstitialReady = true;
  EXPECT_EQ(m->InterstitialInterval, 10);
  Advance(9);
  EXPECT_FALSE(m->IsInterstitialReady());
  Advance(1);
  EXPECT_TRUE(m->IsInterstitialReady());
}

TEST_F(GVAdsMediationTest, EmptyOrDamagedRecordCountsAsFirstLaunch) {
  for (const char* stored : {"", "not json"}) {
    SCOPED_TRACE(stored);
    // The first round leaves a valid record behind, so each round overwrites it before its
    // mediation starts.
    engine::Preferences::SetString("AdsData", stored);
    NewScene();
    EXPECT_EQ(Make()->InterstitialInterval, 180);
  }
}

TEST_F(GVAdsMediationTest, SpacingAfterInterstitialsAndVideos) {
  struct Case {
    const char* name;
    bool video;
    bool withReward;
    // Seconds counted from the end of the ad. With the reward shift on, a video holds
    // interstitials back for 25 s instead of 10; the shift leaves a closed interstitial at 10.
    int blockedUntil;
  } cases[] = {
      {"interstitial closed", false, true, 10},
      {"video with reward shift", true, true, 25},
      {"video without reward shift", true, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewScene();
    GVAdsMediation* m = Make();
    m->InterstitialIntervalWithReward = c.withReward;
    ads_[0]->interstitialReady = ads_[0]->rewardReady = true;
    // Passes the start-up spacing whichever it is, 180 s in the first round or 10 s in the later
    // ones, so only the ad shown next can block.
    Advance(200);
    if (c.video) {
      bool granted = false;
      m->ShowRewardVideo([&](bool ok) { granted = ok; }, "hint", "");
      // Longer than either spacing. If the wait were counted from the start of the video, it would
      // be over before the reward arrived and the blocked check below would fail.
      Advance(30);  // watching
      ads_[0]->reward(true);
      EXPECT_TRUE(granted);
    } else {
      ASSERT_TRUE(m->IsInterstitialReady());
      m->ShowInterstitial("");
      Advance(30);
      ads_[0]->Close();
    }
    Advance(c.blockedUntil - 1);
    EXPECT_FALSE(m->IsInterstitialReady());
    Advance(1);
    EXPECT_TRUE(m->IsInterstitialReady());
  }
}

TEST_F(GVAdsMediationTest, CountDownToZeroNeverBlocks) {
  GVAdsMediation* m = Make(1, true);
  EXPECT_EQ(m->IntervalInterstitialBase(), 0);
  EXPECT_FALSE(m->IsInterstitialReady()) << "readiness still decides";
  ads_[0]->interstitialReady = true;
  EXPECT_TRUE(m->IsInterstitialReady());
  m->ShowInterstitial("");
  ads_[0]->Close();
  EXPECT_TRUE(m->IsInterstitialReady());
}

TEST_F(GVAdsMediationTest, RemoveAdsFlagKeepsOnlyRewardedVideos) {
  // Has to be stored before Make, because the flag is read while the mediation starts.
  StoringData::SetKeyValue<bool>("RA", true, false);
  GVAdsMediation* m = Make();
  ads_[0]->interstitialReady = ads_[0]->rewardReady = ads_[0]->bannerReady = true;
  EXPECT_TRUE(m->ShutDownAll);
  // Start-up with the flag set sends a hide request even though no banner was asked for.
  EXPECT_EQ(ads_[0]->bannersHidden, 1);
  m->ShowBanner();
  EXPECT_EQ(ads_[0]->bannersShown, 0);
  EXPECT_FALSE(m->IsShowingBanner());
  // Far beyond any spacing, so it is the flag and not the clock that still refuses the
  // interstitial.
  Advance(1000);
  EXPECT_FALSE(m->IsInterstitialReady());
  m->ShowInterstitial("");
  EXPECT_EQ(ads_[0]->interstitialsShown, 0);
  EXPECT_EQ(m->GetBannerHeight(), 0);
  ASSERT_TRUE(m->IsRewardVideoReady());
  bool granted = false;
  m->ShowRewardVideo([&](bool ok) { granted = ok; }, "shuffle", "");
  ads_[0]->reward(true);
  EXPECT_TRUE(granted);
}

TEST_F(GVAdsMediationTest, VipCountsAsRemoveAdsAndRemoveAdsLaterHidesTheBanner) {
  StoringData::SetKeyValue<bool>("VIP", true, false);
  EXPECT_TRUE(Make()->ShutDownAll);

  StoringData::SetKeyValue<bool>("VIP", false, false);
  NewScene();
  GVAdsMediation* m = Make();
  ads_[0]->bannerReady = true;
  m->ShowBanner();
  EXPECT_TRUE(m->IsShowingBanner());
  // Unlike a flag found at start-up, this call meets a banner already on screen. It must hide that
  // one and also refuse the next request, which keeps the shown count at 1.
  m->RemoveAds();
  EXPECT_FALSE(m->IsShowingBanner());
  EXPECT_EQ(ads_[0]->bannersHidden, 1);
  m->ShowBanner();
  EXPECT_EQ(ads_[0]->bannersShown, 1);
}

TEST_F(GVAdsMediationTest, InterstitialRotationWrapsAndStaysOnTheReadySource) {
  // Zero spacing takes the clock out of this test, leaving only readiness and the cursor to
  // decide.
  GVAdsMediation* m = Make(3, true);
  ads_[1]->interstitialReady = true;
  // Put the cursor on the third source: two shows advance it from 0 to 2.
  m->ShowInterstitial("");
  m->ShowInterstitial("");
  ASSERT_EQ(m->IndexInterstitial(), 2);
  // This is more than a query: it moves the cursor to the ready source. From 2 it wraps to 0,
  // finds that source not ready and stops at 1.
  EXPECT_TRUE(m->IsInterstitialReady());
  EXPECT_EQ(m->IndexInterstitial(), 1) << "wrapped to the first, then found the second";
  // The second of the two shows above started with the cursor on this same source, so the check
  // compares against the count so far and not against zero.
  const int before = ads_[1]->interstitialsShown;
  m->ShowInterstitial("");
  EXPECT_EQ(ads_[1]->interstitialsShown, before + 1);
  EXPECT_EQ(m->IndexInterstitial(), 2);

  for (ScriptedAds* a : ads_) a->interstitialReady = false;
  engine::LogCapture log;
  EXPECT_FALSE(m->IsInterstitialReady());
  EXPECT_TRUE(log.Contains("没有插页广告准备好"));
}

TEST_F(GVAdsMediationTest, RewardRotationPicksTheReadySourceAndMovesOn) {
  GVAdsMediation* m = Make(3);
  ads_[2]->rewardReady = true;
  ASSERT_TRUE(m->IsRewardVideoReady());
  // The query has moved the cursor from 0 past two sources that aren't ready. Showing then uses
  // index 2 and steps on, wrapping to 0.
  EXPECT_EQ(m->IndexRewardVideo(), 2);
  m->ShowRewardVideo([](bool) {}, "hint", "");
  EXPECT_EQ(ads_[2]->videosShown, 1);
  EXPECT_EQ(m->IndexRewardVideo(), 0);
}

TEST_F(GVAdsMediationTest, RewardedVideoWithoutSourcesOrReadiness) {
  GVAdsMediation* empty = Make(0);
  int answers = 0;
  // Starts as true so that the false passed by the callback is visible. With no source at all the
  // caller gets one refusal at once, whereas a source that isn't ready gives no answer.
  bool last = true;
  empty->ShowRewardVideo([&](bool ok) { ++answers, last = ok; }, "hint", "");
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(last);
  EXPECT_FALSE(empty->IsRewardVideoReady());
  // Banner and interstitial requests without sources do nothing.
  Advance(1000);
  EXPECT_FALSE(empty->IsInterstitialReady());
  empty->ShowInterstitial("");
  empty->ShowBanner();
  empty->HideBanner();
  EXPECT_FALSE(empty->IsShowingBanner());

  NewScene();
  GVAdsMediation* m = Make(1);
  answers = 0;
  m->ShowRewardVideo([&](bool) { ++answers; }, "hint", "");  // readiness lost: the notice, no answer
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(ads_[0]->videosShown, 0);
}

TEST_F(GVAdsMediationTest, BannerPicksTheFirstReadySource) {
  GVAdsMediation* m = Make(3);
  // Two sources are ready and the lower index wins. The hide request then goes to that same
  // source.
  ads_[1]->bannerReady = ads_[2]->bannerReady = true;
  engine::LogCapture log;
  m->ShowBanner();
  EXPECT_TRUE(log.Contains("AdsMediation ShowBanner"));
  EXPECT_EQ(m->IndexBanner(), 1);
  EXPECT_EQ(ads_[1]->bannersShown, 1);
  m->HideBanner();
  EXPECT_EQ(ads_[1]->bannersHidden, 1);

  // Switching the flag off stops new banners and also makes the height 0, so no space is reserved
  // for them.
  m->Flag_ShowBanner = false;
  m->ShowBanner();
  EXPECT_EQ(ads_[1]->bannersShown, 1);
  EXPECT_EQ(m->GetBannerHeight(), 0);
}

TEST_F(GVAdsMediationTest, BannerHeightFollowsScreenDensity) {
  GVAdsMediation* m = Make();
  struct Case {
    float dpi;
    int units;
    // Height is dpi times units over 160, plus 20. At 480 dpi that is 480 * 50 / 160 = 150,
    // returned as 170. The limits belong to the lower band: 400 still uses 90 units and 401 uses
    // 50, 720 still uses 50 and 721 uses 32.
    float returned;
  } cases[] = {
      {96, 90, 96 * 90 / 160.0f + 20}, {400, 90, 245}, {401, 50, 401 * 50 / 160.0f + 20},
      {480, 50, 170},                  {720, 50, 245}, {721, 32, 721 * 32 / 160.0f + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    engine::Screen::SetDpi(c.dpi);
    EXPECT_EQ(GVAdsMediation::BannerUnitsForDpi(c.dpi), c.units);
    // No banner is ready or shown in this test; the height depends on the screen density all the
    // same.
    EXPECT_FLOAT_EQ(m->GetBannerHeight(), c.returned);
  }
  engine::Screen::SetDpi(480);
  engine::LogCapture log;
  m->GetBannerHeight();
  // The logged value is taken before the extra 20 is added, so the log says 150 where the method
  // returns 170.
  EXPECT_TRUE(log.Contains("GetBannerHeight  150 Height:1334 dpi:480")) << log.Texts().back();
}

TEST_F(GVAdsMediationTest, InstanceIsPublishedAndCleared) {
  GVAdsMediation* m = Make();
  EXPECT_EQ(GVAdsMediation::ShareInstance, m);
  // Dropping the scene destroys the component, which must clear the static pointer so that nobody
  // reaches a dead object through it.
  NewScene();
  EXPECT_EQ(GVAdsMediation::ShareInstance, nullptr);
}

}  // namespace

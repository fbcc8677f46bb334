/*
 * Picks an ad source from each of three lists and decides when an interstitial may appear. Awake
 * chooses the spacing from the stored record, Start sets the moment it counts from, and
 * CountDownIntervalInterstitial restarts it when a source reports back. The ready checks do more
 * than answer: they leave the rotation index on the source they found, and the matching Show
 * operation uses that index and then advances it. ShutDownAll stops banners and interstitials,
 * while rewarded videos ignore it.
 */
#include "services/gv_ads_mediation.h"

#include <string>

#include "engine/format.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_base.h"
#include "support/qz_helper.h"

namespace {

const char* const kRecordKey = "AdsData";

std::string NumberText(double v) {
  // Whole numbers print without a fraction, as the log lines expect ("170", not "170.0").
  if (v == static_cast<double>(static_cast<int64_t>(v))) return std::to_string(static_cast<int64_t>(v));
  return engine::Format("{0}", v);
}

}  // namespace

void GVAdsMediation::Awake() {
  ShareInstance = this;
  const std::string stored = engine::Preferences::GetString(kRecordKey, "");
  adsRecord = AdsRecordData{};
  if (!stored.empty()) {
    auto r = engine::ReadJson(stored, adsRecord);
    // A damaged record still reads what it can; the rest keeps its defaults.
    if (!r.ok()) engine::Log::W("AdsData: {0}", r.error);
  }
  firstLaunch_ = adsRecord.NewUse;
  if (adsRecord.NewUse) {
    // Written back at once so that the next launch takes the other branch; firstLaunch_ keeps the
    // answer for this run.
    adsRecord.NewUse = false;
    SaveRecord();
    InterstitialInterval = FirstInterstitialInterval;
  } else {
    InterstitialInterval = RetainInterstitialInterval;
  }
}

void GVAdsMediation::Start() {
  if (StoringData::GetRemoveAds()) {
    ShutDownAll = true;
    HideBanner();
  }
  // A base of 0 makes the elapsed time equal to the clock value itself instead of the time since
  // this start.
  _intervalInterstitial = CountDownToZero ? 0 : QZHelper::GetDateTime();
}

void GVAdsMediation::OnDestroy() {
  // A later instance may have replaced the pointer in its own Awake, so only the current holder
  // clears it.
  if (ShareInstance == this) ShareInstance = nullptr;
}

void GVAdsMediation::SaveRecord() { engine::Preferences::SetString(kRecordKey, engine::WriteJson(adsRecord, 2)); }

void GVAdsMediation::ShowBanner() {
  if (ShutDownAll || !Flag_ShowBanner || ListBanner.empty()) return;
  engine::Log::Plain('I', "AdsMediation ShowBanner");
  // The first ready source wins; if none is ready, source 0 is asked all the same.
  _indexBanner = 0;
  for (size_t i = 0; i < ListBanner.size(); ++i) {
    if (ListBanner[i] && ListBanner[i]->IsBannerReady()) {
      _indexBanner = static_cast<int32_t>(i);
      break;
    }
  }
  if (GVAdsBase* source = ListBanner[_indexBanner]) source->ShowBanner();
  isShowwingBanner = true;
}

void GVAdsMediation::HideBanner() {
  if (ListBanner.empty()) return;
  // The list is public and may have shrunk since the index was stored.
  if (_indexBanner < 0 || _indexBanner >= static_cast<int32_t>(ListBanner.size())) _indexBanner = 0;
  if (GVAdsBase* source = ListBanner[_indexBanner]) source->HideBanner();
  isShowwingBanner = false;
}

// Changes this run only; on a later launch it is the stored flag read in Start that shuts the ads
// down.
void GVAdsMediation::RemoveAds() {
  ShutDownAll = true;
  HideBanner();
}

int GVAdsMediation::BannerUnitsForDpi(float dpi) {
  // Both limits are exclusive: exactly 720 dpi gives 50 and exactly 400 gives 90.
  if (dpi > 720) return 32;
  if (dpi > 400) return 50;
  return 90;
}

float GVAdsMediation::GetBannerHeight() {
  if (ShutDownAll || !Flag_ShowBanner) return 0;
  const float dpi = engine::Screen::Dpi();
  // At 320 dpi this is 320 * 90 / 160 = 180 pixels, returned as 200 with the margin.
  const float pixels = dpi * static_cast<float>(BannerUnitsForDpi(dpi)) / 160.0f;
  engine::Log::Plain('I', "GetBannerHeight  " + NumberText(pixels) + " Height:" +
                              std::to_string(engine::Screen::Height()) + " dpi:" + NumberText(dpi));
  return pixels + 20;
}

bool GVAdsMediation::IsInterstitialReady() {
  if (ShutDownAll) return false;
  // Negative while the base lies ahead of the clock, which also counts as too early; an elapsed
  // time equal to the interval passes.
  const int64_t elapsed = static_cast<int64_t>(QZHelper::GetDateTime()) - _intervalInterstitial;
  if (elapsed < InterstitialInterval) {
    engine::Log::Plain('I', "_intervalInterstitial " + std::to_string(elapsed) + " 时间还不够");
    return false;
  }
  const int32_t count = static_cast<int32_t>(ListInterstitial.size());
  // Tries each source at most once, starting at the current index: with three sources and index 1
  // the order is 1, 2, 0.
  for (int32_t tries = 0; tries < count; ++tries) {
    if (_indexInterstitial >= count || _indexInterstitial < 0) _indexInterstitial = 0;
    GVAdsBase* source = ListInterstitial[_indexInterstitial];
    if (source && source->IsInterstitialReady()) return true;
    ++_indexInterstitial;
  }
  engine::Log::Plain('I', "没有插页广告准备好");
  return false;
}

void GVAdsMediation::ShowInterstitial(const std::string& EventName) {
  if (ShutDownAll || ListInterstitial.empty()) return;
  if (_indexInterstitial >= static_cast<int32_t>(ListInterstitial.size()) || _indexInterstitial < 0)
    _indexInterstitial = 0;
  GVAdsBase* source = ListInterstitial[_indexInterstitial];
  // Advanced before the null check, so an empty slot is passed over on the next call; the range is
  // corrected at the next use.
  ++_indexInterstitial;
  if (!source) return;
  // The mediation outlives its sources' callbacks only while it is alive: check the token.
  auto life = std::weak_ptr<engine::detail::Liveness>(LivenessToken());
  // The spacing restarts when the source calls back, not when the ad is requested.
  source->ShowInterstitial(EventName, [this, life] {
    if (!life.expired()) CountDownIntervalInterstitial(0);
  });
}

bool GVAdsMediation::IsRewardVideoReady() {
  const int32_t count = static_cast<int32_t>(ListRewardVideo.size());
  if (count == 0) return false;
  // Brings a negative index into range too, since % keeps the sign in C++: with three sources, -1
  // becomes (-1 + 3) % 3 = 2.
  _indexRewardVideo = ((_indexRewardVideo % count) + count) % count;
  for (int32_t tries = 0; tries < count; ++tries) {
    GVAdsBase* source = ListRewardVideo[_indexRewardVideo];
    if (source && source->IsRewardVideoReady()) return true;
    _indexRewardVideo = (_indexRewardVideo + 1) % count;
  }
  return false;
}

void GVAdsMediation::ShowRewardVideo(IR_CALLBACK_RewardVideo callback, const std::string& /*SceneName*/,
                                     const std::string& XTimingSceneName) {
  const int32_t count = static_cast<int32_t>(ListRewardVideo.size());
  if (count == 0) {
    if (callback) callback(false);
    return;
  }
  _indexRewardVideo = ((_indexRewardVideo % count) + count) % count;
  GVAdsBase* source = ListRewardVideo[_indexRewardVideo];
  // Looks at the current source only, so IsRewardVideoReady has to run first to move the index to
  // a ready one. On this path the panel is shown and callback is not run.
  if (!source || !source->IsRewardVideoReady()) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowNoAdsPanel();
    return;
  }
  auto life = std::weak_ptr<engine::detail::Liveness>(LivenessToken());
  source->ShowRewardVideo(XTimingSceneName, [this, life, callback](bool isSuccess) {
    if (life.expired()) return;
    engine::Log::Plain('I', std::string("ShowRewardVideo  callBack ") + (isSuccess ? "True" : "False"));
    CountDownIntervalInterstitial(0);
    if (callback) callback(isSuccess);
    if (InterstitialIntervalWithReward) CountDownIntervalInterstitial(15);
  });
  _indexRewardVideo = (_indexRewardVideo + 1) % count;
}

void GVAdsMediation::CountDownIntervalInterstitial(int moreTime) {
  // Ends the longer first-launch spacing as soon as one ad has reported back.
  InterstitialInterval = RetainInterstitialInterval;
  // With moreTime 15 the elapsed time starts at -15, so an interval of 10 is reached after 25
  // seconds. CountDownToZero drops moreTime as well.
  _intervalInterstitial = CountDownToZero ? 0 : QZHelper::GetDateTime() + moreTime;
}

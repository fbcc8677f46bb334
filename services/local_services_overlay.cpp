/*
 * Builds the nodes for the advertisement, the banner and the review dialog once in Awake, then
 * keeps them in step with LocalAdSdk and LocalReviewService. Update ticks both services, may start
 * the preview, and ends in Refresh, which copies their state onto the nodes. Clicks go the other
 * way: a button's listener calls a service, and the result reaches the screen through a later
 * Refresh. Refresh skips its work while the services' revision numbers, the density and the canvas
 * scale are unchanged, so new state drawn here must raise one of those revisions.
 */
#include "services/local_services_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/format.h"
#include "engine/node.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/log.h"
#include "services/gv_ads_base.h"
#include "services/gv_ads_mediation.h"
#include "services/i_rate.h"
#include "services/local_ad_sdk.h"
#include "services/local_review_service.h"

using engine::Color;
using engine::Node;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

const Color kInk = Color::Rgb(245, 245, 240);
const Color kDim = Color::Rgb(190, 196, 204);

// A rectangle anchored at a point of its parent (anchor and pivot alike), offset by `pos`.
RectTransform* Place(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  // Because anchor and pivot are the same point, `pos` is the gap between matching points of child
  // and parent. With anchor {0.5, 1} and pos {0, -40}, the child is centred with its top edge 40
  // units below the parent's top edge.
  Node* n = parent.CreateChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::Image* Fill(Node& n, Color c, bool raycast) {
  auto* img = n.AddComponent<engine::Image>();
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

// The text gets a child node of its own, stretched over the parent, so the parent's rectangle
// decides where it is aligned. It takes no touches; on a button they must reach the image behind
// the caption.
engine::Text* Label(Node& parent, const std::string& name, const std::string& s, int size, TextAnchor align,
                    Color color = kInk) {
  Node* n = parent.CreateChild(name);
  n->AddComponent<RectTransform>()->StretchToParent();
  auto* t = n->AddComponent<engine::Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

engine::Button* MakeButton(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color c,
                           const std::string& caption, int fontSize, Color ink = kInk,
                           engine::Text** labelOut = nullptr) {
  // The background image takes the touches for the button, and the caption lies over it as a
  // child. `labelOut` is for a caption that changes later, such as the countdown on the ad's close
  // button.
  RectTransform* rt = Place(parent, name, anchor, pos, size);
  auto panel = engine::Sprite::LoadResource("UI/panel");
  auto* img = Fill(rt->GetNode(), c, true);
  // Without the panel sprite the button still works, as a plain rectangle of colour `c`.
  if (panel) {
    img->sprite = panel;
    img->type = engine::Image::Type::Sliced;
  }
  auto* b = rt->GetNode().AddComponent<engine::Button>();
  engine::Text* label = Label(rt->GetNode(), "Label", caption, fontSize, TextAnchor::MiddleCenter, ink);
  label->bold = true;
  if (labelOut) *labelOut = label;
  return b;
}

std::string UnitLabel(LocalAdKind kind) {
  switch (kind) {
    case LocalAdKind::Rewarded: return "Rewarded video";
    case LocalAdKind::Banner: return "Banner";
    default: return "Interstitial";
  }
}

}  // namespace

// The star sprites must be loaded before BuildReview, which puts starUnlit_ on the star images,
// and all three builders must run before Refresh, which uses their nodes unchecked. The closing
// Refresh sets which panels are active, so a closed ad, banner or dialog is already hidden when
// Awake returns.
void LocalServicesOverlay::Awake() {
  Instance = this;
  canvas_ = GetNode().CreateChild("Services Canvas");
  auto* canvas = canvas_->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = canvas_->AddComponent<engine::CanvasScaler>();
  // The banner width limit of 750 in Refresh is this reference width; change the two together.
  scaler->referenceResolution = {750, 1334};
  scaler->matchWidthOrHeight = 0;
  starLit_ = engine::Sprite::LoadResource("UI/star_lit");
  starUnlit_ = engine::Sprite::LoadResource("UI/star_unlit");
  BuildBanner(*canvas_);
  BuildAd(*canvas_);
  BuildReview(*canvas_);
  Refresh();
}

void LocalServicesOverlay::OnDestroy() {
  // The test keeps a second overlay registered if it replaced this one in Instance before this one
  // was destroyed.
  if (Instance == this) Instance = nullptr;
}

void LocalServicesOverlay::BuildAd(Node& canvas) {
  adRoot_ = canvas.CreateChild("Advertisement");
  adRoot_->AddComponent<RectTransform>()->StretchToParent();
  // The backdrop takes every touch: nothing of the game below can be pressed while an ad is up.
  Fill(*adRoot_, Color{0.04f, 0.05f, 0.07f, 0.97f}, true);

  RectTransform* top = Place(*adRoot_, "Top bar", {0.5f, 1}, {0, -40}, {690, 70});
  Label(top->GetNode(), "Tag", "Advertisement", 24, TextAnchor::MiddleLeft, kDim);
  adClose_ = MakeButton(top->GetNode(), "Close", {1, 0.5f}, {0, 0}, {220, 66}, Color::Rgb(70, 76, 88), "Close", 26,
                        kInk, &adCloseLabel_);
  // The listener captures nothing and hides nothing itself. The SDK's state changes, and Refresh
  // then hides the panel and sends the end of the pause.
  adClose_->onClick.AddListener([] { LocalAdSdk::CloseFullScreen(); });

  RectTransform* creative = Place(*adRoot_, "Creative", {0.5f, 0.5f}, {0, 10}, {640, 860});
  adCreative_ = Fill(creative->GetNode(), Color::Rgb(32, 118, 112), true);
  if (auto panel = engine::Sprite::LoadResource("UI/panel")) {
    adCreative_->sprite = panel;
    adCreative_->type = engine::Image::Type::Sliced;
  }
  // The button sits on the same node as the creative's image, so a press anywhere on the creative
  // counts as a click on the ad. The close button is outside it, in the top bar.
  adBody_ = creative->GetNode().AddComponent<engine::Button>();
  adBody_->onClick.AddListener([] { LocalAdSdk::ClickFullScreen(); });
  RectTransform* kind = Place(creative->GetNode(), "Kind", {0.5f, 1}, {0, -40}, {580, 50});
  // The empty texts here are filled in by Refresh when an ad is showing; the title keeps the text
  // given below.
  adKind_ = Label(kind->GetNode(), "Text", "", 26, TextAnchor::MiddleCenter, kDim);
  RectTransform* title = Place(creative->GetNode(), "Title", {0.5f, 1}, {0, -120}, {580, 160});
  adTitle_ = Label(title->GetNode(), "Text", "Local test advertisement", 46, TextAnchor::MiddleCenter);
  adTitle_->bold = true;
  RectTransform* body = Place(creative->GetNode(), "Body", {0.5f, 0.5f}, {0, -20}, {560, 240});
  adBodyText_ = Label(body->GetNode(), "Text", "", 28, TextAnchor::MiddleCenter, kInk);
  RectTransform* count = Place(creative->GetNode(), "Countdown", {0.5f, 0}, {0, 110}, {580, 60});
  adCountdown_ = Label(count->GetNode(), "Text", "", 30, TextAnchor::MiddleCenter, Color::Rgb(255, 226, 150));
  RectTransform* barBack = Place(creative->GetNode(), "Progress back", {0.5f, 0}, {0, 60}, {560, 16});
  Fill(barBack->GetNode(), Color{0, 0, 0, 0.35f}, false);
  // Anchored at the left end of its track with width 0, the bar grows to the right as
  // UpdateProgress widens it. The track's 560 units are repeated there as the full width, so both
  // numbers must change together.
  RectTransform* bar = Place(barBack->GetNode(), "Progress", {0, 0.5f}, {0, 0}, {0, 16});
  adProgress_ = Fill(bar->GetNode(), Color::Rgb(255, 200, 80), false);
}

void LocalServicesOverlay::BuildBanner(Node& canvas) {
  bannerRoot_ = canvas.CreateChild("Banner");
  auto* rt = bannerRoot_->AddComponent<RectTransform>();
  // The strip spans the bottom edge: with anchors from x 0 to 1, the size's x of 0 means exactly
  // the parent's width. The height of 90 and the white background are starting values, replaced
  // when Refresh first shows a banner.
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 90});
  bannerBackground_ = Fill(*bannerRoot_, Color::White(), true);

  bannerCreative_ = bannerRoot_->CreateChild("Creative");
  auto* crt = bannerCreative_->AddComponent<RectTransform>();
  crt->SetAnchors({0.5f, 0}, {0.5f, 1});
  crt->SetPivot({0.5f, 0.5f});
  // The creative is stretched vertically, so its y size is relative to the strip: -8 leaves 4
  // units free above and below. Refresh changes the width and has to keep this -8.
  crt->SetSizeDelta({480, -8});
  crt->SetAnchoredPosition({0, 0});
  Fill(*bannerCreative_, Color::Rgb(44, 92, 160), true);
  bannerButton_ = bannerCreative_->AddComponent<engine::Button>();
  bannerButton_->onClick.AddListener([] { LocalAdSdk::ClickBanner(); });
  Label(*bannerCreative_, "Text", "Local test banner", 20, TextAnchor::MiddleCenter);

  // The page is a child of the canvas, not of the strip, so it can fill the screen and its
  // visibility is set apart from the strip's.
  expandedRoot_ = canvas.CreateChild("Banner page");
  expandedRoot_->AddComponent<RectTransform>()->StretchToParent();
  Fill(*expandedRoot_, Color{0.08f, 0.16f, 0.30f, 0.97f}, true);
  RectTransform* text = Place(*expandedRoot_, "Text", {0.5f, 0.5f}, {0, 60}, {620, 300});
  Label(text->GetNode(), "Text", "Advertiser page\n(opened from the banner)", 40, TextAnchor::MiddleCenter);
  expandedClose_ = MakeButton(*expandedRoot_, "Close", {0.5f, 0.5f}, {0, -200}, {260, 80}, Color::Rgb(70, 76, 88),
                              "Back", 28);
  expandedClose_->onClick.AddListener([] { LocalAdSdk::CollapseBanner(); });
}

void LocalServicesOverlay::BuildReview(Node& canvas) {
  reviewRoot_ = canvas.CreateChild("Review");
  reviewRoot_->AddComponent<RectTransform>()->StretchToParent();
  Fill(*reviewRoot_, Color{0, 0, 0, 0.6f}, true);
  RectTransform* panel = Place(*reviewRoot_, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 470});
  auto* back = Fill(panel->GetNode(), Color::Rgb(250, 248, 242), true);
  if (auto p = engine::Sprite::LoadResource("UI/panel")) {
    back->sprite = p;
    back->type = engine::Image::Type::Sliced;
  }
  const Color ink = Color::Rgb(40, 44, 52);
  RectTransform* title = Place(panel->GetNode(), "Title", {0.5f, 1}, {0, -30}, {560, 60});
  Label(title->GetNode(), "Text", "Enjoying the game?", 38, TextAnchor::MiddleCenter, ink)->bold = true;
  RectTransform* hint = Place(panel->GetNode(), "Hint", {0.5f, 1}, {0, -95}, {560, 50});
  reviewHint_ = Label(hint->GetNode(), "Text", "Tap a star to rate it.", 26, TextAnchor::MiddleCenter,
                      Color::Rgb(90, 96, 106));
  for (int i = 0; i < 5; ++i) {
    // The star positions are 100 units apart around the centre: i = 0 gives x = -200, i = 2 gives
    // 0 and i = 4 gives 200.
    RectTransform* star = Place(panel->GetNode(), engine::Format("Star {0}", i + 1), {0.5f, 0.5f},
                                {(i - 2) * 100.0f, 10}, {84, 84});
    reviewStarImages_[i] = Fill(star->GetNode(), Color::White(), true);
    reviewStarImages_[i]->sprite = starUnlit_;
    reviewStarImages_[i]->preserveAspect = true;
    reviewStars_[i] = star->GetNode().AddComponent<engine::Button>();
    // `i` is captured by value, so each listener keeps its own index after the loop ends. Indexes
    // run from 0 and stars from 1: the button at index 3 sets 4 stars.
    reviewStars_[i]->onClick.AddListener([i] { LocalReviewService::SetDialogStars(i + 1); });
  }
  reviewLater_ = MakeButton(panel->GetNode(), "Not now", {0.5f, 0}, {-140, 40}, {240, 80}, Color::Rgb(150, 156, 166),
                            "Not now", 28);
  reviewLater_->onClick.AddListener([] { LocalReviewService::DismissDialog(); });
  reviewSubmit_ = MakeButton(panel->GetNode(), "Submit", {0.5f, 0}, {140, 40}, {240, 80}, Color::Rgb(46, 140, 90),
                             "Submit", 28);
  reviewSubmit_->onClick.AddListener([] { LocalReviewService::SubmitDialog(); });
}

// Sets the bar's width from the share of the countdown that has passed. With a total of 30 s and
// 7.5 s remaining, done is 1 - 0.25 = 0.75 and the bar is 420 units wide. A total of 0 counts as
// finished, which avoids a division by zero, and the clamp keeps the bar inside its track.
void LocalServicesOverlay::UpdateProgress() {
  const bool rewarded = LocalAdSdk::FullScreenKind() == LocalAdKind::Rewarded;
  const float total = rewarded ? LocalAdSdk::Settings().RewardSeconds : LocalAdSdk::Settings().InterstitialSeconds;
  const float remaining = LocalAdSdk::FullScreenRemaining();
  const float done = total > 0 ? std::clamp(1.0f - remaining / total, 0.0f, 1.0f) : 1.0f;
  adProgress_->GetNode().GetComponent<RectTransform>()->SetSizeDelta({560 * done, 16});
}

engine::Button* LocalServicesOverlay::ReviewStarButton(int stars) const {
  // `stars` counts from 1 like the dialog's rating; a number outside 1..5 gives null.
  return stars >= 1 && stars <= 5 ? reviewStars_[stars - 1] : nullptr;
}

float LocalServicesOverlay::BannerStripHeight() const {
  // bannerHeightUnits_ keeps its last value after the banner is hidden, so the strip's active flag
  // decides. Before Awake there is no strip and the answer is 0.
  return bannerRoot_ && bannerRoot_->ActiveSelf() ? bannerHeightUnits_ : 0;
}

void LocalServicesOverlay::Update() {
  // Real time: an advertisement counts down while the game below it is paused.
  const float dt = engine::Time::UnscaledDeltaTime();
  // The services tick before Refresh, so whatever completes in this frame is drawn in this frame.
  LocalAdSdk::Tick(dt);
  LocalReviewService::Tick(dt);
  // The preview is tried every frame until previewDone_ is set. A missing mediation ends the
  // attempt for good, while an ad that isn't loaded yet leaves it open for the next frame. The
  // review needs no mediation and is therefore tested first.
  if (!previewDone_ && !PreviewOnStart.empty()) {
    GVAdsMediation* ads = GVAdsMediation::ShareInstance;
    if (PreviewOnStart == "review") {
      previewDone_ = true;
      if (IRate::SharedInstance) IRate::SharedInstance->StoreReview();
    } else if (!ads) {
      previewDone_ = true;
    } else if (PreviewOnStart == "rewarded" && ads->IsRewardVideoReady()) {
      previewDone_ = true;
      ads->ShowRewardVideo([](bool ok) { engine::Log::I("Preview video answered {0}", ok); }, "Preview", "");
    } else if (PreviewOnStart == "interstitial" && !ads->ListInterstitial.empty() && ads->ListInterstitial[0] &&
               ads->ListInterstitial[0]->IsInterstitialReady()) {
      // A preview skips the spacing rule: it is asked for on purpose.
      previewDone_ = true;
      ads->ShowInterstitial("Preview");
    }
  }
  Refresh();
}

void LocalServicesOverlay::Refresh() {
  // Nothing to redo while nothing the overlay shows has changed; a running ad still moves its bar.
  const float scale = std::max(0.01f, canvas_->GetComponent<engine::Canvas>()->ScaleFactor());
  // Density and scale are part of the key because the banner's size is computed from both. The
  // scale's lower limit of 0.01 above keeps the divisions by it finite.
  const RefreshKey key{LocalAdSdk::Revision(), LocalReviewService::Revision(), engine::Screen::Dpi(), scale};
  // refreshed_ forces the first pass, whatever the key holds. After that an equal key leaves all
  // texts and active flags as they are.
  if (refreshed_ && key == lastKey_) {
    if (LocalAdSdk::IsFullScreenShowing()) UpdateProgress();
    return;
  }
  refreshed_ = true;
  lastKey_ = key;

  // Banner: bottom centre, as tall as the density rule says (in screen pixels, turned into canvas
  // units), a creative of 320 density units wide on the SDK's background colour.
  const bool bannerOn = LocalAdSdk::IsBannerVisible();
  bannerRoot_->SetActive(bannerOn);
  if (bannerOn) {
    const float dpi = engine::Screen::Dpi();
    // 160 dpi is the density at which one unit is one pixel. If the rule gives 50 units at 320
    // dpi, the strip is 100 pixels high, or 50 canvas units at scale 2.
    const float pixels = dpi * static_cast<float>(GVAdsMediation::BannerUnitsForDpi(dpi)) / 160.0f;
    bannerHeightUnits_ = pixels / scale;
    auto* rt = bannerRoot_->GetComponent<RectTransform>();
    if (rt->SizeDelta().y != bannerHeightUnits_) rt->SetSizeDelta({0, bannerHeightUnits_});
    // The creative stops growing at the canvas reference width: at scale 1, 320 dpi gives 640
    // units, while 480 dpi would give 960 and is cut to 750.
    const float width = std::min(dpi * 320.0f / 160.0f / scale, 750.0f);
    auto* crt = bannerCreative_->GetComponent<RectTransform>();
    if (crt->SizeDelta().x != width) crt->SetSizeDelta({width, -8});
    bannerBackground_->color = LocalAdSdk::BannerBackground();
  }
  expandedRoot_->SetActive(LocalAdSdk::IsBannerExpanded());

  const bool adOn = LocalAdSdk::IsFullScreenShowing();
  adRoot_->SetActive(adOn);
  // The pause message goes out when an ad appears or disappears, not on each refresh, so the scene
  // gets one true and later one false per showing. adWasOn_ is updated first, so a refresh set off
  // by the message would not send it again.
  if (adOn != adWasOn_) {
    adWasOn_ = adOn;
    GetScene().SendApplicationPause(adOn);
  }
  if (adOn) {
    const LocalAdKind kind = LocalAdSdk::FullScreenKind();
    const bool rewarded = kind == LocalAdKind::Rewarded;
    const float remaining = LocalAdSdk::FullScreenRemaining();
    // Rounding up keeps the number at 1 or more while time remains: 4.2 s reads as 5 and 0.3 s as
    // 1. The texts below switch to their finished wording when `remaining` reaches 0.
    const int seconds = remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
    adCreative_->color = rewarded ? Color::Rgb(104, 60, 150) : Color::Rgb(32, 118, 112);
    adKind_->text = UnitLabel(kind) + "  -  " + LocalAdSdk::FullScreenUnit();
    UpdateProgress();
    adBodyText_->text = rewarded ? (remaining > 0 ? "Watch to the end to earn the reward.\nSkipping now gives nothing."
                                                  : "Close the video to collect the reward.")
                                 : "Drawn by the game itself:\nno network, no tracking.";
    if (rewarded) {
      adCountdown_->text = remaining > 0 ? engine::Format("Reward in {0} s", seconds) : "Reward earned!";
      adCloseLabel_->text = remaining > 0 ? "Skip" : "Close";
    } else {
      adCountdown_->text = remaining > 0 ? engine::Format("Close in {0} s", seconds) : "";
      adCloseLabel_->text = remaining > 0 ? engine::Format("{0}", seconds) : "Close";
    }
    // Whether the ad can be closed is the SDK's answer, not worked out from the seconds shown
    // here.
    adClose_->SetInteractable(LocalAdSdk::FullScreenCanClose());
  }

  const bool reviewOn = LocalReviewService::IsDialogOpen();
  reviewRoot_->SetActive(reviewOn);
  if (reviewOn) {
    const int stars = LocalReviewService::DialogStars();
    // Stars fill from the left: a rating of 3 lights indexes 0, 1 and 2.
    for (int i = 0; i < 5; ++i) reviewStarImages_[i]->sprite = i < stars ? starLit_ : starUnlit_;
    reviewHint_->text = stars == 0 ? "Tap a star to rate it." : engine::Format("{0} of 5 stars", stars);
    // Submit stays disabled until a star is chosen, so the button can't send a rating of 0.
    reviewSubmit_->SetInteractable(stars > 0);
  }
}

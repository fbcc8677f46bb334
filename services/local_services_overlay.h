#pragma once
// What the local service stand-ins put on screen, on a canvas above every screen of the game: the
// full-screen advertisement (countdown, close button; a rewarded one pays only when it ran to the
// end), the banner strip at the bottom centre (and its expanded page when clicked), and the in-game
// review dialog. It also drives the stand-ins: each frame it ticks the ad SDK and the review
// service with real time, so they work while the game's clock is paused.
//
// Add one to the scene (services_assembly.h does) and nothing else is needed.
#include <memory>
#include <string>

#include "engine/component.h"

namespace engine {
class Image;
class Node;
class Text;
class Button;
class Sprite;
}  // namespace engine

class LocalServicesOverlay : public engine::Component {
 public:
  static inline LocalServicesOverlay* Instance = nullptr;  // set in Awake, cleared in OnDestroy
  static constexpr int kSortingOrder = 32000;               // above every screen

  // "interstitial", "rewarded", "review" or empty: shows that advertisement once as soon as one is
  // loaded (through the mediation), or opens the review flow, so their looks can be checked
  // without playing to them (settings "Preview").
  std::string PreviewOnStart;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The controls, for tests that drive them by pointer.
  engine::Button* AdCloseButton() const { return adClose_; }
  engine::Button* AdBodyButton() const { return adBody_; }
  engine::Button* BannerButton() const { return bannerButton_; }
  engine::Button* BannerCloseButton() const { return expandedClose_; }
  engine::Button* ReviewStarButton(int stars) const;  // 1..5
  engine::Button* ReviewSubmitButton() const { return reviewSubmit_; }
  engine::Button* ReviewLaterButton() const { return reviewLater_; }
  engine::Node* AdPanel() const { return adRoot_; }
  engine::Node* BannerStrip() const { return bannerRoot_; }
  engine::Node* ReviewPanel() const { return reviewRoot_; }
  // Texts shown, for tests and screenshots.
  const engine::Text* AdCountdownText() const { return adCountdown_; }
  const engine::Text* AdCloseText() const { return adCloseLabel_; }
  // Banner strip height in canvas units (0 while hidden).
  float BannerStripHeight() const;

 private:
  void BuildAd(engine::Node& canvas);
  void BuildBanner(engine::Node& canvas);
  void BuildReview(engine::Node& canvas);
  void Refresh();
  void UpdateProgress();

  struct RefreshKey {
    int adRevision = -1;
    int reviewRevision = -1;
    float dpi = 0;
    float scale = 0;
    bool operator==(const RefreshKey&) const = default;
  };
  RefreshKey lastKey_;
  bool refreshed_ = false;

  engine::Node* canvas_ = nullptr;
  engine::Node* adRoot_ = nullptr;
  engine::Image* adCreative_ = nullptr;
  engine::Text* adTitle_ = nullptr;
  engine::Text* adKind_ = nullptr;
  engine::Text* adCountdown_ = nullptr;
  engine::Text* adBodyText_ = nullptr;
  engine::Image* adProgress_ = nullptr;
  engine::Button* adClose_ = nullptr;
  engine::Text* adCloseLabel_ = nullptr;
  engine::Button* adBody_ = nullptr;
  engine::Node* bannerRoot_ = nullptr;
  engine::Image* bannerBackground_ = nullptr;
  engine::Node* bannerCreative_ = nullptr;
  engine::Button* bannerButton_ = nullptr;
  engine::Node* expandedRoot_ = nullptr;
  engine::Button* expandedClose_ = nullptr;
  engine::Node* reviewRoot_ = nullptr;
  engine::Button* reviewStars_[5] = {};
  engine::Image* reviewStarImages_[5] = {};
  engine::Button* reviewSubmit_ = nullptr;
  engine::Button* reviewLater_ = nullptr;
  engine::Text* reviewHint_ = nullptr;
  std::shared_ptr<engine::Sprite> starLit_, starUnlit_;
  float bannerHeightUnits_ = 0;
  bool adWasOn_ = false;
  bool previewDone_ = false;
};

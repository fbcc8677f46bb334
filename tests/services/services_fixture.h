#pragma once
// Shared set-up of the services tests: an empty in-memory preferences store and profile, the local
// stand-ins reset, a local clock that follows the frames (or is moved by hand), a quiet log, and a
// scene stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"
#include "player/storing_data.h"
#include "services/local_ad_sdk.h"
#include "services/local_analytics_sdk.h"
#include "services/local_review_service.h"
#include "support/qz_helper.h"

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    engine::Screen::Reset();
    LocalAdSdk::Reset();
    LocalReviewService::Reset();
    LocalAnalyticsSdk::Reset();
    start_ = QZHelper::ConvertDateTimeToLong({2026, 12, 23, 10, 0, 0});
    QZHelper::SetNowFunction([this] { return QZHelper::ConvertLongToDateTime(start_ + static_cast<int64_t>(elapsed_)); });
    StoringData::LoadData();
    NewScene();
  }
  void TearDown() override {
    scene_.reset();
    QZHelper::SetNowFunction(nullptr);
    StoringData::Data.reset();
    LocalAdSdk::Reset();
    LocalReviewService::Reset();
    LocalAnalyticsSdk::Reset();
    engine::Screen::Reset();
    engine::Preferences::ResetForTests();
  }

  // A fresh scene, as after a restart of the program (the preferences are kept).
  void NewScene() {
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>();
  }
  engine::Node& Node(const char* name = "Node") { return *scene_->CreateNode(name); }

  // One frame of 1/60 s; the local clock shows the whole seconds elapsed.
  void Frame() {
    elapsed_ += 1.0 / 60;
    scene_->Step(1.0f / 60);
  }
  void Run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Moves the clock without frames.
  void Advance(double seconds) { elapsed_ += seconds; }
  int32_t Now() const { return QZHelper::GetDateTime(); }

  // A click on the middle of a control (the canvas is at scale 1 on the 750 x 1334 screen).
  void Click(const engine::Component& control) {
    engine::Rect r = control.GetNode().GetComponent<engine::RectTransform>()->WorldRect();
    engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    scene_->GetInput().SetPointer(p);
    scene_->GetInput().PressButton(0);
    Frame();
    scene_->GetInput().SetPointer(p);
    scene_->GetInput().ReleaseButton(0);
    Frame();
  }

  std::unique_ptr<engine::Scene> scene_;
  int64_t start_ = 0;
  double elapsed_ = 0;
};

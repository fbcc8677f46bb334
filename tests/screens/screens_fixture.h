#pragma once
// Shared set-up of the screen tests: a quiet log, an empty preferences store, a new profile, the
// default screen, and a scene with the event centre, the device listener and the timer manager.
// Frames are stepped at 60 a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/global_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "flow/device_listener.h"
#include "flow/notification_delegate_center.h"
#include "flow/timer_manager.h"
#include "player/storing_data.h"

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    engine::Screen::Reset();
    GlobalData::ResetForTests();
    StoringData::AudioManagerSink = nullptr;
    StoringData::AudioRegistrySink = nullptr;
    StoringData::LoadData();
    scene = std::make_unique<engine::Scene>();
    engine::Node* managers = scene->CreateNode("Managers");
    center = managers->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    managers->AddComponent<DeviceListener>();
    managers->AddComponent<TimerManager>();
  }
  void TearDown() override {
    scene.reset();
    StoringData::Data.reset();
    StoringData::AudioManagerSink = nullptr;
    StoringData::AudioRegistrySink = nullptr;
    GlobalData::ResetForTests();
    engine::Preferences::ResetForTests();
    engine::Screen::Reset();
  }

  // A screen canvas (750 x 1334 reference, matching the width) with a stretched root node.
  engine::Node* MakeCanvasRoot() {
    engine::Node* canvas = scene->CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::Node* root = canvas->CreateChild("UIRoot");
    root->AddComponent<engine::RectTransform>()->StretchToParent();
    return root;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  std::unique_ptr<engine::Scene> scene;
  DAdodaDuda::NotificationDelegateCenter* center = nullptr;
};

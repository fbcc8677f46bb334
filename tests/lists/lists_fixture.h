#pragma once
// Shared set-up of the list and popup tests: an empty preferences store and a fresh profile, a
// small catalogue over the shipped maps, a scene with an interface canvas and the scene's event
// centre, and pointer helpers that drive the real controls through the event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/d_data_configure.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    engine::Screen::Reset();
    GlobalData::ResetForTests();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    StoringData::LoadData();
    DDataManager::Data = std::make_unique<DDataConfigure>();
    DDataManager::Data->LevelData = std::make_unique<DLevel>();
    DDataManager::Data->ListObjectConfigure = {{EObjectType::Gold, "UI/icon_coin", "Gold"},
                                               {EObjectType::Hint, "UI/icon_hint", "Hint"},
                                               {EObjectType::Bomb, "UI/icon_bomb", "Bomb"},
                                               {EObjectType::Shuffle, "UI/icon_shuffle", "Shuffle"}};
    managers = scene.CreateNode("Managers");
    managers->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
    canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    canvasNode->AddComponent<engine::CanvasScaler>();
    uiRoot = canvasNode->CreateChild("UIRoot");
    uiRoot->AddComponent<engine::RectTransform>()->StretchToParent();
  }
  void TearDown() override {
    scene.DestroyImmediate(canvasNode);
    scene.DestroyImmediate(managers);
    DDataManager::Data.reset();
    StoringData::Data.reset();
    GlobalData::ResetForTests();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    engine::Preferences::ResetForTests();
  }

  // A package of `count` levels over the shipped maps (bamboo_01 ...), needing `unlockStar` stars.
  DPackageConfigure* AddPackage(const std::string& id, const std::string& name, int count, int unlockStar = 0) {
    auto package = std::make_unique<DPackageConfigure>();
    package->ID = id;
    package->LevelName = name;
    package->UnlockStar = unlockStar;
    for (int i = 0; i < count; ++i) {
      auto level = std::make_shared<LevelStageData>();
      char path[32];
      std::snprintf(path, sizeof path, "bamboo_%02d", i % 25 + 1);
      level->ConfigurePath = path;
      level->StageID = id;
      level->LevelNum = i;
      package->ListStageLevel.push_back(level);
    }
    return DDataManager::Data->LevelData->AddConfigure(std::move(package));
  }
  // A stored level result, as the result screen leaves it (a failure stores 0 stars).
  static void Store(DPackageConfigure& package, int level, int stars, float time = 0) {
    LevelStageData* l = package.GetLevel(level);
    l->StarNum = stars;
    l->LevelTime = time;
    StoringData::SaveLevelStageData(*l);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Step(1.0f / 60);
  }
  void Seconds(float s) { Frame(static_cast<int>(s * 60 + 0.5f)); }
  static engine::Vec2 Centre(const engine::Component& c) {
    return c.GetNode().GetComponent<engine::RectTransform>()->WorldRect().center();
  }
  void Click(engine::Vec2 p) {
    scene.GetInput().SetPointer(p);
    scene.GetInput().PressButton(0);
    Frame();
    scene.GetInput().SetPointer(p);
    scene.GetInput().ReleaseButton(0);
    Frame();
  }
  void Click(const engine::Component& c) { Click(Centre(c)); }
  // Presses at `from`, moves in `steps` frames to `to` and releases there.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
    scene.GetInput().SetPointer(from);
    scene.GetInput().PressButton(0);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      scene.GetInput().SetPointer(from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    scene.GetInput().ReleaseButton(0);
    Frame();
  }

  engine::Scene scene;
  engine::Node* managers = nullptr;
  engine::Node* canvasNode = nullptr;
  engine::Node* uiRoot = nullptr;
};

#pragma once
// The real game in process: the headless backend, a temporary profile, the shipped data, a seeded
// random generator and the game's own scene. Input goes in through the scene's input layer, as the
// backend would feed it; frames run through the application's own loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game/game_scene.h"
#include "catalogue/global_data.h"
#include "engine/app_options.h"
#include "engine/application.h"
#include "engine/backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"

class Game {
 public:
  explicit Game(const std::filesystem::path& profile, unsigned long long seed = 7) {
    engine::AppOptions options;
    options.headless = true;
    options.profileDir = profile.string();
    options.dataDir = MAHJONG_DATA_DIR;
    options.seed = seed;
    GlobalData::ResetForTests();
    app_ = std::make_unique<engine::Application>(options, engine::CreateHeadlessBackend(options));
    std::string error;
    ok_ = app_->Init(&error);
    EXPECT_TRUE(ok_) << error;
    if (ok_) BuildGameScene(app_->GetScene());
  }
  ~Game() {
    if (app_) app_->Shutdown();
    app_.reset();
    GlobalData::ResetForTests();
  }

  engine::Scene& Scene() { return app_->GetScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // Runs frames until the condition holds (at most `limit` frames); true when it did.
  bool Until(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      app_->RunFrame();
    }
    return done();
  }

  // A press and release at a screen point (pixels, origin bottom-left).
  void ClickAt(engine::Vec2 p) {
    engine::Input& in = Scene().GetInput();
    in.SetPointer(p);
    app_->RunFrame();
    in.PressButton(0);
    app_->RunFrame();
    in.ReleaseButton(0);
    app_->RunFrame();
  }
  void Click(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    auto* rect = node->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << node->Name();
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->Path() << " is not shown";
    const engine::Rect r = rect->WorldRect();
    ClickAt({r.x + r.width / 2, r.y + r.height / 2});
  }
  void ClickNamed(const std::string& name) { Click(Scene().Root().FindInDescendants(name)); }
  // A press on a world object (a tile) through the main camera.
  void ClickWorld(engine::Vec3 world) {
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 s = camera->WorldToScreenPoint(world);
    ClickAt({s.x, s.y});
  }
  void Key(int key) {
    engine::Input& in = Scene().GetInput();
    in.PressKey(key);
    app_->RunFrame();
    in.ReleaseKey(key);
    app_->RunFrame();
  }

 private:
  std::unique_ptr<engine::Application> app_;
  bool ok_ = false;
};

// A fresh profile folder per test, removed afterwards.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // E2E_LOG=1 shows the game's log lines on the console.
    engine::Log::SetStderr(std::getenv("E2E_LOG") != nullptr);
    profile = std::filesystem::path(testing::TempDir()) /
              ("e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(profile);
  }
  void TearDown() override { std::filesystem::remove_all(profile); }

  std::filesystem::path profile;
};

#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"

namespace engine {
namespace {

TEST(CameraTest, ScreenAndWorldConvertBothWays) {
  Log::SetStderr(false);
  Screen::Reset();  // 750 × 1334
  Scene scene;
  Node* node = scene.CreateNode("Camera");
  node->SetLocalPosition({2, -1, -10});
  auto* cam = node->AddComponent<Camera>();
  cam->orthographicSize = 6.67f;  // 13.34 units high, 7.5 wide: 100 pixels a unit
  EXPECT_EQ(Camera::Main(), cam);
  EXPECT_NEAR(cam->Aspect(), 750.0f / 1334, 1e-6);

  struct Case {
    Vec3 world;
    Vec2 screen;
  };
  const Case cases[] = {
      {{2, -1, 0}, {375, 667}},         // the camera's centre is the screen's centre
      {{-1.75f, -7.67f, 0}, {0, 0}},    // lower-left corner
      {{5.75f, 5.67f, 0}, {750, 1334}},  // upper-right corner
      {{3, 0, 0}, {475, 767}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-4);  // distance in front of the camera
    Vec3 w = cam->ScreenToWorldPoint({c.screen, 10});
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    EXPECT_NEAR(w.z, 0, 1e-4);
  }

  // A wider screen shows more world sideways at the same height.
  Screen::SetSize(1334, 1334);
  EXPECT_NEAR(cam->ViewRect().width, 13.34f, 1e-3);
  Vec3 s = cam->WorldToScreenPoint({3, -1, 0});
  EXPECT_NEAR(s.x, 667 + 100, 1e-2);
  Screen::Reset();
}

TEST(CameraTest, MainCameraIsTheFirstOrTheTaggedOne) {
  Log::SetStderr(false);
  Scene scene;
  auto* first = scene.CreateNode("A")->AddComponent<Camera>();
  Node* b = scene.CreateNode("B");
  auto* second = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), first);
  b->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), second);
  scene.DestroyImmediate(b);
  EXPECT_EQ(Camera::Main(), first);
}

}  // namespace
}  // namespace engine
